#include "CountryGrid.h"

#include "CountryGridFixtures.h"
#include "WaterTerritories.h"

#include <gtest/gtest.h>

#include <random>
#include <sstream>

namespace kelmar {
namespace {

using fixtures::errorOf;

// On the 36 x 18 test maps a field is 10 degrees wide and high: row r lies at
// latitude 85 - 10 r, column c at longitude 10 c - 180 (even rows) or 10 c - 175 (odd rows).
constexpr int width = 36;
constexpr int height = 18;
constexpr std::uint16_t none = CountryGrid::noOwner;

std::vector<Point> ring(double lon0, double lat0, double lon1, double lat1)
{
    return {{lon0, lat0}, {lon1, lat0}, {lon1, lat1}, {lon0, lat1}};
}

CountryPolygon box(double lon0, double lat0, double lon1, double lat1,
                   std::vector<std::vector<Point>> holes = {})
{
    CountryPolygon polygon;
    polygon.rings.push_back(ring(lon0, lat0, lon1, lat1));
    for (auto& hole : holes)
        polygon.rings.push_back(std::move(hole));
    polygon.minimum = {lon0, lat0};
    polygon.maximum = {lon1, lat1};
    return polygon;
}

Countries countriesOf(std::vector<std::vector<CountryPolygon>> territories)
{
    Countries countries;
    for (auto& polygons : territories) {
        Country country;
        country.id = std::string(1, static_cast<char>('A' + countries.entries.size()));
        country.polygons = std::move(polygons);
        countries.entries.push_back(std::move(country));
    }
    return countries;
}

City cityAt(double longitude, double latitude)
{
    City city;
    city.geography = {longitude, latitude};
    return city;
}

CountryGrid buildOn(const Map& map, const Countries& countries,
                    const WaterTerritories* water = nullptr, std::span<const City> cities = {})
{
    return CountryGrid::build(map, countries, water, cities);
}

TEST(CountryGrid, RefusesMapsCountryListsAndWaterItCannotServe)
{
    std::istringstream operational(R"({"schema_version": 1, "width": 1, "height": 1, "name": "x",
        "tiles": [{"q": 0, "r": 0, "terrain": "plain"}], "river_edges": []})");
    const Map small = Map::load(operational);
    const Map world = fixtures::worldMap(fixtures::uniformRows(4, 2, 'p'));
    Countries many;
    many.entries.resize(CountryGrid::maxCountries + 1);
    const WaterTerritories otherSize;
    const struct {
        std::function<void()> call;
        std::string message;
    } cases[] = {
        {[&] { buildOn(small, {}); }, "Laenderraster nur fuer Weltkarten"},
        {[&] { buildOn(world, many); }, "Zu viele Laender fuer das Laenderraster"},
        {[&] { buildOn(world, {}, &otherSize); }, "Gewaesser-Laender passen nicht zum Laenderraster"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(errorOf(c.call), c.message);
        EXPECT_THROW(c.call(), std::invalid_argument);
    }
    many.entries.pop_back();
    EXPECT_EQ(buildOn(world, many).width(), 4);
}

TEST(CountryGrid, PolygonsFillFieldCentresInListOrderAndSkipHoles)
{
    const Map map = fixtures::worldMap(fixtures::uniformRows(width, height, 'p'));
    // A and B overlap on columns 3 and 4; C has a hole that the later D fills.
    const Countries countries = countriesOf({
        {box(-170, -30, -130, 60)},
        {box(-150, -30, -100, 60)},
        {box(0, -60, 100, 80, {ring(30, 0, 60, 40)})},
        {box(30, 0, 60, 40)},
    });
    const CountryGrid grid = buildOn(map, countries);
    const struct {
        int column;
        int row;
        std::uint16_t value;
    } cases[] = {
        {0, 6, none},  // centre -180, west of A
        {1, 6, 0},     // centre -170, exactly on A's western crossing
        {4, 6, 0},     // shared with B, A comes first
        {5, 6, 1},     // centre -130, exactly on A's eastern crossing
        {7, 6, 1},     {8, 6, none},
        {1, 7, 0},     // odd row: centre -165
        {0, 7, none},  // odd row: centre -175
        {4, 2, none},  // latitude 65 lies above both boxes
        {4, 11, 0},    {4, 12, none},
        {20, 6, 2},    {21, 6, 3}, {23, 6, 3}, {24, 6, 2},  // the hole spans centres 30 to 50
        {21, 4, 2},    // latitude 45 lies above the hole
    };
    for (const auto& c : cases)
        EXPECT_EQ(grid.cell(c.column, c.row), c.value) << c.column << ", " << c.row;
    EXPECT_EQ(grid.rows(0), (std::pair{3, 11}));
    EXPECT_EQ(grid.rows(3), (std::pair{5, 8}));
    EXPECT_EQ(grid.statistics().enclosedFields, 0u);
    EXPECT_TRUE(grid.holes(map).empty());
}

// Row 6 (latitude 25): A's land on columns 1 to 7 with a lake on column 3, then sea.
std::vector<std::string> coastRows()
{
    std::vector<std::string> rows = fixtures::uniformRows(width, height, 'w');
    for (int row = 3; row <= 11; ++row)
        rows[row].replace(1, 7, std::string(7, 'p'));
    rows[6][3] = 'w';
    rows[13][20] = 'p';
    rows[13][21] = 'p';
    return rows;
}

TEST(CountryGrid, WaterSpansAssignUnownedWaterMarineFlagsAndMissedLand)
{
    const Map map = fixtures::worldMap(coastRows());
    const Countries countries = countriesOf({{box(-170, -30, -100, 60)}, {}});
    fixtures::TempFolder folder;
    // Row 6: a span of B over A's lake, A's sea on 8 to 10, marine on 8 and 9.
    // Row 7: a marine span over A's land, which the water spans did not assign.
    // Row 13: land spans over land (20), water (22) and across.
    const WaterTerritories water = WaterTerritories::load(
        map, countries, folder.write("water.json", R"({"schema_version": 1, "width": 36,
            "height": 18, "countries": ["A", "B"],
            "spans": [[6, 3, 1, 1], [6, 8, 3, 0], [7, 12, 1, 0]],
            "marine_spans": [[6, 8, 2, 1], [7, 0, 4, 0]],
            "land_spans": [[13, 20, 1, 1], [13, 22, 1, 1], [5, 2, 1, 1]]})"));
    const CountryGrid grid = buildOn(map, countries, &water);
    const std::uint16_t marine = CountryGrid::marineBit;
    const struct {
        int column;
        int row;
        std::uint16_t value;
    } cases[] = {
        {3, 6, 0},          {8, 6, marine | 0}, {9, 6, marine | 0}, {10, 6, 0},
        {11, 6, none},      {2, 7, 0},          {12, 7, 0},         {20, 13, 1},
        {21, 13, none},     {22, 13, none},     {2, 5, 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(grid.cell(c.column, c.row), c.value) << c.column << ", " << c.row;
    const CountryGrid::Statistics& s = grid.statistics();
    EXPECT_EQ(s.waterFields, 2u);
    EXPECT_EQ(s.marineFields, 2u);
    EXPECT_EQ(s.landFields, 1u);

    const Hex sea = map.hexAt(8, 6);
    EXPECT_EQ(grid.owner(map, sea), 0u);
    EXPECT_EQ(grid.territory(map, sea), std::nullopt);
    EXPECT_EQ(grid.territory(map, map.hexAt(10, 6)), 0u);
    // The coast between A's land on column 7 and its marine water on column 8 is a border.
    const std::array<Point, 6> coast = corners(map.hexAt(7, 6));
    const std::vector<CountryGrid::Segment> outline = grid.outline(map, 0);
    EXPECT_NE(std::find(outline.begin(), outline.end(), CountryGrid::Segment{coast[1], coast[2]}),
              outline.end());
}

TEST(CountryGrid, CitiesClaimUnownedAndMarineFieldsOfTheirCountry)
{
    std::vector<std::string> rows = fixtures::uniformRows(width, height, 'p');
    rows[6][5] = 'w';
    const Map map = fixtures::worldMap(rows);
    // A ends at longitude -130, so column 5 (centre -130) is outside its polygon while a
    // city at -131 is inside; B owns column 5 of row 4 only.
    const Countries countries = countriesOf({{box(-170, -30, -130, 60)}, {box(-130, 40, -100, 50)}});
    fixtures::TempFolder folder;
    const WaterTerritories water = WaterTerritories::load(
        map, countries, folder.write("water.json", R"({"schema_version": 1, "width": 36,
            "height": 18, "countries": ["A", "B"], "spans": [[6, 5, 1, 1]],
            "marine_spans": [[6, 5, 1, 1]]})"));
    const std::vector<City> cities = {cityAt(-131, 45), cityAt(-131, 25), cityAt(-131, 5),
                                      cityAt(100, 5)};
    const CountryGrid grid = buildOn(map, countries, &water, cities);
    EXPECT_EQ(grid.cell(5, 4), 1);
    EXPECT_EQ(grid.cell(5, 6), 0);
    EXPECT_EQ(grid.cell(5, 8), 0);
    EXPECT_EQ(grid.cell(21, 8), none);
    EXPECT_EQ(grid.statistics().settlementFields, 2u);
}

// Regions outside all territory: A's hole (enclosed), a lake between B and C (open),
// a notch in D's top row (open), E's hole across the seam (enclosed), and the rest (open).
Countries regionCountries()
{
    return countriesOf({
        {box(-170, -40, -60, 70, {ring(-150, 0, -110, 30)})},
        {box(0, -60, 50, 70, {ring(30, 0, 50, 30)})},
        {box(50, -60, 100, 70, {ring(50, 0, 70, 30)})},
        {box(110, -30, 170, 90, {ring(130, 80, 150, 90)})},
        {box(160, -80, 180, -40, {ring(170, -70, 180, -50)}),
         box(-180, -80, -160, -40, {ring(-180, -70, -170, -50)})},
    });
}

TEST(CountryGrid, EnclosedRegionsJoinTheirCountryAndOpenOnesStay)
{
    const Map map = fixtures::worldMap(fixtures::uniformRows(width, height, 'p'));
    const CountryGrid grid = buildOn(map, regionCountries());
    const CountryGrid::Statistics& s = grid.statistics();
    EXPECT_EQ(s.enclosedComponents, 2u);
    EXPECT_EQ(s.enclosedFields, 12u + 4u);
    EXPECT_EQ(s.openComponents, 3u);
    const struct {
        int column;
        int row;
        std::uint16_t value;
    } cases[] = {
        {3, 6, 0},   {6, 7, 0},                  // A's former hole
        {21, 6, none}, {23, 7, none},            // the lake between B and C
        {31, 0, none}, {32, 0, none},            // D's notch touches the top row
        {0, 14, 4},  {35, 14, 4}, {0, 15, 4}, {35, 15, 4},  // E's hole across the seam
        {10, 17, none},
    };
    for (const auto& c : cases)
        EXPECT_EQ(grid.cell(c.column, c.row), c.value) << c.column << ", " << c.row;
    EXPECT_EQ(grid.rows(4), (std::pair{13, 16}));
    EXPECT_TRUE(grid.holes(map).empty());
}

TEST(CountryGrid, BayOpeningAcrossTheSeamStaysOpen)
{
    const Map map = fixtures::worldMap(fixtures::uniformRows(width, height, 'p'));
    // The bay on column 0 of row 4 is closed by the country on every side but the west,
    // where it continues across the seam into column 35, which lies open to the west.
    // Column 35 of the odd rows 3 and 5 belongs to the country, so only the seam joins them.
    const CountryGrid grid = buildOn(
        map, countriesOf({{box(-180, 20, -140, 60, {ring(-180, 40, -170, 50)}), box(172, 20, 180, 60)}}));
    EXPECT_EQ(grid.cell(0, 4), none);
    EXPECT_EQ(grid.cell(35, 4), none);
    EXPECT_EQ(grid.cell(35, 3), 0);
    EXPECT_EQ(grid.cell(35, 5), 0);
    EXPECT_EQ(grid.statistics().enclosedComponents, 0u);
    EXPECT_EQ(grid.statistics().openComponents, 1u);
}

TEST(CountryGrid, PocketJoinedDiagonallyAcrossTheSeamStaysOpen)
{
    const Map map = fixtures::worldMap(fixtures::uniformRows(width, height, 'p'));
    // A band over rows 3 to 8 with a pocket on column 35 of row 5, whose only open
    // neighbour is column 0 of row 6 (south-east, across the seam); from there a
    // channel down column 0 leads out of the band.
    const CountryGrid grid = buildOn(
        map, countriesOf({{box(-180, 0, 180, 60, {ring(172, 30, 178, 40), ring(-180, 0, -173, 30)})}}));
    EXPECT_EQ(grid.cell(35, 5), none);
    EXPECT_EQ(grid.cell(0, 6), none);
    EXPECT_EQ(grid.cell(0, 5), 0);
    EXPECT_EQ(grid.cell(35, 6), 0);
    EXPECT_EQ(grid.statistics().enclosedComponents, 0u);
}

// After the build the regions outside all territory are exactly the open ones:
// count them cell by cell with the map's own neighbours.
TEST(CountryGrid, RemainingRegionsAreTheOpenOnesOnRandomLayouts)
{
    const Map map = fixtures::worldMap(fixtures::uniformRows(60, 30, 'p'));
    std::mt19937 random(5);
    std::uniform_int_distribution<int> degrees(-36, 35);
    unsigned enclosed = 0;
    for (int layout = 0; layout < 20; ++layout) {
        std::vector<std::vector<CountryPolygon>> territories(4);
        for (int i = 0; i < 24; ++i) {
            const double lon = degrees(random) * 5.0;
            const double lat = degrees(random) * 2.5;
            const double size = 10.0 + (i % 5) * 8.0;
            territories[i % 4].push_back(box(lon, lat, std::min(lon + size, 180.0), std::min(lat + size, 90.0),
                                             {ring(lon + 3, lat + 3, lon + size / 2, lat + size / 2)}));
        }
        const CountryGrid grid = buildOn(map, countriesOf(territories));
        std::vector<bool> seen(60 * 30, false);
        unsigned regions = 0;
        unsigned fields = 0;
        for (int row = 0; row < 30; ++row)
            for (int column = 0; column < 60; ++column) {
                if (grid.territory(map, map.hexAt(column, row)) || seen[row * 60 + column])
                    continue;
                ++regions;
                std::vector<Hex> stack{map.hexAt(column, row)};
                seen[row * 60 + column] = true;
                while (!stack.empty()) {
                    const Hex hex = stack.back();
                    stack.pop_back();
                    ++fields;
                    for (Hex next : map.adjacent(hex)) {
                        const std::size_t index = next.r * 60 + map.column(next);
                        if (!grid.territory(map, next) && !seen[index]) {
                            seen[index] = true;
                            stack.push_back(next);
                        }
                    }
                }
            }
        EXPECT_EQ(regions, grid.statistics().openComponents) << layout;
        EXPECT_EQ(fields, grid.statistics().openFields) << layout;
        EXPECT_TRUE(grid.holes(map).empty()) << layout;
        enclosed += grid.statistics().enclosedComponents;
    }
    EXPECT_GT(enclosed, 20u);
}

TEST(CountryGrid, OwnerAnswersOnlyForTheMapItWasBuiltFor)
{
    const Map map = fixtures::worldMap(fixtures::uniformRows(width, height, 'p'));
    const Map other = fixtures::worldMap(fixtures::uniformRows(width, height - 1, 'p'));
    const CountryGrid grid = buildOn(map, countriesOf({{box(-170, -30, -130, 60)}, {}}));
    EXPECT_EQ(grid.owner(map, map.hexAt(1, 6)), 0u);
    EXPECT_EQ(grid.owner(map, {map.hexAt(1, 6).q + width, 6}), 0u);  // wrapped
    EXPECT_EQ(grid.owner(map, map.hexAt(20, 6)), std::nullopt);
    EXPECT_EQ(grid.owner(map, {0, -1}), std::nullopt);
    EXPECT_EQ(grid.owner(other, map.hexAt(1, 6)), std::nullopt);
    EXPECT_EQ(grid.territory(other, map.hexAt(1, 6)), std::nullopt);
    EXPECT_EQ(CountryGrid{}.owner(map, map.hexAt(1, 6)), std::nullopt);
    EXPECT_TRUE(CountryGrid{}.empty());
    EXPECT_EQ(grid.rows(1), std::nullopt);
    EXPECT_EQ(grid.rows(2), std::nullopt);
    EXPECT_TRUE(grid.outline(map, 1).empty());
    EXPECT_TRUE(grid.outline(other, 0).empty());
}

TEST(CountryGrid, OutlineOfOneFieldRunsClockwiseInDirectionOrder)
{
    const Map map = fixtures::worldMap(fixtures::uniformRows(width, height, 'p'));
    // Only the field of column 18, row 9 (centre 5, -5).
    const CountryGrid grid = buildOn(map, countriesOf({{box(4, -6, 6, -4)}}));
    const std::array<Point, 6> c = corners(map.hexAt(18, 9));
    const std::vector<CountryGrid::Segment> expected = {
        {c[1], c[2]}, {c[0], c[1]}, {c[5], c[0]}, {c[4], c[5]}, {c[3], c[4]}, {c[2], c[3]}};
    EXPECT_EQ(grid.outline(map, 0), expected);

    const std::vector<std::vector<Point>> ring = grid.outlineLines(map, 0, 512);
    EXPECT_EQ(ring, (std::vector<std::vector<Point>>{{c[1], c[2], c[3], c[4], c[5], c[0], c[1]}}));
    const std::vector<std::vector<Point>> pieces = grid.outlineLines(map, 0, 3);
    EXPECT_EQ(pieces, (std::vector<std::vector<Point>>{
                          {c[1], c[2], c[3]}, {c[3], c[4], c[5]}, {c[5], c[0], c[1]}}));
}

TEST(CountryGrid, OutlineAcrossTheSeamGivesOpenChainsEndingThere)
{
    const Map map = fixtures::worldMap(fixtures::uniformRows(width, height, 'p'));
    // Columns 35 and 0 of rows 10 and 11, joined across the seam.
    const CountryGrid grid =
        buildOn(map, countriesOf({{box(170, -30, 180, -10), box(-180, -30, -170, -10)}}));
    const std::vector<CountryGrid::Segment> segments = grid.outline(map, 0);
    // Five of the fields' edges are shared, each hiding two segments.
    EXPECT_EQ(segments.size(), 4u * 6u - 2u * 5u);
    const std::vector<std::vector<Point>> lines = grid.outlineLines(map, 0, 512);
    ASSERT_EQ(lines.size(), 2u);
    std::size_t joined = 0;
    for (const std::vector<Point>& line : lines) {
        EXPECT_NE(line.front(), line.back());
        joined += line.size() - 1;
    }
    EXPECT_EQ(joined, segments.size());
}

TEST(CountryGrid, LongBordersSplitIntoPiecesSharingTheirJoints)
{
    const Map map = fixtures::worldMap(fixtures::uniformRows(400, 200, 'p'));
    const CountryGrid grid = buildOn(map, countriesOf({{box(-100, -40, 100, 40)}}));
    const std::size_t segments = grid.outline(map, 0).size();
    const std::vector<std::vector<Point>> lines = grid.outlineLines(map, 0, 512);
    ASSERT_GT(segments, 1024u);
    ASSERT_EQ(lines.size(), (segments + 510) / 511);
    for (std::size_t i = 0; i < lines.size(); ++i) {
        EXPECT_LE(lines[i].size(), 512u);
        EXPECT_EQ(lines[i].back(), lines[(i + 1) % lines.size()].front());
    }
}

}  // namespace
}  // namespace kelmar
