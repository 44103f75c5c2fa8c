#pragma once

#include "Image.h"

namespace kelmar::art {

// Scales each channel so that the texels a hexagon covers average to
// target: a textured field then has the hue of its flat map colour.
void matchMean(Image& image, Color target);

}  // namespace kelmar::art
