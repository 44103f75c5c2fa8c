#include "TerrainDisplay.h"

#include <array>

namespace kelmar {

Terrain fieldLandTerrain(const Map& grid, Hex field)
{
    const Terrain t = grid.at(field).terrain;
    if (t != Terrain::Water)
        return t == Terrain::City ? Terrain::Plain : t;
    std::array<int, terrainCount> counts{};
    for (Hex n : grid.adjacent(field)) {
        const Terrain neighbour = grid.at(n).terrain;
        if (neighbour != Terrain::City && neighbour != Terrain::Water)
            ++counts[static_cast<int>(neighbour)];
    }
    int best = static_cast<int>(Terrain::Plain);
    for (int value = 0; value < terrainCount; ++value)
        if (counts[value] > counts[best])
            best = value;
    return static_cast<Terrain>(best);
}

Terrain fieldPieceTerrain(Terrain geographic, Terrain land)
{
    return geographic == Terrain::Water ? Terrain::Water : land;
}

}  // namespace kelmar
