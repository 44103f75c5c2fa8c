#pragma once

#include "Image.h"

namespace kelmar::art {

// Edge of one atlas cell; every texture below is this size and tiles.
inline constexpr int cellSize = 256;

Image paintMeadow();
Image paintFarmland();
Image paintDesert();
Image paintIce();
Image paintTownGround();

Image paintWater();
Image paintWetland();

Image paintHills();
Image paintMountains();

Image paintBroadleafForest();
Image paintConiferForest();
Image paintScrub();

}  // namespace kelmar::art
