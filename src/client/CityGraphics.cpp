#include "CityGraphics.h"

#include "BitmapTexture.h"

#include <stdexcept>

namespace kelmar {

namespace {

constexpr int pictureSize = 256;

}  // namespace

int sizeStyle(std::int64_t population)
{
    if (population >= 1'000'000)
        return 3;
    if (population >= 100'000)
        return 2;
    if (population >= 20'000)
        return 1;
    return 0;
}

void CityGraphics::load(SDL_Renderer* renderer, const std::filesystem::path& data, const std::string& filename)
{
    texture = loadAlphaTexture(renderer, data / filename, pictureSize, pictureSize, "Ungueltige Stadtgrafik");
}

void CityGraphics::loadSizes(SDL_Renderer* renderer, const std::filesystem::path& data, const std::string& filename)
{
    sizes = loadAlphaTexture(renderer, data / filename, pictureSize * sizeStyles, pictureSize,
                             "Ungueltige Stadtgroessen-Grafik");
}

void CityGraphics::draw(SDL_Renderer* renderer, Point center, int size, int style) const
{
    const SDL_FRect target{static_cast<float>(center.x - size / 2.0), static_cast<float>(center.y - size / 2.0),
                           static_cast<float>(size), static_cast<float>(size)};
    int result = 0;
    if (style >= 0 && style < sizeStyles && sizes) {
        const SDL_Rect source{style * pictureSize, 0, pictureSize, pictureSize};
        result = SDL_RenderCopyF(renderer, sizes.get(), &source, &target);
    } else {
        result = SDL_RenderCopyF(renderer, texture.get(), nullptr, &target);
    }
    if (result != 0)
        throw std::runtime_error(SDL_GetError());
}

}  // namespace kelmar
