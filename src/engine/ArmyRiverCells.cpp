#include "ArmyRiverCells.h"

namespace kelmar {

RiverCells::RiverCells(const Map& map)
    : map_(&map),
      bits_((static_cast<std::size_t>(map.width()) * static_cast<std::size_t>(map.height()) + 63) / 64)
{
    for (const RiverEdge& edge : map.rivers()) {
        for (Hex cell : {edge.a, edge.b}) {
            const std::size_t i = index(cell);
            bits_[i >> 6] |= std::uint64_t{1} << (i & 63);
        }
    }
}

}  // namespace kelmar
