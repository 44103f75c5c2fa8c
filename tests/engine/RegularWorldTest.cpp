#include "Map.h"

#include "../../bench/WorldGenerator.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace kelmar {
namespace {

struct Edge {
    Hex a;
    Hex b;
    bool bridge = false;
    int widthClass = 1;
};

Map load(const std::string& json)
{
    std::istringstream in(json);
    return Map::load(in);
}

// A schema 3 world map with the given terrain rows and explicit river edges in this order.
Map world(int width, const std::vector<std::string>& rows, const std::vector<Edge>& edges)
{
    std::ostringstream json;
    json << R"({"schema_version":3,"width":)" << width << R"(,"height":)" << rows.size()
         << R"(,"name":"Testwelt","layout":"odd-r","wrap_horizontal":true,"kind":"world",)"
         << R"("terrain_rows":[)";
    for (std::size_t i = 0; i < rows.size(); ++i)
        json << (i ? "," : "") << '"' << rows[i] << '"';
    json << R"(],"river_edges":[)";
    for (std::size_t i = 0; i < edges.size(); ++i) {
        const Edge& e = edges[i];
        json << (i ? "," : "") << R"({"a":{"q":)" << e.a.q << R"(,"r":)" << e.a.r
             << R"(},"b":{"q":)" << e.b.q << R"(,"r":)" << e.b.r << R"(},"width_class":)"
             << e.widthClass << R"(,"bridge":)" << (e.bridge ? "true" : "false") << '}';
    }
    json << "]}";
    return load(json.str());
}

std::vector<std::string> plains(int width, int height)
{
    return std::vector<std::string>(height, "p" + std::to_string(width));
}

// The ratio the client uses: regular hexes on the ground at 48.2082 degrees.
double clientRatio(const Map& source)
{
    return (1 / 0.666425773136049) / (source.height() * sqrt3 / source.width());
}

std::string invalidArgument(const std::function<void()>& action)
{
    try {
        action();
    } catch (const std::invalid_argument& e) {
        return e.what();
    }
    return "no invalid_argument";
}

// The zigzag between rows 1 and 2 under the cells of row 1 from column 2 to column last:
// for each cell its south-west side, then its south-east side.
std::vector<Edge> zigzag(int last)
{
    std::vector<Edge> edges;
    for (int c = 2; c <= last; ++c) {
        edges.push_back({{c, 1}, {c - 1, 2}});
        edges.push_back({{c, 1}, {c, 2}});
    }
    return edges;
}

bool contains(const std::vector<std::uint32_t>& list, std::uint32_t value)
{
    return std::find(list.begin(), list.end(), value) != list.end();
}

std::vector<std::uint32_t> bridgedEdges(const Map& grid)
{
    std::vector<std::uint32_t> result;
    for (std::uint32_t i = 0; i < grid.rivers().size(); ++i)
        if (grid.rivers()[i].bridge)
            result.push_back(i);
    return result;
}

TEST(RegularWorld, RefusesUnsuitableSources)
{
    const std::string invalid = "Ungueltige Quelle fuer regelmaessiges Weltraster";
    const Map source = world(4, plains(4, 2), {});
    const Map grid = Map::regularWorld(source, 1.0);
    const Map operational = load(R"({"schema_version":1,"width":1,"height":1,"name":"Feld",)"
                                 R"("tiles":[{"q":0,"r":0,"terrain":"plain"}],"river_edges":[]})");
    const double inf = std::numeric_limits<double>::infinity();
    const struct {
        const Map* source;
        double ratio;
    } cases[] = {{&source, 0.0},  {&source, -1.0}, {&source, 10.5},      {&source, inf},
                 {&source, -inf}, {&source, std::nan("")}, {&operational, 1.0}, {&grid, 1.0}};
    for (const auto& c : cases)
        EXPECT_EQ(invalidArgument([&] { Map::regularWorld(*c.source, c.ratio); }), invalid)
            << c.ratio;
    EXPECT_EQ(Map::regularWorld(source, 10.0).height(), 14);
}

TEST(RegularWorld, RefusesGridsBeyondTheLimits)
{
    const std::string tooLarge = "Regelmaessiges Weltraster zu gross";
    // 999 rows at a tenth of the source spacing: more than 8192 rows.
    const Map tall = world(2, plains(2, 1000), {});
    EXPECT_EQ(invalidArgument([&] { Map::regularWorld(tall, 10.0); }), tooLarge);
    // 8192 x 7815 cells: more than 64 million.
    const Map wide = world(8192, plains(8192, 3906), {});
    EXPECT_EQ(invalidArgument([&] { Map::regularWorld(wide, 2.001); }), tooLarge);
}

TEST(RegularWorld, SizesTheGridFromWidthAndRatio)
{
    const struct {
        int sourceWidth;
        int sourceHeight;
        double ratio;
        int width;
        int height;
    } cases[] = {
        {4, 2, 0.8, 5, 2},        // scales 0.8 and 1
        {4, 2, 10.0, 5, 14},      // rows ten times denser: ceil(12.5) + 1
        {12, 6, 2.0, 13, 12},     // ceil(5 / (12/13/2)) + 1
        {8191, 2, 1.0, 8192, 3},  // one column more fits
        {8192, 2, 1.0, 8192, 2},  // but not beyond the limit
    };
    for (const auto& c : cases) {
        const Map source = world(c.sourceWidth, plains(c.sourceWidth, c.sourceHeight), {});
        const Map grid = Map::regularWorld(source, c.ratio);
        EXPECT_EQ(grid.width(), c.width) << c.sourceWidth;
        EXPECT_EQ(grid.height(), c.height) << c.sourceWidth;
        const double scaleX = static_cast<double>(c.sourceWidth) / c.width;
        EXPECT_DOUBLE_EQ(grid.sourcePoint({1, 1}).x, scaleX);
        EXPECT_DOUBLE_EQ(grid.sourcePoint({1, 1}).y, scaleX / c.ratio);
        EXPECT_TRUE(grid.isWorld() && grid.wraps() && grid.offsetRows());
        EXPECT_EQ(grid.name(), "Testwelt");
    }
}

TEST(RegularWorld, ResamplesTerrainAndPlacesCitiesByTheirCentres)
{
    // Scales 0.8 and 1: grid row 0 samples source columns 0, 1, 2, 2, 3 and grid row 1
    // columns 0, 1, 1 or 2, 2, 3. The city with road and bridge sits in source column 2 of
    // row 0; its centre falls on the border of grid columns 2 and 3.
    const Map source = load(R"({"schema_version":1,"width":4,"height":2,"name":"Testwelt",
        "layout":"odd-r","wrap_horizontal":true,"kind":"world","river_edges":[],"tiles":[
        {"q":0,"r":0,"terrain":"plain"},{"q":1,"r":0,"terrain":"forest"},
        {"q":2,"r":0,"terrain":"city","road":true,"bridge":true},{"q":3,"r":0,"terrain":"mountain"},
        {"q":0,"r":1,"terrain":"farmland"},{"q":1,"r":1,"terrain":"wetland"},
        {"q":2,"r":1,"terrain":"wetland"},{"q":3,"r":1,"terrain":"ice"}]})");
    const Map grid = Map::regularWorld(source, 0.8);
    ASSERT_EQ(grid.width(), 5);
    ASSERT_EQ(grid.height(), 2);
    EXPECT_TRUE(grid.hasRoads());
    const Terrain row0[] = {Terrain::Plain, Terrain::Forest, Terrain::Plain, Terrain::Plain,
                            Terrain::Mountain};
    const Terrain row1[] = {Terrain::Farmland, Terrain::Wetland, Terrain::Wetland,
                            Terrain::Wetland, Terrain::Ice};
    int cities = 0;
    for (int c = 0; c < 5; ++c) {
        const Tile top = grid.at(grid.hexAt(c, 0));
        if (top.terrain == Terrain::City) {
            ++cities;
            EXPECT_TRUE(c == 2 || c == 3);
            EXPECT_FALSE(top.road || top.bridge);
            continue;
        }
        EXPECT_EQ(top.terrain, row0[c]) << c;
        EXPECT_EQ(top.road, c == 2 || c == 3) << c;
        EXPECT_EQ(top.bridge, c == 2 || c == 3) << c;
        EXPECT_EQ(grid.at(grid.hexAt(c, 1)).terrain, row1[c]) << c;
    }
    EXPECT_EQ(cities, 1);
}

