#pragma once

#include "Hex.h"
#include "Map.h"

#include <SDL.h>

#include <cmath>
#include <string_view>

namespace kelmar {

// Nearest integer, halves away from zero.
inline int nearest(double value)
{
    return static_cast<int>(std::lround(value));
}

void line(SDL_Renderer* renderer, Point a, Point b, SDL_Color c);
void rect(SDL_Renderer* renderer, const SDL_Rect& area, SDL_Color c);
SDL_Color color(Terrain terrain);
std::string_view label(Terrain terrain);

}  // namespace kelmar
