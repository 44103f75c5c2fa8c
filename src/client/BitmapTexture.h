#pragma once

#include "Texture.h"

#include <SDL.h>

#include <filesystem>
#include <string>

namespace kelmar {

// Loads a BMP of exactly width x height pixels with an alpha channel into a texture with alpha
// blending and linear scaling. An unreadable file or a failing texture throws SDL's error text,
// a picture of another size or without alpha throws `invalid`.
TexturePtr loadAlphaTexture(SDL_Renderer* renderer, const std::filesystem::path& path, int width, int height,
                            const std::string& invalid);

}  // namespace kelmar
