#include "Map.h"
#include "MapJson.h"

#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>
#include <vector>

namespace kelmar {
namespace {

using test::cell;
using test::loadJson;
using test::tileMap;
using test::worldMap;

Map wrappingOddR(int width, int height)
{
    auto doc = tileMap(width, height, "odd-r");
    doc["wrap_horizontal"] = true;
    return loadJson(doc);
}

TEST(Map, DefaultMapIsEmpty)
{
    const Map map;
    EXPECT_EQ(map.width(), 0);
    EXPECT_EQ(map.height(), 0);
    EXPECT_TRUE(map.name().empty());
    EXPECT_FALSE(map.wraps() || map.isWorld() || map.offsetRows() || map.hasRoads());
    EXPECT_TRUE(map.rivers().empty());
    EXPECT_EQ(map.sourcePoint({2, 3}), (Point{2, 3}));
}

TEST(Map, CellStorageByLayout)
{
    const Map odd = loadJson(tileMap(4, 4, "odd-r"));
    EXPECT_EQ(odd.hexAt(3, 3), (Hex{2, 3}));
    EXPECT_EQ(odd.column({2, 3}), 3);
    EXPECT_TRUE(odd.contains({-1, 3}));
    EXPECT_FALSE(odd.contains({3, 3}));
    const Map axial = loadJson(tileMap(4, 4));
    EXPECT_EQ(axial.hexAt(3, 3), (Hex{3, 3}));
    EXPECT_TRUE(axial.contains({3, 3}));
    EXPECT_FALSE(axial.contains({-1, 3}));
    EXPECT_FALSE(axial.contains({0, 4}));
    EXPECT_FALSE(axial.contains({0, -1}));
}

TEST(Map, CanonicalWrapsColumnsOnly)
{
    const Map map = wrappingOddR(10, 5);
    EXPECT_EQ(map.canonical({-1, 0}), (Hex{9, 0}));
    EXPECT_EQ(map.canonical({10, 3}), (Hex{0, 3}));
    EXPECT_EQ(map.canonical({-2147483647, 4}), map.canonical({-2147483647 + 10 * 214748364, 4}));
    EXPECT_FALSE(map.canonical({0, -1}));
    EXPECT_FALSE(map.canonical({0, 5}));
    // Within a period of the map and farther off alike, the column is the one modulo the width.
    for (int q = -35; q <= 35; ++q)
        EXPECT_EQ(map.column(*map.canonical({q, 3})), ((q + 1) % 10 + 10) % 10) << q;
    const Map flat = loadJson(tileMap(10, 5, "odd-r"));
    EXPECT_FALSE(flat.canonical({-1, 0}));
    EXPECT_EQ(flat.canonical({2, 2}), (Hex{2, 2}));
}

// The terrains of many hexes at once are those of their canonical cells: within the columns, a
// period off and farther, off the rows, at the limits of int, wrapped or not, odd-r or axial.
TEST(Map, TerrainsOfManyHexesAreThoseOfTheirCells)
{
    for (const auto& [layout, wraps] : {std::pair{"odd-r", true}, {"odd-r", false}, {"axial", false}}) {
        auto doc = tileMap(10, 5, layout);
        doc["wrap_horizontal"] = wraps;
        for (std::size_t i = 0; i < doc["tiles"].size(); ++i)
            doc["tiles"][i]["terrain"] = terrainId(static_cast<Terrain>((i * 7) % terrainCount));
        const Map map = loadJson(doc);
        std::vector<Hex> hexes;
        for (int r = -2; r <= 6; ++r)
            for (int q = -45; q <= 45; ++q)
                hexes.push_back({q, r});
        for (const int q : {-2147483647 - 1, -2147483647, -(1 << 29), -(1 << 29) + 1, (1 << 29) - 1, 1 << 29,
                            2147483647})
            for (const int r : {-2147483647 - 1, 0, 3, 4, 2147483647})
                hexes.push_back({q, r});
        std::vector<std::uint8_t> terrains(hexes.size());
        map.terrainsOf(hexes.data(), static_cast<int>(hexes.size()), terrains.data());
        for (std::size_t i = 0; i < hexes.size(); ++i) {
            const std::optional<Hex> cell = map.canonical(hexes[i]);
            const std::uint8_t expected = cell ? static_cast<std::uint8_t>(map.at(*cell).terrain) : Map::offMap;
            EXPECT_EQ(terrains[i], expected) << layout << wraps << " " << hexes[i].q << "," << hexes[i].r;
        }
    }
}

TEST(Map, CanonicalOfCellsInsideAndOutsideTheStoredColumns)
{
    const Map map = wrappingOddR(10, 5);
    for (int r = 0; r < 5; ++r)
        for (int q = -40; q <= 40; ++q) {
            const long long column = q + r / 2;
            const Hex expected{static_cast<std::int32_t>(((column % 10) + 10) % 10 - r / 2), r};
            EXPECT_EQ(map.canonical({q, r}), expected) << q << " " << r;
        }
}

TEST(Map, AdjacentOnEdgesAndNarrowWraps)
{
    const Map flat = loadJson(tileMap(5, 5));
    EXPECT_EQ(flat.adjacent({0, 0}).size(), 2u);
    EXPECT_EQ(flat.adjacent({4, 0}).size(), 3u);
    EXPECT_EQ(flat.adjacent({2, 2}).size(), 6u);
    EXPECT_THROW(flat.adjacent({5, 0}), std::out_of_range);

    const Map one = wrappingOddR(1, 3);
    const auto column = one.adjacent(one.hexAt(0, 1));
    ASSERT_EQ(column.size(), 2u);
    for (Hex h : column)
        EXPECT_NE(h.r, 1);

    const Map two = wrappingOddR(2, 1);
    ASSERT_EQ(two.adjacent({0, 0}), std::vector<Hex>{(Hex{1, 0})});
}

TEST(Map, AdjacentKeepsNeighbourOrder)
{
    const Map map = wrappingOddR(6, 3);
    const std::vector<Hex> expected = {{2, 1}, {2, 0}, {1, 0}, {0, 1}, {0, 2}, {1, 2}};
    EXPECT_EQ(map.adjacent({1, 1}), expected);
}

TEST(Map, WorldExtent)
{
    const Point odd = loadJson(tileMap(4, 3, "odd-r")).worldExtent();
    EXPECT_DOUBLE_EQ(odd.x, 3.5 * sqrt3 + sqrt3);
    EXPECT_DOUBLE_EQ(odd.y, 5.0);
    const Point single = loadJson(tileMap(4, 1, "odd-r")).worldExtent();
    EXPECT_DOUBLE_EQ(single.x, 4 * sqrt3);
    const Point axial = loadJson(tileMap(4, 3)).worldExtent();
    EXPECT_DOUBLE_EQ(axial.x, 4.0 * sqrt3 + sqrt3);
}

TEST(Map, AtUnpacksTilesAndRefusesCellsOffTheMap)
{
    auto doc = tileMap(2, 1);
    doc["tiles"][1] = {{"q", 1}, {"r", 0}, {"terrain", "scrub"}, {"road", true}, {"bridge", true}};
    const Map map = loadJson(doc);
    const Tile tile = map.at({1, 0});
    EXPECT_EQ(tile.terrain, Terrain::Scrub);
    EXPECT_TRUE(tile.road && tile.bridge);
    EXPECT_TRUE(map.hasRoads());
    EXPECT_EQ(map.at({0, 0}).terrain, Terrain::Plain);
    EXPECT_THROW(map.at({2, 0}), std::out_of_range);
}

TEST(Map, TerrainIds)
{
    EXPECT_EQ(terrainId(Terrain::Plain), "plain");
    EXPECT_EQ(terrainId(Terrain::Scrub), "scrub");
    EXPECT_EQ(terrainId(Terrain::Farmland), "farmland");
    try {
        terrainId(static_cast<Terrain>(11));
        FAIL();
    } catch (const std::invalid_argument& e) {
        EXPECT_STREQ(e.what(), "Unbekannte Gelaendeart");
    }
}

// Three cells in a row: plain, plain, water; two city cells below.
Map riverMap()
{
    auto doc = tileMap(3, 2);
    doc["tiles"][2]["terrain"] = "water";
    doc["tiles"][3]["terrain"] = "city";
    doc["tiles"][4]["terrain"] = "city";
    doc["river_edges"] = {{{"a", cell(0, 0)}, {"b", cell(1, 0)}},
                          {{"a", cell(2, 0)}, {"b", cell(1, 0)}, {"width_class", 3}},
                          {{"a", cell(0, 1)}, {"b", cell(1, 1)}}};
    return loadJson(doc);
}

TEST(Map, RiverQueriesAreUnordered)
{
    const Map map = riverMap();
    ASSERT_EQ(map.rivers().size(), 3u);
    EXPECT_EQ(map.edgeKey({0, 0}, {1, 0}), map.edgeKey({1, 0}, {0, 0}));
    EXPECT_EQ(map.edgeKey({0, 0}, {1, 0}), 1u);
    EXPECT_EQ(map.riverEdge({1, 0}, {0, 0}), &map.rivers()[0]);
    EXPECT_EQ(map.riverEdge({1, 0}, {2, 0})->widthClass, 3);
    EXPECT_FALSE(map.riverBetween({0, 0}, {0, 1}));
    EXPECT_EQ(map.riverEdge({-1, 0}, {0, 0}), nullptr);
    EXPECT_TRUE(map.riverSources(0).empty());
    EXPECT_TRUE(map.riverSources(99).empty());
}

TEST(Map, CrossingNeedsABridgeOrACity)
{
    Map map = riverMap();
    EXPECT_TRUE(map.riverCrossingOpen({0, 0}, {0, 1}));
    EXPECT_FALSE(map.riverCrossingOpen({0, 0}, {1, 0}));
    EXPECT_TRUE(map.riverCrossingOpen({0, 1}, {1, 1}));
    EXPECT_TRUE(map.rivers()[2].cityCrossing);
    EXPECT_FALSE(map.rivers()[0].cityCrossing);
    EXPECT_TRUE(map.setBridge({1, 0}, {0, 0}, true));
    EXPECT_TRUE(map.riverCrossingOpen({0, 0}, {1, 0}));
    EXPECT_TRUE(map.bridgeBetween({0, 0}, {1, 0}));
}

TEST(Map, SetBridgeRefusals)
{
    Map map = riverMap();
    EXPECT_FALSE(map.setBridge({1, 0}, {2, 0}, true));   // touches water
    EXPECT_FALSE(map.bridgeBetween({1, 0}, {2, 0}));
    EXPECT_FALSE(map.setBridge({0, 0}, {0, 1}, true));   // no river
    EXPECT_FALSE(map.setBridge({0, 0}, {5, 5}, true));   // off the map
    EXPECT_FALSE(map.setBridge({0, 0}, {1, 0}, false));  // nothing to remove
    EXPECT_TRUE(map.setBridge({0, 0}, {1, 0}, true));
    EXPECT_FALSE(map.setBridge({0, 0}, {1, 0}, true));   // already built
    EXPECT_TRUE(map.setBridge({0, 0}, {1, 0}, false));
    EXPECT_FALSE(map.bridgeBetween({0, 0}, {1, 0}));
}

TEST(Map, RestoredBridgesAreTheOnesTakenDown)
{
    Map map = riverMap();
    const std::vector<bool> start = map.bridges();
    EXPECT_EQ(start, (std::vector<bool>{false, false, false}));
    EXPECT_FALSE(map.restoreBridges(start));
    ASSERT_TRUE(map.setBridge({0, 0}, {1, 0}, true));
    const std::vector<bool> built = map.bridges();
    EXPECT_EQ(built, (std::vector<bool>{true, false, false}));
    EXPECT_TRUE(map.restoreBridges(start));
    EXPECT_FALSE(map.bridgeBetween({0, 0}, {1, 0}));
    EXPECT_TRUE(map.restoreBridges(built));
    EXPECT_TRUE(map.bridgeBetween({0, 0}, {1, 0}));
    try {
        map.restoreBridges({false});
        FAIL();
    } catch (const std::invalid_argument& e) {
        EXPECT_STREQ(e.what(), "Brueckenstand passt nicht zur Karte");
    }
    EXPECT_EQ(map.bridges(), built);
}

Map world8x4()
{
    return loadJson(worldMap(8, {"p8", "p8", "p8", "p8"}));
}

TEST(Map, GeographyOfFileWorldMaps)
{
    const Map map = world8x4();
    const Point first = map.geography(map.hexAt(0, 0));
    EXPECT_DOUBLE_EQ(first.x, -180.0);
    EXPECT_DOUBLE_EQ(first.y, 67.5);
    const Point odd = map.geography(map.hexAt(2, 1));
    EXPECT_DOUBLE_EQ(odd.x, 2.5 * 45.0 - 180.0);
    EXPECT_DOUBLE_EQ(odd.y, 22.5);
    EXPECT_THROW(map.geography({0, 4}), std::invalid_argument);
    EXPECT_THROW(loadJson(tileMap(2, 2)).geography({0, 0}), std::invalid_argument);
}

TEST(Map, HexAtGeographyRoundTripsAndWraps)
{
    const Map map = loadJson(worldMap(16, std::vector<std::string>(9, "p16")));
    for (int r = 0; r < map.height(); ++r)
        for (int c = 0; c < map.width(); ++c) {
            const Hex h = map.hexAt(c, r);
            ASSERT_EQ(map.hexAtGeography(map.geography(h)), h) << c << "," << r;
        }
    EXPECT_EQ(map.hexAtGeography({180, 10}), map.hexAtGeography({-180, 10}));
    EXPECT_EQ(map.hexAtGeography({540, 10}), map.hexAtGeography({-180, 10}));
    EXPECT_EQ(map.hexAtGeography({0, 90}).r, 0);
    EXPECT_EQ(map.hexAtGeography({0, -90}).r, 8);
}

TEST(Map, HexAtGeographyRefusesBadInput)
{
    const Map map = world8x4();
    for (Point p : {Point{0, 90.5}, Point{0, -91}, Point{NAN, 0}, Point{INFINITY, 0}}) {
        try {
            map.hexAtGeography(p);
            FAIL() << p.x << "," << p.y;
        } catch (const std::invalid_argument& e) {
            EXPECT_STREQ(e.what(), "Ungueltige Geokoordinaten");
        }
    }
    EXPECT_THROW(loadJson(tileMap(2, 2)).hexAtGeography({0, 0}), std::invalid_argument);
}

TEST(Map, SyncSourceBridgeRefusesAMapThatIsNoGrid)
{
    Map map = riverMap();
    const Map source = riverMap();
    try {
        map.syncSourceBridge(source, 0);
        FAIL();
    } catch (const std::invalid_argument& e) {
        EXPECT_STREQ(e.what(), "Flussquelle passt nicht zum Spielraster");
    }
}

TEST(Map, MovesKeepTheRiverIndex)
{
    Map map = riverMap();
    Map moved = std::move(map);
    EXPECT_TRUE(moved.riverBetween({1, 0}, {0, 0}));
    Map assigned;
    assigned = std::move(moved);
    EXPECT_EQ(assigned.riverEdge({2, 0}, {1, 0})->widthClass, 3);
}

}  // namespace
}  // namespace kelmar
