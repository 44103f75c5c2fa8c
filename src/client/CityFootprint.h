#pragma once

#include "Hex.h"

#include <vector>

namespace kelmar {

// The polygon clipped to a convex mask whose corners run clockwise on screen; may be empty.
std::vector<Point> clipCityPolygon(const std::vector<Point>& polygon, const std::vector<Point>& mask);

}  // namespace kelmar
