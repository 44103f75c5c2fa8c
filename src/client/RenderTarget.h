#pragma once

#include "Texture.h"

#include <SDL.h>

#include <stdexcept>

namespace kelmar {

inline void checkSdl(int result)
{
    if (result != 0)
        throw std::runtime_error(SDL_GetError());
}

// A window-sized render target for a cached map layer, blended over the frame; empty when the
// renderer cannot make one.
TexturePtr layerTexture(SDL_Renderer* renderer, int width, int height);

// The renderer state that drawing into a cache texture changes, put back on leaving the scope,
// also when the drawing throws.
class SavedRendererState {
public:
    explicit SavedRendererState(SDL_Renderer* renderer);
    ~SavedRendererState();
    SavedRendererState(const SavedRendererState&) = delete;
    SavedRendererState& operator=(const SavedRendererState&) = delete;

private:
    SDL_Renderer* renderer_;
    SDL_Texture* target_;
    bool clipped_;
    SDL_Rect viewport_{};
    SDL_Rect clip_{};
    float scaleX_ = 1.0f;
    float scaleY_ = 1.0f;
    SDL_BlendMode blend_ = SDL_BLENDMODE_NONE;
    SDL_Color colour_{};
};

}  // namespace kelmar
