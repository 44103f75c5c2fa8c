#include "CountryGrid.h"

#include <algorithm>
#include <cmath>

namespace kelmar {

namespace {

struct Crossing {
    int row = 0;
    double x = 0.0;

    friend bool operator<(const Crossing& a, const Crossing& b)
    {
        return a.row != b.row ? a.row < b.row : a.x < b.x;
    }
};

// Latitudes of the row centres, falling from north to south.
std::vector<double> rowLatitudes(const Map& map)
{
    std::vector<double> latitudes(static_cast<std::size_t>(map.height()));
    for (int row = 0; row < map.height(); ++row)
        latitudes[row] = map.geography(map.hexAt(0, row)).y;
    return latitudes;
}

// First row whose latitude is below the given one.
int firstRowBelow(const std::vector<double>& latitudes, double latitude)
{
    return static_cast<int>(std::partition_point(latitudes.begin(), latitudes.end(),
                                                 [latitude](double l) { return l >= latitude; }) -
                            latitudes.begin());
}

// Every row crossing of every ring edge (a, b), a the previous point: an edge
// crosses the rows whose latitude lies in [min(a.y, b.y), max(a.y, b.y)).
void collectCrossings(const CountryPolygon& polygon, const std::vector<double>& latitudes,
                      std::vector<Crossing>& crossings)
{
    crossings.clear();
    for (const std::vector<Point>& ring : polygon.rings) {
        if (ring.empty())
            continue;
        Point a = ring.back();
        for (const Point& b : ring) {
            const int first = firstRowBelow(latitudes, std::max(a.y, b.y));
            const int end = firstRowBelow(latitudes, std::min(a.y, b.y));
            for (int row = first; row < end; ++row) {
                const double latitude = latitudes[row];
                crossings.push_back({row, a.x + (b.x - a.x) * (latitude - a.y) / (b.y - a.y)});
            }
            a = b;
        }
    }
    std::sort(crossings.begin(), crossings.end());
}

}  // namespace

void CountryGrid::fillPolygons(const Map& map, const Countries& countries)
{
    const std::vector<double> latitudes = rowLatitudes(map);
    std::vector<Crossing> crossings;
    for (std::size_t country = 0; country < countries.entries.size(); ++country) {
        for (const CountryPolygon& polygon : countries.entries[country].polygons) {
            collectCrossings(polygon, latitudes, crossings);
            // Pairs within one row: entering and leaving crossing; an unpaired last one is ignored.
            for (std::size_t k = 0; k < crossings.size();) {
                const int row = crossings[k].row;
                std::size_t rowEnd = k;
                while (rowEnd < crossings.size() && crossings[rowEnd].row == row)
                    ++rowEnd;
                for (; k + 1 < rowEnd; k += 2)
                    fillSpan(row, crossings[k].x, crossings[k + 1].x, static_cast<std::uint16_t>(country));
                k = rowEnd;
            }
        }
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
    for (int column = first; column <= last; ++column)
        if (cells[column] == noOwner) {
            cells[column] = country;
            ++statistics_.polygonFields;
        }
}

}  // namespace kelmar
