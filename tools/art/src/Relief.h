#pragma once

#include "Grid.h"

namespace kelmar::art {

// Brightness of a height field (heights in texels) lit from the north-west:
// 1 on level ground, more on slopes facing the light, less on those away.
float lightAt(const Field& height, int x, int y);

// 0 in full light to 1 deep in the shadow that higher ground casts
// towards the south-east.
float shadowAt(const Field& height, int x, int y, int reach);

}  // namespace kelmar::art
