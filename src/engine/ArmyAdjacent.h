#pragma once

#include "Hex.h"
#include "Map.h"

#include <array>

namespace kelmar {

// The cells Map::adjacent returns for a cell on the map, in the same order, without a heap
// allocation and with the wrap done by one comparison: the hot loops of the movement searches
// ask this for every cell they expand.
class AdjacentCells {
public:
    AdjacentCells(const Map& map, Hex h)
    {
        for (Hex n : neighbors(h)) {
            if (n.r < 0 || n.r >= map.height())
                continue;
            if (map.wraps()) {
                // A neighbour lies at most one column beyond either edge.
                const int column = map.column(n);
                if (column < 0)
                    n.q += map.width();
                else if (column >= map.width())
                    n.q -= map.width();
            } else if (!map.contains(n)) {
                continue;
            }
            if (n != h && !holds(n))
                cells_[count_++] = n;
        }
    }

    const Hex* begin() const { return cells_.data(); }
    const Hex* end() const { return cells_.data() + count_; }

private:
    bool holds(Hex n) const
    {
        for (int i = 0; i < count_; ++i)
            if (cells_[i] == n)
                return true;
        return false;
    }

    std::array<Hex, 6> cells_{};
    int count_ = 0;
};

}  // namespace kelmar
