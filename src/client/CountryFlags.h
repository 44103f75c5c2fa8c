#pragma once

// The flag atlas: 32 x 24 pixel flags, 16 to a row, in the order of the id list.

#include "Texture.h"

#include <SDL.h>

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace kelmar {

class CountryFlags {
public:
    static constexpr int flagWidth = 32;
    static constexpr int flagHeight = 24;
    static constexpr int perRow = 16;

    TexturePtr texture;
    std::vector<std::string> ids;

    // Reads flags.json and flags.bmp of the data directory.
    void load(SDL_Renderer* renderer, const std::filesystem::path& data);
    // The framed flag with its top-left corner at (x, y); nothing for an id without a flag.
    void draw(SDL_Renderer* renderer, std::string_view id, int x, int y) const;
};

}  // namespace kelmar
