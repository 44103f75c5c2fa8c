#include "CountryFlags.h"
#include "BitmapTexture.h"
#include "InputFile.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <optional>
#include <stdexcept>

namespace kelmar {

namespace {

constexpr SDL_Color frame{139, 160, 155, 255};

// The country ids in atlas order.
std::vector<std::string> readFlagList(const std::filesystem::path& path)
{
    const std::optional<std::string> text = readInputFile(path, inputLimits::smallFile);
    if (!text)
        throw std::runtime_error("Flaggenliste nicht lesbar: " + path.string());
    try {
        return nlohmann::json::parse(*text).get<std::vector<std::string>>();
    } catch (const nlohmann::json::exception& e) {
        throw std::runtime_error(path.string() + ": Ungueltige Flaggenliste: " + e.what());
    }
}

}  // namespace

void CountryFlags::load(SDL_Renderer* renderer, const std::filesystem::path& data)
{
    std::vector<std::string> names = readFlagList(data / "flags.json");
    const SurfacePtr surface = loadBitmap(data / "flags.bmp");
    const auto rows = static_cast<int>((names.size() + perRow - 1) / perRow);
    if (surface->w != flagWidth * perRow || surface->h != flagHeight * rows)
        throw std::runtime_error("Ungueltiger Flaggenatlas");
    TexturePtr atlas(SDL_CreateTextureFromSurface(renderer, surface.get()));
    if (!atlas)
        throw std::runtime_error(SDL_GetError());
    ids = std::move(names);
    texture = std::move(atlas);
}

void CountryFlags::draw(SDL_Renderer* renderer, std::string_view id, int x, int y) const
{
    const auto found = std::find(ids.begin(), ids.end(), id);
    if (found == ids.end())
        return;
    const auto i = static_cast<int>(found - ids.begin());
    SDL_SetRenderDrawColor(renderer, frame.r, frame.g, frame.b, frame.a);
    const SDL_Rect outline{x - 1, y - 1, flagWidth + 2, flagHeight + 2};
    SDL_RenderDrawRect(renderer, &outline);
    const SDL_Rect source{flagWidth * (i % perRow), flagHeight * (i / perRow), flagWidth, flagHeight};
    const SDL_Rect target{x, y, flagWidth, flagHeight};
    if (SDL_RenderCopy(renderer, texture.get(), &source, &target) != 0)
        throw std::runtime_error(SDL_GetError());
}

}  // namespace kelmar
