#pragma once

#include "Texture.h"

#include <SDL.h>

#include <filesystem>
#include <memory>
#include <string>

namespace kelmar {

struct SurfaceDeleter {
    void operator()(SDL_Surface* surface) const { SDL_FreeSurface(surface); }
};
using SurfacePtr = std::unique_ptr<SDL_Surface, SurfaceDeleter>;

// Reads a BMP; a file that cannot be read or holds no BMP throws a German message naming it.
SurfacePtr loadBitmap(const std::filesystem::path& path);

// Loads a BMP of exactly width x height pixels with an alpha channel into a texture with alpha
// blending and linear scaling. An unreadable file throws as loadBitmap does, a failing texture
// SDL's error text, a picture of another size or without alpha throws `invalid`.
TexturePtr loadAlphaTexture(SDL_Renderer* renderer, const std::filesystem::path& path, int width, int height,
                            const std::string& invalid);

}  // namespace kelmar
