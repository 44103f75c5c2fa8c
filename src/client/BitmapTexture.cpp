#include "BitmapTexture.h"
#include "InputFile.h"

#include <optional>
#include <stdexcept>

namespace kelmar {

SurfacePtr loadBitmap(const std::filesystem::path& path)
{
    const std::optional<std::string> bytes = readInputFile(path, inputLimits::picture);
    if (!bytes)
        throw std::runtime_error("Bild nicht lesbar: " + path.string());
    // The bound keeps the size within SDL's int; an empty file gives no stream and fails below.
    SurfacePtr surface(SDL_LoadBMP_RW(SDL_RWFromConstMem(bytes->data(), static_cast<int>(bytes->size())), 1));
    if (!surface)
        throw std::runtime_error(path.string() + ": Kein gueltiges BMP-Bild");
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
