#include "Client.h"
#include "Primitives.h"
#include "RenderTarget.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <stdexcept>

namespace kelmar {

namespace {

// From this zoom lakes and river arms smaller than a field are drawn at their true outline.
constexpr double lakeDetailScale = 7.0;

// Calls fill(x0, x1, y) for the pixels inside the rings on each row from firstRow to lastRow,
// by the even-odd rule at the pixel centres; crossings is scratch storage.
template <typename Fill>
void scanRows(const std::vector<std::vector<Point>>& rings, int firstRow, int lastRow, int viewWidth,
              std::vector<double>& crossings, Fill&& fill)
{
    for (int y = firstRow; y <= lastRow; ++y) {
        const double s = y + 0.5;
        crossings.clear();
        for (const std::vector<Point>& ring : rings)
            for (std::size_t i = 0, j = ring.size() - 1; i < ring.size(); j = i++) {
                const Point& a = ring[j];
                const Point& b = ring[i];
                // An edge counts only when its ends lie on different sides of the line.
                if ((a.y > s) != (b.y > s))
                    crossings.push_back(a.x + (s - a.y) * (b.x - a.x) / (b.y - a.y));
            }
        std::sort(crossings.begin(), crossings.end());
        for (std::size_t i = 0; i + 1 < crossings.size(); i += 2) {
            const int x0 = std::max(0, static_cast<int>(std::ceil(crossings[i] - 0.5)));
            const int x1 = std::min(viewWidth - 1, static_cast<int>(std::floor(crossings[i + 1] - 0.5)));
            if (x1 >= x0)
                fill(x0, x1, y);
        }
    }
}

}  // namespace

void Client::drawLakeDetails(SDL_Renderer* renderer) const
{
    if (!map.isWorld() || camera.scale < lakeDetailScale)
        return;
    const int viewWidth = width - sidebar;
    const int lastViewRow = height - footer - 1;
    const double left = camera.toWorld({0.0, 0.0}).x;
    const double right = camera.toWorld({static_cast<double>(viewWidth), 0.0}).x;
    const double period = map.period();
    const auto worldX = [&](double longitude) { return (180.0 + longitude) * sqrt3 * map.width() / 360.0; };
    const auto project = [&](Point p, int copy) {
        return camera.toScreen({worldX(p.x) + period * copy, (map.height() * (90.0 - p.y) / 180.0 - 0.5) * 1.5});
    };
    const SDL_Color water = color(Terrain::Water);
    SDL_SetRenderDrawColor(renderer, water.r, water.g, water.b, water.a);
    const bool textured = terrainDetailsVisible();
    TerrainIcons icons(terrainArt.get());
    const Camera game = gameCamera();
    const Map& grid = gameMap();

    // Pixels x0 .. x1 of row y: one textured rectangle per game field they fall in, framed by
    // the whole field so that neighbouring runs continue one texture.
    const auto addRun = [&](int x0, int x1, int y) {
        const double s = y + 0.5;
        for (int start = x0; start <= x1;) {
            const Hex h = worldToHex(game.toWorld({start + 0.5, s}));
            int end = start + 1;
            while (end <= x1 && worldToHex(game.toWorld({end + 0.5, s})) == h)
                ++end;
            const std::optional<Hex> stored = grid.canonical(h);
            if (!stored || grid.at(*stored).terrain != Terrain::City) {
                std::array<Point, 6> frame = corners(h);
                for (Point& p : frame)
                    p = game.toScreen(p);
                const double x = start;
                const double e = end;
                icons.addTerrainArea(Terrain::Water, frame, {{x, 1.0 * y}, {e, 1.0 * y}, {e, y + 1.0}, {x, y + 1.0}},
                                     0);
            }
            start = end;
        }
    };
    const auto fill = [&](int x0, int x1, int y) {
        if (textured)
            addRun(x0, x1, y);
        else
            SDL_RenderDrawLine(renderer, x0, y, x1, y);
    };

    std::vector<std::vector<Point>> rings;
    std::vector<double> crossings;
    for (const Country& area : lakes.detailAreas())
        for (const CountryPolygon& polygon : area.polygons) {
            const auto firstCopy = static_cast<int>(std::ceil((left - worldX(polygon.maximum.x)) / period));
            const auto lastCopy = static_cast<int>(std::floor((right - worldX(polygon.minimum.x)) / period));
            for (int k = firstCopy; k <= lastCopy; ++k) {
                // The northern edge is at the top.
                const int firstRow = std::max(topbar, static_cast<int>(std::ceil(project(polygon.maximum, k).y - 0.5)));
                const int lastRow =
                    std::min(lastViewRow, static_cast<int>(std::floor(project(polygon.minimum, k).y - 0.5)));
                if (firstRow > lastRow)
                    continue;
                rings.assign(polygon.rings.begin(), polygon.rings.end());
                for (std::vector<Point>& ring : rings)
                    for (Point& p : ring)
                        p = project(p, k);
                scanRows(rings, firstRow, lastRow, viewWidth, crossings, fill);
            }
        }
    if (textured)
        icons.draw(renderer);
}

void Client::renderLakeDetails(SDL_Renderer* renderer) const
{
    if (!map.isWorld() || camera.scale < lakeDetailScale) {
        lakeTexture.reset();
        return;
    }
    if (!SDL_RenderTargetSupported(renderer)) {
        drawLakeDetails(renderer);
        return;
    }
    bool stale = lakeGeneration != mapGeneration || lakeCamera != camera;
    if (!lakeTexture || lakeWidth != width || lakeHeight != height || lakeRenderer != renderer) {
        lakeTexture = layerTexture(renderer, width, height);
        if (!lakeTexture) {
            drawLakeDetails(renderer);
            return;
        }
        lakeWidth = width;
        lakeHeight = height;
        lakeRenderer = renderer;
        stale = true;
    }
    const SDL_Rect view = viewport();
    if (stale) {
        if (!drawInto(renderer, lakeTexture.get(), view, [&] { drawLakeDetails(renderer); }))
            throw std::runtime_error(SDL_GetError());
        lakeCamera = camera;
        lakeGeneration = mapGeneration;
    }
    SDL_RenderSetClipRect(renderer, &view);
    checkSdl(SDL_RenderCopy(renderer, lakeTexture.get(), nullptr, nullptr));
}

}  // namespace kelmar
