#include "CountryGrid.h"

#include <algorithm>
#include <cmath>
#include <numeric>

namespace kelmar {

namespace {

// Where an edge of polygon number `polygon` (in country and polygon order) crosses a row.
struct Crossing {
    std::int32_t row = 0;
    std::uint32_t polygon = 0;
    double x = 0.0;
};

// Latitudes of the row centres, falling from north to south.
std::vector<double> rowLatitudes(const Map& map)
{
    std::vector<double> latitudes(static_cast<std::size_t>(map.height()));
    for (int row = 0; row < map.height(); ++row)
        latitudes[row] = map.geography(map.hexAt(0, row)).y;
    return latitudes;
}

// First row whose latitude is below the given one. Row centres lie close to
// 90 - (row + 0.5) * 180 / height, so start there and step to the exact row.
int firstRowBelow(const std::vector<double>& latitudes, double latitude)
{
    const int height = static_cast<int>(latitudes.size());
    const double estimate = std::ceil((90.0 - latitude) * height / 180.0 - 0.5);
    int row = static_cast<int>(std::clamp(estimate, 0.0, static_cast<double>(height)));
    while (row > 0 && latitudes[row - 1] < latitude)
        --row;
    while (row < height && latitudes[row] >= latitude)
        ++row;
    return row;
}

// Every row crossing of every ring edge (a, b), a the previous point: an edge
// crosses the rows whose latitude lies in [min(a.y, b.y), max(a.y, b.y)).
void collectCrossings(const CountryPolygon& polygon, std::uint32_t number,
                      const std::vector<double>& latitudes, std::vector<Crossing>& crossings)
{
    for (const std::vector<Point>& ring : polygon.rings) {
        if (ring.empty())
            continue;
        Point a = ring.back();
        for (const Point& b : ring) {
            const int first = firstRowBelow(latitudes, std::max(a.y, b.y));
            const int end = firstRowBelow(latitudes, std::min(a.y, b.y));
            for (int row = first; row < end; ++row) {
                const double latitude = latitudes[row];
                crossings.push_back({row, number, a.x + (b.x - a.x) * (latitude - a.y) / (b.y - a.y)});
            }
            a = b;
        }
    }
}

// Stable counting sort by row: within a row the crossings stay in polygon order.
std::vector<Crossing> byRow(const std::vector<Crossing>& crossings, int height)
{
    std::vector<std::size_t> next(static_cast<std::size_t>(height) + 1, 0);
    for (const Crossing& crossing : crossings)
        ++next[crossing.row + 1];
    std::partial_sum(next.begin(), next.end(), next.begin());
    std::vector<Crossing> sorted(crossings.size());
    for (const Crossing& crossing : crossings)
        sorted[next[crossing.row]++] = crossing;
    return sorted;
}

}  // namespace

void CountryGrid::fillPolygons(const Map& map, const Countries& countries)
{
    const std::vector<double> latitudes = rowLatitudes(map);
    std::vector<Crossing> crossings;
    std::vector<std::uint16_t> countryOf;
    for (std::size_t country = 0; country < countries.entries.size(); ++country)
        for (const CountryPolygon& polygon : countries.entries[country].polygons) {
            collectCrossings(polygon, static_cast<std::uint32_t>(countryOf.size()), latitudes, crossings);
            countryOf.push_back(static_cast<std::uint16_t>(country));
        }
    // Row by row, so that each row of the raster is filled while it is in cache.
    std::vector<Crossing> sorted = byRow(crossings, height_);
    for (auto group = sorted.begin(); group != sorted.end();) {
        const auto groupEnd = std::find_if(group, sorted.end(), [&](const Crossing& c) {
            return c.row != group->row || c.polygon != group->polygon;
        });
        std::sort(group, groupEnd, [](const Crossing& a, const Crossing& b) { return a.x < b.x; });
        // Entering and leaving crossings in pairs; an unpaired last one is ignored.
        for (auto pair = group; groupEnd - pair >= 2; pair += 2)
            fillSpan(pair->row, pair->x, (pair + 1)->x, countryOf[pair->polygon]);
        group = groupEnd;
    }
}

// Fills the fields of the row whose centre longitude lies in [x0, x1), where still unowned.
void CountryGrid::fillSpan(int row, double x0, double x1, std::uint16_t country)
{
    const double half = row % 2 == 1 ? 0.5 : 0.0;
    const int first = static_cast<int>(std::max(std::ceil((180.0 + x0) * width_ / 360.0 - half), 0.0));
    const double lastCeiling = std::ceil(width_ * (180.0 + x1) / 360.0 - half);
    const int last = lastCeiling >= width_ ? width_ - 1 : static_cast<int>(lastCeiling) - 1;
    std::uint16_t* cells = cells_.data() + static_cast<std::size_t>(row) * width_;
    // Branch-free so that the compiler can vectorise the fill.
    std::uint32_t filled = 0;
    for (int column = first; column <= last; ++column) {
        const bool unowned = cells[column] == noOwner;
        filled += unowned;
        cells[column] = unowned ? country : cells[column];
    }
    statistics_.polygonFields += filled;
}

}  // namespace kelmar
