#pragma once

#include "Hex.h"
#include "Texture.h"

#include <SDL.h>

#include <cstdint>
#include <filesystem>

namespace kelmar {

// Picture of a city by its population: 0 for villages up to 3 for cities of a million.
int sizeStyle(std::int64_t population);

// The general city marker and the sheet of pictures by size style.
class CityGraphics {
public:
    static constexpr int sizeStyles = 4;

    void load(SDL_Renderer* renderer, const std::filesystem::path& data, const std::string& filename);
    void loadSizes(SDL_Renderer* renderer, const std::filesystem::path& data, const std::string& filename);
    // Draws a size x size picture centred on center: the size style 0 to 3 when the sheet is
    // loaded, otherwise (and for style -1) the marker.
    void draw(SDL_Renderer* renderer, Point center, int size, int style) const;

    TexturePtr texture;
    TexturePtr sizes;
};

}  // namespace kelmar
