#include "BitmapTexture.h"

#include <stdexcept>

namespace kelmar {

SurfacePtr loadBitmap(const std::filesystem::path& path)
{
    // Opened apart from the reading, so that a missing file is named as such by SDL.
    SDL_RWops* file = SDL_RWFromFile(path.string().c_str(), "rb");
    if (!file)
        throw std::runtime_error(SDL_GetError());
    SurfacePtr surface(SDL_LoadBMP_RW(file, 1));
    if (!surface)
        throw std::runtime_error(SDL_GetError());
    return surface;
}

TexturePtr loadAlphaTexture(SDL_Renderer* renderer, const std::filesystem::path& path, int width, int height,
                            const std::string& invalid)
{
    const SurfacePtr surface = loadBitmap(path);
    if (surface->w != width || surface->h != height || surface->format->Amask == 0)
        throw std::runtime_error(invalid);
    TexturePtr texture(SDL_CreateTextureFromSurface(renderer, surface.get()));
    if (!texture || SDL_SetTextureBlendMode(texture.get(), SDL_BLENDMODE_BLEND) != 0 ||
        SDL_SetTextureScaleMode(texture.get(), SDL_ScaleModeLinear) != 0)
        throw std::runtime_error(SDL_GetError());
    return texture;
}

}  // namespace kelmar