// Grid row 3 runs through the middle of the zigzag, so its east-west centre lines are
// crossed twice. Between grid cells (4, 3) and (5, 3) the crossings are source edges 6 and 7,
// which meet at the bottom corner of source cell (5, 1); a tributary can leave that corner
// southwards, away from the crossed line.
TEST(RegularWorld, ToothSeparatesCellsOnlyAtARealJunction)
{
    const std::vector<Edge> tributary = {{{4, 2}, {5, 2}}, {{5, 2}, {4, 3}}, {{4, 3}, {5, 3}},
                                         {{5, 3}, {4, 4}}, {{4, 4}, {5, 4}}, {{5, 4}, {4, 5}}};
    const struct {
        std::size_t tributaryEdges;
        const char* sea;
        bool separated;
    } cases[] = {
        {0, "p12", false},     // a plain bend of one river
        {4, "p12", false},     // the third arm ends inland within four corners
        {5, "p12", true},      // the third arm runs on
        {6, "p12", true},
        {1, "p5w1p6", true},   // the third arm reaches the sea at once
    };
    for (const auto& c : cases) {
        std::vector<Edge> edges = zigzag(8);
        edges.insert(edges.end(), tributary.begin(), tributary.begin() + c.tributaryEdges);
        const Map source = world(12, {"p12", "p12", "p12", c.sea, "p12", "p12"}, edges);
        const Map grid = Map::regularWorld(source, 2.0);
        const RiverEdge* edge = grid.riverEdge({4, 3}, {5, 3});
        ASSERT_EQ(edge != nullptr, c.separated) << c.tributaryEdges;
        EXPECT_EQ(grid.riverCrossingOpen({4, 3}, {5, 3}), !c.separated);
        if (edge) {
            const auto& sources = grid.riverSources(edge - grid.rivers().data());
            EXPECT_TRUE(contains(sources, 6) && contains(sources, 7));
        }
    }
}

