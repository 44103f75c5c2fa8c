#include "CityAnchors.h"

#include "MapJson.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace kelmar {
namespace {

struct Field {
    int row;
    int column;
    int center;
};

// Urban areas congruent with the map; the centres stand at the given geographic points.
UrbanAreas areasOn(const Map& map, const std::vector<Point>& centers, const std::vector<Field>& fields)
{
    UrbanAreas areas;
    areas.width = map.width();
    areas.height = map.height();
    for (const Point& geography : centers)
        areas.centers.push_back({"c" + std::to_string(areas.centers.size()), "C", geography, false, 3});
    for (const Field& f : fields)
        areas.fields.insert(static_cast<std::uint64_t>(f.row * map.width() + f.column), f.center);
    return areas;
}

Point cellCentre(const Map& map, int column, int row)
{
    return map.geography(map.hexAt(column, row));
}

TEST(CityAnchors, TakesTheNearestBuiltUpFieldOfItsOwnArea)
{
    const Map map = test::loadJson(test::worldMap(16, {"p16", "p16", "p16", "p16", "p4c4p8", "p16", "p16", "p16"}));
    const UrbanAreas areas = areasOn(map, {cellCentre(map, 5, 4), cellCentre(map, 12, 0)},
                                     {{4, 5, -1}, {4, 4, 1}, {3, 5, 0}, {4, 7, 0}, {4, 6, 0}});
    const std::vector<std::optional<Hex>> anchors = cityTileAnchors(map, areas);
    ASSERT_EQ(anchors.size(), 2u);
    // (3, 5) is as near as (4, 6) and has the smaller key, but it is not a City field.
    EXPECT_EQ(anchors[0], map.hexAt(6, 4));
    EXPECT_EQ(anchors[1], std::nullopt);
}

TEST(CityAnchors, EqualDistancesGoToTheSmallerKey)
{
    // Each centre lies exactly between the City fields above and below its own plain field.
    const std::string alternating = "p1c1p1c1p1c1p1c1p1c1p1c1p1c1p1c1";
    const Map map =
        test::loadJson(test::worldMap(16, {"p16", "p16", "p16", alternating, "p16", alternating, "p16", "p16"}));
    std::vector<Point> centers;
    std::vector<Field> fields;
    for (int column = 1; column < 16; column += 2) {
        const int center = static_cast<int>(centers.size());
        centers.push_back(cellCentre(map, column, 4));
        fields.push_back({5, column, center});
        fields.push_back({3, column, center});
    }
    const std::vector<std::optional<Hex>> anchors = cityTileAnchors(map, areasOn(map, centers, fields));
    for (std::size_t i = 0; i < anchors.size(); ++i)
        EXPECT_EQ(anchors[i], map.hexAt(static_cast<int>(2 * i + 1), 3)) << "centre " << i;
}

TEST(CityAnchors, ReachesFourFieldsFromWaterAndTwoFromLandAcrossTheDateLine)
{
    const Map map = test::loadJson(
        test::worldMap(16, {"p4c1p11", "p1c1p13c1", "w6c1p9", "p15c1", "w7c1p8", "p16", "p5c1p10", "p16"}));
    const UrbanAreas areas = areasOn(map,
                                     {cellCentre(map, 2, 0), {-180.0, cellCentre(map, 0, 1).y}, cellCentre(map, 2, 2),
                                      cellCentre(map, 0, 3), cellCentre(map, 2, 4), cellCentre(map, 2, 6)},
                                     {{0, 4, 0}, {1, 1, 1}, {1, 15, 1}, {2, 6, 2}, {3, 15, 3}, {4, 7, 4}, {6, 5, 5}});
    const std::vector<std::optional<Hex>> anchors = cityTileAnchors(map, areas);
    const std::vector<std::optional<Hex>> expected = {
        map.hexAt(4, 0),   // land, two fields away
        map.hexAt(15, 1),  // nearer across the date line than column 1
        map.hexAt(6, 2),   // water, four fields away
        map.hexAt(15, 3),  // one field west across the date line
        std::nullopt,      // water, five fields away
        std::nullopt,      // land, three fields away
    };
    EXPECT_EQ(anchors, expected);
}

TEST(CityAnchors, NoAnchorsOnARasterOfAnotherSizeOrAnOperationalMap)
{
    const Map world = test::loadJson(test::worldMap(4, {"c4", "c4"}));
    UrbanAreas areas = areasOn(world, {cellCentre(world, 1, 0)}, {{0, 1, 0}});
    EXPECT_EQ(cityTileAnchors(world, areas), (std::vector<std::optional<Hex>>{world.hexAt(1, 0)}));

    const std::vector<std::optional<Hex>> none(1);
    UrbanAreas wider = areas;
    wider.width = 5;
    EXPECT_EQ(cityTileAnchors(world, wider), none);
    UrbanAreas taller = areas;
    taller.height = 3;
    EXPECT_EQ(cityTileAnchors(world, taller), none);
    const Map operational = test::loadJson(test::tileMap(4, 2, "odd-r", "city"));
    EXPECT_EQ(cityTileAnchors(operational, areas), none);
}

}  // namespace
}  // namespace kelmar
