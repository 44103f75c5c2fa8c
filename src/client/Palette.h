#pragma once

#include <SDL.h>

namespace kelmar {

// Colours shared by the map layers and the heads-up display.
inline constexpr SDL_Color background{19, 31, 34, 255};
inline constexpr SDL_Color gold{240, 194, 99, 255};
inline constexpr SDL_Color grey{139, 160, 155, 255};
inline constexpr SDL_Color lightText{220, 229, 224, 255};
inline constexpr SDL_Color blueSide{76, 157, 227, 255};
inline constexpr SDL_Color redSide{211, 96, 82, 255};

inline SDL_Color sideColour(int side)
{
    return side == 0 ? blueSide : redSide;
}

}  // namespace kelmar