bool touchesWater(const Map& grid, const RiverEdge& edge)
{
    return grid.at(edge.a).terrain == Terrain::Water || grid.at(edge.b).terrain == Terrain::Water;
}

// The zigzag ends at the lower-right corner of source cell (4, 1), where source cell (5, 1)
// is sea: its last segment (edge 5) is prolonged into the sea.
TEST(RegularWorld, ProlongsARiverMouthToTheCoast)
{
    std::vector<Edge> edges = zigzag(4);
    edges[5].widthClass = 3;
    const Map sea = world(12, {"p5w7", "p5w7", "p6w6", "p6w6", "p12", "p12"}, edges);
    const Map inland = world(12, plains(12, 6), edges);
    const Map grid = Map::regularWorld(sea, 2.0);
    const Map dry = Map::regularWorld(inland, 2.0);

    // Only the prolonged segment crosses the line from grid (4, 2) to (4, 3).
    const RiverEdge* coast = grid.riverEdge({4, 2}, {4, 3});
    ASSERT_NE(coast, nullptr);
    EXPECT_EQ(coast->widthClass, 3);
    EXPECT_EQ(grid.riverSources(coast - grid.rivers().data()), std::vector<std::uint32_t>{5});
    EXPECT_FALSE(dry.riverBetween({4, 2}, {4, 3}));
    // Its side ends at the sea: the cell beyond its south-east end is water.
    EXPECT_EQ(grid.at({5, 2}).terrain, Terrain::Water);

    ASSERT_FALSE(grid.sourceRiverEdges(5).empty());
    for (std::uint32_t target : grid.sourceRiverEdges(5))
        EXPECT_FALSE(touchesWater(grid, grid.rivers()[target])) << target;
}

// The zigzag crosses the date line at the lower-right corner of source cell (11, 1), beside
// the sea cell (0, 1). Computed from either side, that corner lies a rounding error west or
// east of x = 0; it is still one corner with two arms, not two river mouths, so segment 6 is
// not prolonged and keeps the grid edge it crosses.
TEST(RegularWorld, JoinsCornersOnTheDateLine)
{
    std::vector<Edge> edges;
    for (int q : {9, 10, 11, 0, 1, 2}) {
        edges.push_back({{q, 1}, {q - 1, 2}});
        edges.push_back({{q, 1}, q < 11 ? Hex{q, 2} : Hex{-1, 2}});
    }
    const Map source = world(12, {"p12", "w1p11", "p12", "p12", "p12", "p12"}, edges);
    const Map grid = Map::regularWorld(source, 2.0);
    const RiverEdge* crossed = grid.riverEdge({-1, 3}, {-2, 4});
    ASSERT_NE(crossed, nullptr);
    EXPECT_EQ(grid.riverSources(crossed - grid.rivers().data()), std::vector<std::uint32_t>{6});
}

