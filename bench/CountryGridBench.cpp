// CountryGrid::build and outlineLines on a generated world-sized input: an
// 8000 x 4000 world map with noisy coasts, a few hundred jagged country polygons
// (some with holes), coastal water territories and a few thousand cities.

#include "CountryGrid.h"
#include "WaterTerritories.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

namespace kelmar {
namespace {

constexpr int mapWidth = 8000;
constexpr int mapHeight = 4000;

// Scrambles the bits of x. Each step, an xor with a right shift or a multiplication by an odd
// constant, can be undone modulo 2^64, so different inputs never give the same output.
std::uint64_t mix(std::uint64_t x)
{
    x ^= x >> 30;
    x *= 0xbf58476d1ce4e5b9ULL;
    x ^= x >> 27;
    x *= 0x94d049bb133111ebULL;
    return x ^ (x >> 31);
}

// A repeatable pseudo-random value for a lattice point, computed on demand instead of stored in a
// table. The top 53 bits of the hash are kept because a double holds them exactly, and dividing by
// 2^53 puts the result in [0, 1). Negative coordinates are fine, since the casts to unsigned wrap.
double lattice(std::int64_t x, std::int64_t y, std::uint64_t seed)
{
    return static_cast<double>(mix(static_cast<std::uint64_t>(x) * 0x9e3779b97f4a7c15ULL ^
                                   static_cast<std::uint64_t>(y) * 0xc2b2ae3d27d4eb4fULL ^ seed) >>
                               11) /
           9007199254740992.0;
}

// Smooth value noise in [0, 1) with a period of `cells` lattice steps across the width.
double valueNoise(double x, double y, int step, std::uint64_t seed)
{
    // The step should divide the map width, or the noise would not join up at the seam. The steps
    // in use, 400, 80 and 16, give periods of 20, 100 and 500.
    const int period = mapWidth / step;
    const double fx = x / step;
    const double fy = y / step;
    const auto x0 = static_cast<std::int64_t>(std::floor(fx));
    const auto y0 = static_cast<std::int64_t>(std::floor(fy));
    const double tx = fx - x0;
    const double ty = fy - y0;
    // The smoothstep weight has slope zero at both ends, so no creases appear along the lattice
    // lines: 0.25 becomes 0.15625, and 0.5 stays 0.5.
    const double sx = tx * tx * (3 - 2 * tx);
    const double sy = ty * ty * (3 - 2 * ty);
    // Only x wraps. The double remainder also maps negative indices into range: with a period of
    // 20, column 20 reads as 0 and -1 as 19.
    auto at = [&](std::int64_t i, std::int64_t j) { return lattice(((i % period) + period) % period, j, seed); };
    const double top = at(x0, y0) + (at(x0 + 1, y0) - at(x0, y0)) * sx;
    const double bottom = at(x0, y0 + 1) + (at(x0 + 1, y0 + 1) - at(x0, y0 + 1)) * sx;
    return top + (bottom - top) * sy;
}

// Three layers of noise make the coast: the coarse one shapes continents and the finer ones fray
// their edges. The weights add up to 1, so n stays within the noise range and 0.52 puts the
// threshold slightly above its middle. Each layer has its own seed, so the layers do not repeat
// one another.
bool isLand(int column, int row)
{
    const double x = column;
    const double y = row;
    const double n = 0.6 * valueNoise(x, y, 400, 1) + 0.3 * valueNoise(x, y, 80, 2) +
                     0.1 * valueNoise(x, y, 16, 3);
    return n > 0.52;
}

// Writes the map as run-length coded rows, a letter followed by the number of cells. A row that
// begins with three land cells and is water from there on becomes p3w7997. Runs end at the row's
// end, so the lengths of each row add up to 8000.
std::string worldDocument()
{
    std::string text = R"({"schema_version": 3, "width": 8000, "height": 4000, "name": "Bench",
        "layout": "odd-r", "wrap_horizontal": true, "kind": "world", "river_edges": [], "terrain_rows": [)";
    for (int row = 0; row < mapHeight; ++row) {
        text += row ? ",\"" : "\"";
        for (int column = 0; column < mapWidth;) {
            const bool land = isLand(column, row);
            int end = column + 1;
            while (end < mapWidth && isLand(end, row) == land)
                ++end;
            text += (land ? 'p' : 'w') + std::to_string(end - column);
            column = end;
        }
        text += '"';
    }
    return text + "]}";
}

// A star-shaped ring with a fractal border; the per-vertex jitter stays within
// the vertex spacing, as in digitised borders.
std::vector<Point> jaggedRing(Point centre, double radius, int vertices, std::mt19937_64& random)
{
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    double phases[4];
    for (double& phase : phases)
        phase = unit(random) * 2.0 * pi;
    // A degree of longitude shrinks with the cosine of the latitude, so the x offsets are widened
    // to keep the shape round on the ground: at 60 degrees by a factor of 2. The lower bound of
    // 0.2 limits the factor to 5 near the poles.
    const double stretch = 1.0 / std::max(0.2, std::cos(centre.y * pi / 180.0));
    const double spacing = 2.0 * pi * radius / vertices;
    std::vector<Point> ring;
    ring.reserve(static_cast<std::size_t>(vertices));
    for (int i = 0; i < vertices; ++i) {
        const double theta = 2.0 * pi * i / vertices;
        // The waves together take away at most 0.455 of the radius and the jitter only half a
        // vertex spacing, so r stays positive for the vertex counts used here and the ring does
        // not fold through its centre.
        const double r = radius * (1.0 + 0.3 * std::sin(3 * theta + phases[0]) +
                                   0.1 * std::sin(11 * theta + phases[1]) +
                                   0.04 * std::sin(37 * theta + phases[2]) +
                                   0.015 * std::sin(131 * theta + phases[3])) +
                         spacing * (unit(random) - 0.5);
        ring.push_back({std::clamp(centre.x + r * stretch * std::cos(theta), -180.0, 180.0),
                        std::clamp(centre.y + r * std::sin(theta), -89.0, 89.0)});
    }
    return ring;
}

CountryPolygon polygonOf(std::vector<std::vector<Point>> rings)
{
    CountryPolygon polygon;
    // The box starts inside out, so the first point sets both corners. Without any points it would
    // stay that way.
    polygon.minimum = {180, 90};
    polygon.maximum = {-180, -90};
    for (const auto& ring : rings)
        for (Point p : ring) {
            polygon.minimum = {std::min(polygon.minimum.x, p.x), std::min(polygon.minimum.y, p.y)};
            polygon.maximum = {std::max(polygon.maximum.x, p.x), std::max(polygon.maximum.y, p.y)};
        }
    polygon.rings = std::move(rings);
    return polygon;
}

// 300 countries, the first a large one in the far north; every fifth has a hole
// and every seventh an island.
Countries generatedCountries()
{
    // The fixed seed makes every run build the same countries. All draws share this one generator,
    // so adding, removing or reordering a draw changes everything generated after it.
    std::mt19937_64 random(42);
    std::uniform_real_distribution<double> longitude(-170.0, 170.0);
    std::uniform_real_distribution<double> latitude(-60.0, 70.0);
    std::uniform_real_distribution<double> size(1.5, 7.0);
    Countries countries;
    for (int i = 0; i < 300; ++i) {
        Country country;
        country.id = "C" + std::to_string(i);
        const Point centre = i == 0 ? Point{90.0, 62.0} : Point{longitude(random), latitude(random)};
        const double radius = i == 0 ? 14.0 : size(random);
        // Vertices grow with the size: a radius of 4 degrees gets 1000. Country 0 gets 20000,
        // which makes it the costly case that the outline benchmarks select by index 0.
        const int vertices = i == 0 ? 20000 : 400 + static_cast<int>(radius * 150);
        std::vector<std::vector<Point>> rings{jaggedRing(centre, radius, vertices, random)};
        // Before clamping, the hole lies wholly inside the outer ring: it reaches at most about
        // 0.3 of the radius, while the outer border never comes closer than about 0.54. It belongs
        // to the same polygon as a second ring, whereas the island below becomes a polygon of its
        // own.
        if (i % 5 == 0)
            rings.push_back(jaggedRing(centre, radius * 0.2, vertices / 4, random));
        country.polygons.push_back(polygonOf(std::move(rings)));
        if (i % 7 == 0)
            country.polygons.push_back(polygonOf(
                {jaggedRing({std::clamp(centre.x + 2.5 * radius, -175.0, 175.0), centre.y}, radius * 0.3,
                            vertices / 5, random)}));
        countries.entries.push_back(std::move(country));
    }
    return countries;
}

// Coastal water: up to 40 unowned water fields next to a country's field, marine
// throughout; land spans give unowned land next to a country to that country.
std::string waterDocument(const Map& map, const Countries& countries, const CountryGrid& grid)
{
    std::ostringstream spans;
    std::ostringstream land;
    for (int row = 0; row < map.height(); ++row)
        for (int column = 1; column < map.width();) {
            // The owner is taken from the field directly to the west, which is why the scan starts
            // at column 1. The cell value doubles as the index into the list of countries written
            // below, so that list must keep the order of the entries.
            const std::uint16_t left = grid.cell(column - 1, row);
            const bool water = map.at(map.hexAt(column, row)).terrain == Terrain::Water;
            int end = column;
            // A run ends at an owned field or where land and water meet. The stretch behind such a
            // change has an unowned field to its west and is therefore not written.
            while (end < map.width() && grid.cell(end, row) == CountryGrid::noOwner &&
                   (map.at(map.hexAt(end, row)).terrain == Terrain::Water) == water)
                ++end;
            if (end > column && left != CountryGrid::noOwner) {
                // With a country's field in column 9 and open water in columns 10 to 99, the span
                // written is column 10, length 40. The scan still continues at column 100, so the
                // rest of that water stays unowned.
                const int length = water ? std::min(end - column, 40) : end - column;
                (water ? spans : land) << (spans.tellp() > 0 && water   ? ","
                                           : land.tellp() > 0 && !water ? ","
                                                                        : "")
                                       << "[" << row << "," << column << "," << length << "," << left << "]";
            }
            // On an owned field end equals column, and without the minimum step of one the loop
            // would not move on.
            column = std::max(end, column + 1);
        }
    std::string ids;
    for (const Country& country : countries.entries)
        ids += (ids.empty() ? "\"" : ",\"") + country.id + "\"";
    return R"({"schema_version": 1, "width": 8000, "height": 4000, "countries": [)" + ids +
           R"(], "spans": [)" + spans.str() + R"(], "marine_spans": [)" + spans.str() +
           R"(], "land_spans": [)" + land.str() + "]}";
}

std::vector<City> generatedCities()
{
    // A generator of its own keeps the cities independent of how many draws the countries use.
    // Only the position is filled in; other members keep their defaults.
    std::mt19937_64 random(7);
    std::uniform_real_distribution<double> longitude(-180.0, 180.0);
    std::uniform_real_distribution<double> latitude(-60.0, 75.0);
    std::vector<City> cities(5000);
    for (City& city : cities)
        city.geography = {longitude(random), latitude(random)};
    return cities;
}

struct World {
    Map map;
    Countries countries;
    WaterTerritories water;
    std::vector<City> cities;
};

// Builds the input on the first call and hands the same instance to every benchmark. Callers fetch
// it before their timed loop, so generating it is not measured.
const World& world()
{
    static const World instance = [] {
        World w;
        std::istringstream input(worldDocument());
        w.map = Map::load(input);
        w.countries = generatedCountries();
        // The water document depends on which fields the polygons already own, so a grid without
        // water and cities has to come first.
        const CountryGrid polygonsOnly = CountryGrid::build(w.map, w.countries, nullptr, {});
        const auto path = std::filesystem::temp_directory_path() / "kelmar-bench-water.json";
        // The stream is a temporary, so the file is flushed and closed at the end of this
        // statement, before it is loaded on the next line.
        std::ofstream(path) << waterDocument(w.map, w.countries, polygonsOnly);
        w.water = WaterTerritories::load(w.map, w.countries, path);
        std::filesystem::remove(path);
        w.cities = generatedCities();
        return w;
    }();
    return instance;
}

// Reads one value from the process status, given its key with the colon. The number conversion
// skips the blanks in front and stops at the unit behind. Returns 0 if the file or the key is
// absent.
long statusKilobytes(const char* key)
{
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind(key, 0) == 0)
            return std::stol(line.substr(std::string(key).size()));
    return 0;
}

// Peak resident memory one build adds, in megabytes (Linux: resets the high-water mark).
double buildPeakMegabytes(const World& w)
{
    // The temporary stream closes at the semicolon, so the mark is reset before the resident size
    // is read as the starting point.
    std::ofstream("/proc/self/clear_refs") << "5";
    const long before = statusKilobytes("VmRSS:");
    {
        // The grid may be gone by the time the mark is read, since the mark keeps the highest
        // value reached.
        const CountryGrid grid = CountryGrid::build(w.map, w.countries, &w.water, w.cities);
        benchmark::DoNotOptimize(grid.width());
    }
    return (statusKilobytes("VmHWM:") - before) / 1024.0;
}

void BM_Build(benchmark::State& state)
{
    const World& w = world();
    CountryGrid::Statistics last;
    for (auto _ : state) {
        CountryGrid grid = CountryGrid::build(w.map, w.countries, &w.water, w.cities);
        // Overwritten on every pass, so the phase times below are those of the last iteration, not
        // averages. The memory figure comes from one further build after the timed loop.
        last = grid.statistics();
        benchmark::DoNotOptimize(grid);
    }
    state.counters["polygonMs"] = last.polygonMilliseconds;
    state.counters["waterMs"] = last.waterMilliseconds;
    state.counters["enclosedMs"] = last.enclosedMilliseconds;
    state.counters["polygonFields"] = last.polygonFields;
    state.counters["enclosedRegions"] = last.enclosedComponents;
    state.counters["openRegions"] = last.openComponents;
    state.counters["peakMB"] = buildPeakMegabytes(w);
}
BENCHMARK(BM_Build)->Unit(benchmark::kMillisecond)->MinTime(2.0);

void BM_OutlineLinesLargestCountry(benchmark::State& state)
{
    const World& w = world();
    const CountryGrid grid = CountryGrid::build(w.map, w.countries, &w.water, w.cities);
    std::size_t segments = 0;
    for (auto _ : state) {
        const auto lines = grid.outlineLines(w.map, 0, 512);
        segments = 0;
        for (const auto& line : lines)
            segments += line.size() - 1;
        benchmark::DoNotOptimize(lines.data());
    }
    state.counters["segments"] = static_cast<double>(segments);
    const auto rows = grid.rows(0).value();
    // Both ends of the row range are inclusive, hence the added 1.
    state.counters["rows"] = rows.second - rows.first + 1;
}
BENCHMARK(BM_OutlineLinesLargestCountry)->Unit(benchmark::kMillisecond);

// Baselines measured in the same run, as the machine is shared: filling a fresh
// cell raster of the map's size, and counting one value over the largest country's rows.
void BM_BaselineFillRaster(benchmark::State& state)
{
    for (auto _ : state) {
        // Allocated anew in each iteration, so the cost of obtaining 64 MB of fresh memory is part
        // of the baseline, not just the writing.
        std::vector<std::uint16_t> cells(static_cast<std::size_t>(mapWidth) * mapHeight, CountryGrid::noOwner);
        benchmark::DoNotOptimize(cells.data());
    }
}
BENCHMARK(BM_BaselineFillRaster)->Unit(benchmark::kMillisecond);

void BM_BaselineScanRows(benchmark::State& state)
{
    const World& w = world();
    const CountryGrid grid = CountryGrid::build(w.map, w.countries, &w.water, w.cities);
    const auto rows = grid.rows(0).value();
    // The fields are copied into one contiguous vector before timing, so the loop measures a bare
    // memory scan without the calls to cell().
    std::vector<std::uint16_t> cells;
    for (int row = rows.first; row <= rows.second; ++row)
        for (int column = 0; column < mapWidth; ++column)
            cells.push_back(grid.cell(column, row));
    for (auto _ : state)
        benchmark::DoNotOptimize(std::count(cells.begin(), cells.end(), std::uint16_t{0}));
}
BENCHMARK(BM_BaselineScanRows)->Unit(benchmark::kMillisecond);

void BM_OutlineSegmentsLargestCountry(benchmark::State& state)
{
    const World& w = world();
    const CountryGrid grid = CountryGrid::build(w.map, w.countries, &w.water, w.cities);
    for (auto _ : state)
        benchmark::DoNotOptimize(grid.outline(w.map, 0).data());
}
BENCHMARK(BM_OutlineSegmentsLargestCountry)->Unit(benchmark::kMillisecond);

// Baseline for the region pass: an ocean with N square islands of one country per
// band of rows, on the same 8000 x 4000 map; the runs grow with N, the cells do not.
void BM_EnclosedPassByRuns(benchmark::State& state)
{
    // Static because the library may call this function several times for each argument, and the
    // ocean is the same for all of them.
    static const Map ocean = [] {
        std::string text = R"({"schema_version": 3, "width": 8000, "height": 4000, "name": "Ocean",
            "layout": "odd-r", "wrap_horizontal": true, "kind": "world", "river_edges": [], "terrain_rows": [)";
        for (int row = 0; row < mapHeight; ++row)
            text += std::string(row ? ",\"" : "\"") + "w8000\"";
        std::istringstream input(text + "]}");
        return Map::load(input);
    }();
    const int islandsPerRow = static_cast<int>(state.range(0));
    Countries countries;
    countries.entries.resize(1);
    // Islands are half a step wide and high and repeat every step in both directions. With 4 per
    // band the step is 90 degrees and there are 2 bands, so 8 islands; with 1024 per band it is
    // about 0.35 degrees, 456 bands and 466944 islands.
    const double step = 360.0 / islandsPerRow;
    for (int i = 0; i < islandsPerRow; ++i)
        for (double lat = -80.0; lat < 80.0; lat += step) {
            const double lon = -180.0 + i * step;
            countries.entries[0].polygons.push_back(
                polygonOf({{{lon, lat}, {lon + step / 2, lat}, {lon + step / 2, lat + step / 2}, {lon, lat + step / 2}}}));
        }
    double enclosedMs = 0;
    for (auto _ : state) {
        const CountryGrid grid = CountryGrid::build(ocean, countries, nullptr, {});
        enclosedMs = grid.statistics().enclosedMilliseconds;
    }
    state.counters["enclosedMs"] = enclosedMs;
    // Every island lies in open ocean, so the built grid still shows the runs the pass saw.
    const CountryGrid grid = CountryGrid::build(ocean, countries, nullptr, {});
    double runs = 0;
    // A run is counted at its first field: unowned, and either in column 0 or right behind an
    // owned field. A stretch that crosses the map's seam therefore counts as two.
    for (int row = 0; row < mapHeight; ++row)
        for (int column = 0; column < mapWidth; ++column)
            runs += grid.cell(column, row) == CountryGrid::noOwner &&
                    (column == 0 || grid.cell(column - 1, row) != CountryGrid::noOwner);
    state.counters["runs"] = runs;
}
BENCHMARK(BM_EnclosedPassByRuns)->Arg(4)->Arg(64)->Arg(1024)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace kelmar

BENCHMARK_MAIN();
