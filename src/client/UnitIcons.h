#pragma once

#include "Army.h"

#include <SDL.h>

namespace kelmar {

// Draws the symbol of a unit class from filled rectangles designed on a 32 x 32 grid whose
// centre lies at (cx, cy); size is the icon's edge in pixels.
void drawUnitIcon(SDL_Renderer* r, UnitClass kind, int side, int cx, int cy, int size, bool selected);

}  // namespace kelmar
