/*
 * Composites, copies and exports images with straight alpha. Blending and pasting wrap coordinates
 * that pass an edge. Colour channels stay unclamped floats until saveBmp turns them into bytes, so
 * values above 1 survive earlier steps.
 */
#include "Image.h"

#include <SDL.h>

#include <cmath>
#include <cstdint>
#include <memory>
#include <stdexcept>

namespace kelmar::art {

void blendPixel(Image& image, int x, int y, Color c, float coverage)
{
    Color& d = image.at(x, y);
    float sa = std::clamp(c.a * coverage, 0.0f, 1.0f);
    float oa = sa + d.a * (1.0f - sa);
    if (oa <= 0.0f) {
        // Keep the colour under fully clear pixels so filtering has no fringe.
        d = withAlpha(c, 0.0f);
        return;
    }
    // Weights each colour by its alpha share, then divides by oa to return to straight alpha:
    // white at half coverage over a clear pixel stays white with alpha 0.5.
    auto channel = [&](float s, float t) { return (s * sa + t * d.a * (1.0f - sa)) / oa; };
    d = {channel(c.r, d.r), channel(c.g, d.g), channel(c.b, d.b), oa};
}

void paste(Image& target, const Image& source, int x, int y)
{
    for (int sy = 0; sy < source.height(); ++sy)
        for (int sx = 0; sx < source.width(); ++sx)
            target.at(x + sx, y + sy) = source.at(sx, sy);
}

void saveBmp(const Image& image, const std::string& path)
{
    // The deleter frees the surface even when saving throws.
    std::unique_ptr<SDL_Surface, decltype(&SDL_FreeSurface)> surface(
        SDL_CreateRGBSurfaceWithFormat(0, image.width(), image.height(), 32,
                                       SDL_PIXELFORMAT_ARGB8888),
        SDL_FreeSurface);
    if (!surface) throw std::runtime_error(SDL_GetError());
    for (int y = 0; y < image.height(); ++y) {
        // pitch counts bytes and may include padding, so the row's start is found in bytes before
        // the cast.
        auto* row = reinterpret_cast<std::uint32_t*>(static_cast<std::uint8_t*>(surface->pixels) +
                                                     y * surface->pitch);
        for (int x = 0; x < image.width(); ++x) {
            const Color& c = image.at(x, y);
            row[x] = SDL_MapRGBA(surface->format, toByte(c.r), toByte(c.g), toByte(c.b),
                                 toByte(c.a));
        }
    }
    if (SDL_SaveBMP(surface.get(), path.c_str()) != 0)
        throw std::runtime_error(path + ": " + SDL_GetError());
}

}  // namespace kelmar::art