TEST(RegularWorld, AttachesEdgesThatCrossNoCentreLine)
{
    // With rows three times sparser, the short side between the cities (3, 1) and (4, 1)
    // crosses no centre line.
    const std::vector<std::string> rows = {"p12", "p3c2p7", "p12", "p12", "p12", "p12"};
    const Edge lone{{3, 1}, {4, 1}, false, 3};

    const Map near = world(12, rows, {lone, {{3, 1}, {3, 2}}});
    const Map grid = Map::regularWorld(near, 0.3);
    ASSERT_EQ(grid.rivers().size(), 1u);
    EXPECT_EQ(grid.sourceRiverEdges(0), std::vector<std::uint32_t>{0});
    EXPECT_EQ(grid.riverSources(0), (std::vector<std::uint32_t>{1, 0}));
    EXPECT_EQ(grid.rivers()[0].widthClass, 1);
    EXPECT_TRUE(grid.rivers()[0].cityCrossing);

    const Map far = world(12, rows, {lone, {{8, 3}, {8, 4}}});
    const Map apart = Map::regularWorld(far, 0.3);
    EXPECT_FALSE(apart.rivers().empty());
    EXPECT_TRUE(apart.sourceRiverEdges(0).empty());
}

// The bridged side joins source cell (11, 1) to (0, 2) across the date line. Its midpoint
// lies at grid x 22.05 of a period of 22.52; of its five grid edges the one between grid
// (-3, 6) at x 0 and (9, 7) at x 21.65 has its midpoint 0.04 away once both are wrapped.
TEST(RegularWorld, CarriesABridgeToTheNearestGridEdgeAcrossTheDateLine)
{
    Map source = world(12, plains(12, 6), {{{11, 1}, {-1, 2}, true}});
    Map grid = Map::regularWorld(source, 4.0);
    ASSERT_EQ(grid.sourceRiverEdges(0).size(), 5u);
    const std::vector<std::uint32_t> bridged = bridgedEdges(grid);
    ASSERT_EQ(bridged.size(), 1u);
    const RiverEdge& target = grid.rivers()[bridged[0]];
    EXPECT_TRUE(grid.bridgeBetween({-3, 6}, {9, 7}));
    EXPECT_TRUE(grid.column(target.a) == 0 || grid.column(target.b) == 0);

    ASSERT_TRUE(source.setBridge({11, 1}, {-1, 2}, false));
    grid.syncSourceBridge(source, 0);
    EXPECT_TRUE(bridgedEdges(grid).empty());
    ASSERT_TRUE(source.setBridge({11, 1}, {-1, 2}, true));
    grid.syncSourceBridge(source, 0);
    EXPECT_EQ(bridgedEdges(grid), bridged);
}

TEST(RegularWorld, SyncSourceBridgeRefusesAForeignSource)
{
    const std::string mismatch = "Flussquelle passt nicht zum Spielraster";
    const Map source = world(12, plains(12, 6), zigzag(4));
    const Map other = world(12, plains(12, 6), zigzag(3));
    Map grid = Map::regularWorld(source, 2.0);
    EXPECT_EQ(invalidArgument([&] { grid.syncSourceBridge(source, source.rivers().size()); }),
              mismatch);
    EXPECT_EQ(invalidArgument([&] { grid.syncSourceBridge(other, 0); }), mismatch);
    EXPECT_EQ(invalidArgument([&] { grid.syncSourceBridge(source, 0); }), "no invalid_argument");
}

// Properties the grid guarantees, on a generated world with coasts, junctions and bridges.
class GeneratedWorld : public ::testing::TestWithParam<double> {
protected:
    static void SetUpTestSuite()
    {
        source_ = new Map(load(bench::WorldGenerator(240, 120, 7).json()));
    }
    static void TearDownTestSuite()
    {
        delete source_;
        source_ = nullptr;
    }
    double ratio() const { return GetParam() == 0.0 ? clientRatio(*source_) : GetParam(); }

    static Map* source_;
};

Map* GeneratedWorld::source_ = nullptr;

TEST_P(GeneratedWorld, CrossReferencesAreExactInverses)
{
    const Map grid = Map::regularWorld(*source_, ratio());
    ASSERT_GT(source_->rivers().size(), 200u);
    std::size_t links = 0;
    for (std::uint32_t e = 0; e < grid.rivers().size(); ++e) {
        const auto& sources = grid.riverSources(e);
        EXPECT_FALSE(sources.empty());
        for (std::uint32_t s : sources) {
            EXPECT_TRUE(contains(grid.sourceRiverEdges(s), e));
            EXPECT_EQ(std::count(sources.begin(), sources.end(), s), 1);
        }
        links += sources.size();
        const RiverEdge& edge = grid.rivers()[e];
        EXPECT_EQ(grid.riverEdge(edge.b, edge.a), &edge);
        const auto around = grid.adjacent(edge.a);
        EXPECT_NE(std::find(around.begin(), around.end(), edge.b), around.end());
    }
    std::size_t inverse = 0;
    for (std::uint32_t s = 0; s < source_->rivers().size(); ++s) {
        for (std::uint32_t e : grid.sourceRiverEdges(s)) {
            EXPECT_TRUE(contains(grid.riverSources(e), s));
            EXPECT_EQ(std::count(grid.sourceRiverEdges(s).begin(), grid.sourceRiverEdges(s).end(), e), 1);
        }
        inverse += grid.sourceRiverEdges(s).size();
    }
    EXPECT_EQ(links, inverse);
}

