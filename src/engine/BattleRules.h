#pragma once

#include "Army.h"
#include "Hex.h"
#include "Map.h"

namespace kelmar {

// Hex distance for attack range; across the seam on a wrapping map.
int separation(const Map& map, Hex a, Hex b);
int cover(Terrain terrain);
// Strength points the firing unit takes from the target, for a variation of 0 to 4.
int damage(const Army& army, const Unit& firing, const Unit& target, Tile targetTile, int variation);

}  // namespace kelmar
