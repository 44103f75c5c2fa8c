#pragma once

#include "Hex.h"
#include "Map.h"

#include <cstdint>
#include <vector>

namespace kelmar {

// One bit per cell: does the cell touch a river edge. A map's river set never changes, and
// most cells touch none, so most river questions of a long search need no look-up in the
// map's edge index.
class RiverCells {
public:
    explicit RiverCells(const Map& map);

    // The answer of map.riverCrossingOpen for two cells on the map.
    bool crossingOpen(Hex a, Hex b) const { return !(touches(a) && touches(b)) || map_->riverCrossingOpen(a, b); }

private:
    std::size_t index(Hex h) const
    {
        return static_cast<std::size_t>(h.r) * static_cast<std::size_t>(map_->width()) +
               static_cast<std::size_t>(map_->column(h));
    }
    bool touches(Hex h) const { return (bits_[index(h) >> 6] >> (index(h) & 63)) & 1; }

    const Map* map_;
    std::vector<std::uint64_t> bits_;
};

}  // namespace kelmar
