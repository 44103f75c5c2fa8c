#pragma once

// City pictures for tests: every picture one opaque colour, so a drawn pixel names its source.
#include <SDL.h>

#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>

namespace kelmar::test {

inline constexpr SDL_Color markerColour{200, 30, 40, 255};
inline constexpr SDL_Color styleColours[4] = {
    {10, 200, 20, 255}, {20, 40, 210, 255}, {230, 220, 30, 255}, {150, 40, 190, 255}};

// A BMP of width x height split into columns of 256 pixels, column i in colours[i].
inline void writePicture(const std::filesystem::path& file, int width, int height, const SDL_Color* colours,
                         Uint32 format = SDL_PIXELFORMAT_ARGB8888)
{
    const std::unique_ptr<SDL_Surface, decltype(&SDL_FreeSurface)> surface(
        SDL_CreateRGBSurfaceWithFormat(0, width, height, SDL_BITSPERPIXEL(format), format), SDL_FreeSurface);
    if (!surface)
        throw std::runtime_error(SDL_GetError());
    for (int x = 0; x < width; x += 256) {
        const SDL_Color c = colours[x / 256];
        const SDL_Rect column{x, 0, 256, height};
        SDL_FillRect(surface.get(), &column, SDL_MapRGBA(surface->format, c.r, c.g, c.b, c.a));
    }
    if (SDL_SaveBMP(surface.get(), file.string().c_str()) != 0)
        throw std::runtime_error(SDL_GetError());
}

// city-marker.bmp and city-size-markers.bmp in folder.
inline void writeCityPictures(const std::filesystem::path& folder)
{
    writePicture(folder / "city-marker.bmp", 256, 256, &markerColour);
    writePicture(folder / "city-size-markers.bmp", 1024, 256, styleColours);
}

}  // namespace kelmar::test
