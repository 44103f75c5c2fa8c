#include "RenderTarget.h"

namespace kelmar {

namespace {

// The window's own format: on the software renderer a blended copy of it costs a third of one
// in RGBA8888, with the same pixels where the layer is opaque or clear.
constexpr Uint32 layerFormat = SDL_PIXELFORMAT_ARGB8888;

}  // namespace

TexturePtr layerTexture(SDL_Renderer* renderer, int width, int height)
{
    TexturePtr texture(SDL_CreateTexture(renderer, layerFormat, SDL_TEXTUREACCESS_TARGET, width, height));
    if (texture)
        SDL_SetTextureBlendMode(texture.get(), SDL_BLENDMODE_BLEND);
    return texture;
}

SavedRendererState::SavedRendererState(SDL_Renderer* renderer)
    : renderer_(renderer), target_(SDL_GetRenderTarget(renderer)), clipped_(SDL_RenderIsClipEnabled(renderer))
{
    SDL_RenderGetViewport(renderer, &viewport_);
    SDL_RenderGetClipRect(renderer, &clip_);
    SDL_RenderGetScale(renderer, &scaleX_, &scaleY_);
    SDL_GetRenderDrawBlendMode(renderer, &blend_);
    SDL_GetRenderDrawColor(renderer, &colour_.r, &colour_.g, &colour_.b, &colour_.a);
}

SavedRendererState::~SavedRendererState()
{
    SDL_SetRenderTarget(renderer_, target_);
    // The viewport and the clip are kept in logical pixels, so the scale comes first.
    SDL_RenderSetScale(renderer_, scaleX_, scaleY_);
    SDL_RenderSetViewport(renderer_, &viewport_);
    SDL_RenderSetClipRect(renderer_, clipped_ ? &clip_ : nullptr);
    SDL_SetRenderDrawBlendMode(renderer_, blend_);
    SDL_SetRenderDrawColor(renderer_, colour_.r, colour_.g, colour_.b, colour_.a);
}

}  // namespace kelmar
