#pragma once

// Internal to the country grid: cell neighbourhoods and the regions outside all territory.

#include "CountryGrid.h"
#include "Map.h"

#include <array>
#include <cstdint>
#include <functional>
#include <span>
#include <vector>

namespace kelmar::countrygrid {

// The fields start <= column < end of one row.
struct Run {
    std::int32_t row = 0;
    std::int32_t start = 0;
    std::int32_t end = 0;
};

// Owned and not marine: bit 15 clear and not noOwner.
inline bool inTerritory(std::uint16_t value)
{
    return value < CountryGrid::noOwner;
}

inline bool awayFromEdges(const Map& map, int column, int row)
{
    return row > 0 && row + 1 < map.height() && column > 0 && column + 1 < map.width();
}

// Neighbours of a cell away from the map's edges lie at fixed offsets from its
// index; the rows above and below an odd row are reached one column further right.
inline std::array<std::int64_t, 6> interiorNeighbours(const Map& map, int column, int row)
{
    const int width = map.width();
    const std::int64_t i = column + static_cast<std::int64_t>(row) * width;
    const int odd = row % 2;
    return {i + 1, i - width + odd, i - width - 1 + odd, i - 1, i + width - 1 + odd, i + width + odd};
}

// Cell indices of the six neighbours in the order east, north-east, north-west,
// west, south-west, south-east; -1 where the neighbour is off the map.
inline std::array<std::int64_t, 6> adjacentCells(const Map& map, int column, int row)
{
    static constexpr int deltaQ[6] = {1, 1, 0, -1, -1, 0};
    static constexpr int deltaR[6] = {0, -1, -1, 0, 1, 1};
    const int width = map.width();
    if (awayFromEdges(map, column, row))
        return interiorNeighbours(map, column, row);
    std::array<std::int64_t, 6> result;
    for (int i = 0; i < 6; ++i) {
        const int r = row + deltaR[i];
        int c = column + deltaQ[i] + (r / 2 - row / 2);
        if (r < 0 || r >= map.height()) {
            result[i] = -1;
            continue;
        }
        if (c < 0 || c >= width) {
            if (!map.wraps()) {
                result[i] = -1;
                continue;
            }
            c = (c % width + width) % width;
        }
        result[i] = c + static_cast<std::int64_t>(r) * width;
    }
    return result;
}

// Receives one connected region outside all territory, as its runs in row-major
// order, with the one country whose territory encloses it, or noOwner when the
// region is open (it touches the map's edge or borders several countries or none).
using RegionVisitor = std::function<void(std::span<const Run>, std::uint16_t)>;

void outsideComponents(const Map& map, const std::vector<std::uint16_t>& cells,
                       const RegionVisitor& visit);

}  // namespace kelmar::countrygrid
