#include "Map.h"
#include "VectorClones.h"

#include <vector>

namespace kelmar {

namespace {

// A hex one period off at most, with q well within int, is placed without a division and in
// 32 bits; the others are left to canonical.
constexpr std::int32_t farOff = -2;
constexpr std::int32_t nearQ = 1 << 29;

// The cell number of each hex, or -1 off the map, or farOff. Without branches, and with the
// masks as ints of one width, so that vector lanes take many hexes at once.
KELMAR_VECTOR_CLONES
void cellsOf(const Hex* hexes, int count, std::int32_t width, std::int32_t height, std::int32_t offsetRows,
             std::int32_t wraps, std::int32_t* cells)
{
    for (int i = 0; i < count; ++i) {
        const std::int32_t q = hexes[i].q;
        const std::int32_t r = hexes[i].r;
        const std::int32_t rows = (r >= 0) & (r < height);
        const std::int32_t small = (q > -nearQ) & (q < nearQ);
        // Off the map's rows, or far off, row and column only need to be some ints.
        const std::int32_t row = rows * r;
        const std::int32_t c = small * q + offsetRows * (row / 2);
        const std::int32_t back = c + width * ((c < 0) - (c >= width));
        const std::int32_t column = wraps ? back : c;
        const std::int32_t inside = (column >= 0) & (column < width) & small;
        const std::int32_t far = wraps & rows & (1 - inside);
        // far and inside never hold together.
        cells[i] = (rows & inside) * (row * width + column + 1) - 1 + far * (farOff + 1);
    }
}

}  // namespace

void Map::terrainsOf(const Hex* hexes, int count, std::uint8_t* terrains) const
{
    thread_local std::vector<std::int32_t> cells;
    if (cells.size() < static_cast<std::size_t>(count))
        cells.resize(static_cast<std::size_t>(count));
    cellsOf(hexes, count, width_, height_, offsetRows_, wrapHorizontal_, cells.data());
    for (int i = 0; i < count; ++i) {
        const std::int32_t cell = cells[static_cast<std::size_t>(i)];
        if (cell >= 0)
            terrains[i] = tiles_[static_cast<std::size_t>(cell)] & terrainBits;
        else if (cell == farOff)
            terrains[i] = tiles_[index(*canonical(hexes[i]))] & terrainBits;
        else
            terrains[i] = offMap;
    }
}

}  // namespace kelmar
