#pragma once

#include "Image.h"

#include <string>

namespace kelmar::art {

// Writes an 8-bit RGBA PNG, for desktops that want the icon as PNG; throws std::runtime_error.
void savePng(const Image& image, const std::string& path);

}  // namespace kelmar::art
