#include "Client.h"

namespace kelmar {

namespace {

constexpr SDL_Color background{19, 31, 34, 255};

}  // namespace

void Client::render(SDL_Renderer* renderer) const
{
    SDL_SetRenderDrawColor(renderer, background.r, background.g, background.b, background.a);
    SDL_RenderClear(renderer);
    const SDL_Rect view = viewport();
    SDL_RenderSetClipRect(renderer, &view);
    renderTerrain(renderer);
    SDL_RenderSetClipRect(renderer, nullptr);
    renderMini(renderer);
}

}  // namespace kelmar
