#pragma once

#include "Map.h"

namespace kelmar {

// The land terrain a field shows: its own, with cities as plain and water fields in the most
// common land terrain of their neighbours (the lower value on a tie, plain without land).
Terrain fieldLandTerrain(const Map& grid, Hex field);
// The terrain of one piece of a game field: water where the world map below is water.
Terrain fieldPieceTerrain(Terrain geographic, Terrain land);

}  // namespace kelmar
