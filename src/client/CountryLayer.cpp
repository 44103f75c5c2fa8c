#include "Client.h"
#include "RenderTarget.h"
#include "TileCover.h"

#include <cmath>

namespace kelmar {

namespace {

constexpr std::size_t borderPiecePoints = 512;
// Strokes reach a little past the viewport, so that their caps enter it whole.
constexpr double viewMargin = 8.0;

}  // namespace

const std::vector<std::vector<Point>>& Client::linesOf(std::uint32_t country) const
{
    if (countryLinesGeneration != mapGeneration) {
        countryLines.clear();
        countryLinesGeneration = mapGeneration;
    }
    auto found = countryLines.find(country);
    if (found == countryLines.end())
        found = countryLines.emplace(country, countryGrid.outlineLines(map, country, borderPiecePoints)).first;
    return found->second;
}

void Client::renderCountryGeometry(SDL_Renderer* renderer) const
{
    const std::optional<std::uint32_t> active = activeCountry();
    if (!map.isWorld() || !active || countryGrid.empty())
        return;
    const bool dashed = countries.entries.at(*active).status == "disputed";
    const Point lo = camera.toWorld({-viewMargin, topbar - viewMargin});
    const Point hi = camera.toWorld({width - sidebar + viewMargin, height - footer + viewMargin});
    const double period = map.period();

    // The kept screen points of all lines one after the other; ends[i] closes line i.
    std::vector<Point> points;
    std::vector<std::size_t> ends;
    for (const std::vector<Point>& line : linesOf(*active)) {
        if (line.empty())
            continue;
        Point minimum = line.front();
        Point maximum = line.front();
        for (const Point& p : line) {
            minimum = {std::min(minimum.x, p.x), std::min(minimum.y, p.y)};
            maximum = {std::max(maximum.x, p.x), std::max(maximum.y, p.y)};
        }
        if (lo.y > maximum.y || minimum.y > hi.y)
            continue;
        const auto firstCopy = static_cast<int>(std::floor((lo.x - maximum.x) / period));
        const auto lastCopy = static_cast<int>(std::ceil((hi.x - minimum.x) / period));
        for (int k = firstCopy; k <= lastCopy; ++k) {
            const double shift = k * period;
            if (lo.x > shift + maximum.x || shift + minimum.x > hi.x)
                continue;
            const std::size_t begin = points.size();
            for (std::size_t i = 0; i < line.size(); ++i) {
                const Point p = camera.toScreen({line[i].x + shift, line[i].y});
                const bool near = points.size() > begin && std::abs(p.x - points.back().x) < 1.0 &&
                                  std::abs(p.y - points.back().y) < 1.0;
                if (!near || i + 1 == line.size())
                    points.push_back(p);
            }
            if (points.size() - begin >= 2)
                ends.push_back(points.size());
            else
                points.resize(begin);
        }
    }

    countryVertices.clear();
    countryIndices.clear();
    for (const bool casing : {true, false}) {
        std::size_t begin = 0;
        for (const std::size_t end : ends) {
            for (std::size_t i = begin + 1; i < end; ++i)
                countryBorder(points[i - 1], points[i], casing, dashed, true, true);
            begin = end;
        }
    }
    if (countryVertices.empty())
        return;
    ++borderDrawCalls;
    checkSdl(SDL_RenderGeometry(renderer, nullptr, countryVertices.data(), static_cast<int>(countryVertices.size()),
                                countryIndices.data(), static_cast<int>(countryIndices.size())));
}

void Client::renderCountry(SDL_Renderer* renderer) const
{
    borderDrawCalls = 0;
    if (!map.isWorld() || !activeCountry())
        return;
    if (!SDL_RenderTargetSupported(renderer)) {
        renderCountryGeometry(renderer);
        return;
    }
    bool stale = activeCountry() != countryTextureCountry || mapGeneration != countryTextureGeneration ||
                 camera != countryTextureCamera;
    if (!countryTexture || countryTextureWidth != width || countryTextureHeight != height ||
        countryTextureRenderer != renderer) {
        countryTexture = layerTexture(renderer, width, height);
        if (!countryTexture) {
            renderCountryGeometry(renderer);
            return;
        }
        countryTextureWidth = width;
        countryTextureHeight = height;
        countryTextureRenderer = renderer;
        stale = true;
    }
    if (stale) {
        if (!drawInto(renderer, countryTexture.get(), viewport(), [&] { renderCountryGeometry(renderer); })) {
            // The cache cannot be drawn into; the border still can. What the texture holds now
            // matches no view, so the next frame must draw it anew.
            countryTextureCountry.reset();
            countryTiles.clear();
            renderCountryGeometry(renderer);
            return;
        }
        TileCover cover(width, height);
        cover.add(countryVertices, countryIndices);
        countryTiles = cover.rects();
        countryTextureCamera = camera;
        countryTextureCountry = activeCountry();
        countryTextureGeneration = mapGeneration;
    }
    // The rest of the picture is transparent: copying it would leave the frame as it is.
    for (const SDL_Rect& tile : countryTiles)
        checkSdl(SDL_RenderCopy(renderer, countryTexture.get(), &tile, &tile));
}

}  // namespace kelmar
