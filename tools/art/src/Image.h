#pragma once

#include "Color.h"
#include "Grid.h"

#include <string>

namespace kelmar::art {

using Image = Grid<Color>;

// Source-over compositing of c with the given coverage onto one pixel.
void blendPixel(Image& image, int x, int y, Color c, float coverage = 1.0f);

// Copies source into target with its top-left corner at (x, y).
void paste(Image& target, const Image& source, int x, int y);

// Writes a 32-bit BMP with an alpha channel; throws std::runtime_error.
void saveBmp(const Image& image, const std::string& path);

}  // namespace kelmar::art
