#pragma once

#include "Hex.h"
#include "Map.h"

#include <SDL.h>

#include <cmath>
#include <string_view>

namespace kelmar {

// Nearest integer, halves away from zero; held to the range of int, and 0 for no number. Within
// it, the sum roundToInt truncates lies within it too.
inline int nearest(double value)
{
    constexpr double limit = 2147483647.0;
    if (!(std::abs(value) < limit))
        return value > 0 ? static_cast<int>(limit) : value < 0 ? -static_cast<int>(limit) : 0;
    return roundToInt(value);
}

void line(SDL_Renderer* renderer, Point a, Point b, SDL_Color c);
void rect(SDL_Renderer* renderer, const SDL_Rect& area, SDL_Color c);
SDL_Color color(Terrain terrain);
std::string_view label(Terrain terrain);

}  // namespace kelmar