TEST_P(GeneratedWorld, EachSourceBridgeLandsOnExactlyOneOfItsGridEdges)
{
    Map source = load(bench::WorldGenerator(240, 120, 7).json());
    Map grid = Map::regularWorld(source, ratio());
    // Syncing every edge of the unchanged source keeps the bridges the build set.
    const std::vector<std::uint32_t> built = bridgedEdges(grid);
    ASSERT_FALSE(built.empty());
    for (std::uint32_t s = 0; s < source.rivers().size(); ++s)
        grid.syncSourceBridge(source, s);
    EXPECT_EQ(bridgedEdges(grid), built);

    for (std::uint32_t s = 0; s < source.rivers().size(); ++s) {
        const RiverEdge edge = source.rivers()[s];
        source.setBridge(edge.a, edge.b, false);
        grid.syncSourceBridge(source, s);
    }
    ASSERT_TRUE(bridgedEdges(grid).empty());
    for (std::uint32_t s = 0; s < source.rivers().size(); ++s) {
        const RiverEdge edge = source.rivers()[s];
        if (!source.setBridge(edge.a, edge.b, true))
            continue;
        grid.syncSourceBridge(source, s);
        const std::vector<std::uint32_t> bridged = bridgedEdges(grid);
        if (grid.sourceRiverEdges(s).empty()) {
            EXPECT_TRUE(bridged.empty()) << s;
        } else {
            ASSERT_EQ(bridged.size(), 1u) << s;
            EXPECT_TRUE(contains(grid.sourceRiverEdges(s), bridged[0])) << s;
        }
        source.setBridge(edge.a, edge.b, false);
        grid.syncSourceBridge(source, s);
    }
}

TEST_P(GeneratedWorld, TerrainComesFromTheSourceCellUnderEachCentre)
{
    const Map grid = Map::regularWorld(*source_, ratio());
    std::vector<bool> city(static_cast<std::size_t>(grid.width()) * grid.height(), false);
    for (int row = 0; row < source_->height(); ++row) {
        for (int column = 0; column < source_->width(); ++column) {
            const Hex cell = source_->hexAt(column, row);
            if (source_->at(cell).terrain != Terrain::City)
                continue;
            const Hex under = *grid.canonical(worldToHex(grid.gridPoint(hexToWorld(cell))));
            city[static_cast<std::size_t>(under.r) * grid.width() + grid.column(under)] = true;
        }
    }
    for (int row = 0; row < grid.height(); ++row) {
        for (int column = 0; column < grid.width(); ++column) {
            const Hex cell = grid.hexAt(column, row);
            const Tile tile = grid.at(cell);
            if (city[static_cast<std::size_t>(row) * grid.width() + column]) {
                EXPECT_EQ(tile.terrain, Terrain::City);
                continue;
            }
            Hex under = worldToHex(grid.sourcePoint(hexToWorld(cell)));
            under.r = std::clamp(under.r, 0, source_->height() - 1);
            Tile expected = source_->at(*source_->canonical(under));
            if (expected.terrain == Terrain::City)
                expected.terrain = Terrain::Plain;
            ASSERT_EQ(tile.terrain, expected.terrain) << column << "," << row;
        }
    }
}

// The last grid row can reach up to one grid row beyond the source's last row, where
// geography gives a latitude below -90 that hexAtGeography refuses; those cells are left out.
TEST_P(GeneratedWorld, GeographyLeadsBackToEveryCell)
{
    const Map grid = Map::regularWorld(*source_, ratio());
    for (int row = 0; row < grid.height(); ++row) {
        for (int column = 0; column < grid.width(); ++column) {
            const Hex cell = grid.hexAt(column, row);
            const Point position = grid.geography(cell);
            if (position.y < -90.0) {
                ASSERT_EQ(row, grid.height() - 1);
                continue;
            }
            ASSERT_EQ(grid.hexAtGeography(position), cell) << column << "," << row;
        }
    }
}

// 0 stands for the client's ratio.
INSTANTIATE_TEST_SUITE_P(Ratios, GeneratedWorld, ::testing::Values(0.0, 0.5, 3.0));

}  // namespace
}  // namespace kelmar
