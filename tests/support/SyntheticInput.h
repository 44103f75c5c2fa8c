#pragma once

// Mouse and keyboard events handed to the client as SDL would deliver them.
#include "Client.h"

#include <SDL.h>

namespace kelmar::test {

inline void mouseTo(Client& client, Point p)
{
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.x = static_cast<int>(p.x);
    e.motion.y = static_cast<int>(p.y);
    client.event(e);
}

inline void click(Client& client, Point p, Uint8 button = SDL_BUTTON_LEFT)
{
    SDL_Event e{};
    e.type = SDL_MOUSEBUTTONDOWN;
    e.button.button = button;
    e.button.x = static_cast<int>(p.x);
    e.button.y = static_cast<int>(p.y);
    client.event(e);
    e.type = SDL_MOUSEBUTTONUP;
    client.event(e);
}

inline void press(Client& client, SDL_Keycode symbol, bool repeat = false)
{
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.keysym.sym = symbol;
    e.key.repeat = repeat ? 1 : 0;
    client.event(e);
}

}  // namespace kelmar::test
