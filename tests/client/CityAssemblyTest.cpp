#include "CityAssembly.h"

#include "MapJson.h"
#include "TempFolder.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace kelmar {
namespace {

City cityAt(const std::string& id, Point geography, std::int32_t tier)
{
    return {id, id, geography, false, tier};
}

Point cellCentre(const Map& map, int column, int row)
{
    return map.geography(map.hexAt(column, row));
}

// Urban areas congruent with the map; each centre owns the one field it stands on.
UrbanAreas ownFields(const Map& map, const std::vector<City>& centers, const std::vector<Hex>& fields)
{
    UrbanAreas areas;
    areas.width = map.width();
    areas.height = map.height();
    areas.centers = centers;
    for (std::size_t i = 0; i < fields.size(); ++i)
        areas.fields.insert(static_cast<std::uint64_t>(fields[i].r) * map.width() + map.column(fields[i]),
                            static_cast<std::int32_t>(i));
    return areas;
}

std::string parameters(const std::string& entries)
{
    return R"({"schema_version": 1, "cities": [)" + entries + "]}";
}

std::string errorOf(const Map& map, const Map& game, const UrbanAreas& areas, const std::filesystem::path& file)
{
    try {
        assembleCities(map, game, {}, areas, file);
    } catch (const std::exception& e) {
        return e.what();
    }
    return "";
}

TEST(CityAssembly, MergesCentresAppliesParametersAndPlacesTheAnchoredCities)
{
    test::TempFolder folder;
    const Map map = test::loadJson(test::worldMap(16, {"p16", "p16", "p3c1p12", "p16", "p9c1p6", "p16", "p16", "p16"}));
    City graz = cityAt("graz", {15.4, 47.1}, 1);
    graz.population = 5;
    City grazCentre = cityAt("graz", cellCentre(map, 9, 4), 3);
    grazCentre.name = "Graz Stadt";
    const City linz = cityAt("linz", cellCentre(map, 3, 2), 3);
    const UrbanAreas areas = ownFields(map, {grazCentre, linz}, {map.hexAt(9, 4), map.hexAt(3, 2)});

    const CityAssembly result =
        assembleCities(map, map, {cityAt("wien", {16.4, 48.2}, 0), graz}, areas,
                       folder.write("p.json", parameters(R"({"id": "linz", "industry": 4}, )"
                                                         R"({"id": "wien", "fortification": 3})")));

    City wien = cityAt("wien", {16.4, 48.2}, 0);
    wien.fortification = 3;
    City mergedGraz = grazCentre;
    mergedGraz.tier = 1;
    City parameterLinz = linz;
    parameterLinz.industry = 4;
    EXPECT_EQ(result.cities, (std::vector<City>{wien, mergedGraz, parameterLinz}));
    EXPECT_EQ(result.urbanCityIndices, (std::vector<std::uint32_t>{1, 2}));
    EXPECT_EQ(result.cityAnchors, (std::vector<std::optional<Hex>>{std::nullopt, map.hexAt(9, 4), map.hexAt(3, 2)}));
    EXPECT_EQ(result.cityCenters,
              (std::vector<Point>{{}, hexToWorld(map.hexAt(9, 4)), hexToWorld(map.hexAt(3, 2))}));
    EXPECT_EQ(result.cityFields.size(), 2u);
    ASSERT_TRUE(result.cityFields.find(cityFieldKey(map, map.hexAt(9, 4))));
    EXPECT_EQ(*result.cityFields.find(4 * 16 + 9), 1u);
    ASSERT_TRUE(result.cityFields.find(2 * 16 + 3));
    EXPECT_EQ(*result.cityFields.find(2 * 16 + 3), 2u);
    EXPECT_EQ(result.cityShore, std::vector<std::optional<Point>>(3));
}

TEST(CityAssembly, AnOperationalMapKeepsTheMergedListWithoutPlaces)
{
    test::TempFolder folder;
    const Map map = test::loadJson(test::tileMap(4, 2, "odd-r", "city"));
    const City centre = cityAt("linz", {14.3, 48.3}, 3);
    const CityAssembly result = assembleCities(map, map, {}, ownFields(map, {centre}, {map.hexAt(1, 0)}),
                                               folder.write("p.json", parameters(R"({"id": "linz"})")));
    EXPECT_EQ(result.cities, std::vector<City>{centre});
    EXPECT_EQ(result.urbanCityIndices, std::vector<std::uint32_t>{0});
    EXPECT_EQ(result.cityAnchors, std::vector<std::optional<Hex>>(1));
    EXPECT_TRUE(result.cityCenters.empty());
    EXPECT_TRUE(result.cityFields.empty());
    EXPECT_EQ(result.cityShore, std::vector<std::optional<Point>>(1));
}

TEST(CityAssembly, RefusesTwoCitiesOnOneGameFieldAndAnchorsOffTheGrid)
{
    test::TempFolder folder;
    const auto good = folder.write("p.json", parameters(""));
    const Map map = test::loadJson(test::worldMap(16, {"p16", "p16", "p5c1p10", "p16", "p5c1p10", "p16", "p16", "p16"}));
    const UrbanAreas one = ownFields(map, {cityAt("a", cellCentre(map, 5, 4), 3)}, {map.hexAt(5, 4)});
    const UrbanAreas two = ownFields(map, {cityAt("a", cellCentre(map, 5, 2), 3), cityAt("b", cellCentre(map, 5, 4), 3)},
                                     {map.hexAt(5, 2), map.hexAt(5, 4)});
    // Rows so dense that the whole world falls into the grid's first row; and a grid of two rows.
    const Map flat = Map::regularWorld(map, 0.01);
    const Map shallow = test::loadJson(test::worldMap(16, {"p16", "p16"}));
    const struct {
        const Map& game;
        const UrbanAreas& areas;
        std::filesystem::path file;
        std::string message;
    } cases[] = {
        {map, two, good, ""},
        {flat, one, good, ""},
        {flat, two, good, "Mehrere Staedte auf einem Stadtfeld"},
        {shallow, one, good, "Mehrere Staedte auf einem Stadtfeld"},
        {map, two, folder.write("bad.json", parameters(R"({"id": "c"})")),
         "Unbekannte oder doppelte Stadtparameter-ID: c"},
        {map, two, folder.path() / "missing.json", "Stadtparameter fehlen: " + (folder.path() / "missing.json").string()},
    };
    for (const auto& c : cases)
        EXPECT_EQ(errorOf(map, c.game, c.areas, c.file), c.message) << c.message;
}

TEST(CityAssembly, CitiesOnWaterWithoutAnchorGetTheNearestLandPreferringNonCityFields)
{
    test::TempFolder folder;
    const Map map = test::loadJson(test::worldMap(
        32, {"w32", "w5p1w26", "w15c1w2p1w8c1w4", "w5p1w26", "w32", "w32", "w20p1w10p1", "w12p1w19"}));
    const std::vector<City> cities = {
        cityAt("tie", cellCentre(map, 6, 2), 0),    cityAt("plain", cellCentre(map, 16, 2), 0),
        cityAt("city", cellCentre(map, 26, 2), 0),  cityAt("open", cellCentre(map, 10, 6), 0),
        cityAt("land", cellCentre(map, 20, 6), 0),  cityAt("dateline", cellCentre(map, 0, 6), 0),
    };
    const CityAssembly result =
        assembleCities(map, map, cities, UrbanAreas{}, folder.write("p.json", parameters("")));
    const std::vector<std::optional<Point>> expected = {
        hexToWorld(map.hexAt(5, 3)),                   // south-west and north-west tie; the earlier stays
        hexToWorld(map.hexAt(18, 2)),                  // plain land two fields away beats a city next door
        hexToWorld(map.hexAt(27, 2)),                  // a city field when nothing else is near
        std::nullopt,                                  // land only three fields away
        std::nullopt,                                  // on land
        hexToWorld(Hex{map.hexAt(0, 6).q - 1, 6}),     // west across the date line, unwrapped
    };
    EXPECT_EQ(result.cityShore, expected);
}

TEST(CityAssembly, CentresAndShoresAreCentresOfFieldsOfTheRegularGrid)
{
    test::TempFolder folder;
    const Map map = test::loadJson(test::worldMap(16, {"w16", "w16", "p11c1p4", "w16", "w7p9", "w16", "w16", "w16"}));
    const Map game = Map::regularWorld(map, 0.7);
    const City centre = cityAt("town", cellCentre(map, 11, 2), 3);
    const CityAssembly result = assembleCities(map, game, {cityAt("port", cellCentre(map, 6, 4), 0)},
                                               ownFields(map, {centre}, {map.hexAt(11, 2)}),
                                               folder.write("p.json", parameters("")));
    ASSERT_EQ(result.cities.size(), 2u);
    const auto gameField = [&game](Point world) {
        const std::optional<Hex> field = game.canonical(worldToHex(game.gridPoint(world)));
        EXPECT_TRUE(field);
        EXPECT_EQ(game.sourcePoint(hexToWorld(*field)), world);
        return *field;
    };
    const Hex town = gameField(result.cityCenters[1]);
    ASSERT_TRUE(result.cityFields.find(cityFieldKey(game, town)));
    EXPECT_EQ(*result.cityFields.find(cityFieldKey(game, town)), 1u);
    EXPECT_EQ(town, game.canonical(worldToHex(game.gridPoint(hexToWorld(map.hexAt(11, 2))))));
    ASSERT_TRUE(result.cityShore[0]);
    EXPECT_NE(game.at(gameField(*result.cityShore[0])).terrain, Terrain::Water);
    EXPECT_FALSE(result.cityShore[1]);
}

}  // namespace
}  // namespace kelmar
