#pragma once

#include "Image.h"

namespace kelmar::art {

// 256 x 256: a hexagon holding a small island on a hex grid.
Image paintAppIcon();

}  // namespace kelmar::art
