#pragma once

#include "Image.h"

namespace kelmar::art {

// 256 x 256: the general city marker, a small walled town.
Image paintCityMarker();

// 1024 x 256: four 256 x 256 pictures from village (left) to metropolis.
Image paintCitySizeMarkers();

}  // namespace kelmar::art
