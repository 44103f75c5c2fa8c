#pragma once

#include "Image.h"

namespace kelmar::art {

// 4 x 3 cells of 256 x 256; cell c at column c mod 4, row c div 4. Cells 0
// to 10 follow the terrain numbering (plain, forest, hills, mountain, city,
// water, farmland, wetland, desert, ice, scrub); cell 11 is a second forest.
Image paintTerrainAtlas();

}  // namespace kelmar::art
