#pragma once

#include <SDL.h>

namespace kelmar {

// An OpenGL renderer whose driver rasterises on the processor (Mesa's llvmpipe, softpipe or
// swrast): SDL's own software renderer draws this program's frames faster there.
bool openGlInSoftware(SDL_Renderer* renderer);

// Whether the user named a render driver, which then is not second-guessed.
bool renderDriverChosen();

}  // namespace kelmar
