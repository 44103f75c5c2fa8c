#include "Client.h"

#include <cmath>
#include <stdexcept>

namespace kelmar {

namespace {

// Below this zoom the world raster carries the rivers of a world map.
constexpr double ribbonScale = 2.0;
// Geometry reaches this many world units past the viewport, so ribbons enter it smoothly.
constexpr double viewMargin = 6.0;
constexpr double minimumWidth = 1.2;
// The windows' own format: on the software renderer a blended copy of it costs about a fifth
// of one in RGBA8888, with the same pixels.
constexpr Uint32 riverTextureFormat = SDL_PIXELFORMAT_ARGB8888;

// Pixels per world unit of the view, for river widths and bridge sizes.
double widthScale(const Camera& camera)
{
    return camera.scale * std::sqrt(camera.horizontalScale * camera.verticalScale);
}

double widthFactor(std::uint8_t widthClass)
{
    if (widthClass >= 3)
        return 0.28;
    return widthClass == 2 ? 0.16 : 0.1;
}

void check(int result)
{
    if (result != 0)
        throw std::runtime_error(SDL_GetError());
}

}  // namespace

const RiverGraphics& Client::riverGraphics() const
{
    if (visibleRivers && riverGeometryWidth == width && riverGeometryHeight == height &&
        riverGeometryGeneration == mapGeneration && riverGeometryCamera == camera)
        return *visibleRivers;
    const Map& game = gameMap();
    if (!riverRows || riverRowsGeneration != mapGeneration || riverRows->edgeCount() != game.rivers().size()) {
        riverRows.emplace(game);
        riverRowsGeneration = mapGeneration;
    }
    auto graphics = std::make_unique<RiverGraphics>();
    const Camera view = gameCamera();
    const Point topLeft = view.toWorld({0.0, static_cast<double>(topbar)});
    const Point bottomRight = view.toWorld({static_cast<double>(width - sidebar), static_cast<double>(height - footer)});
    const Point lo{topLeft.x - viewMargin, topLeft.y - viewMargin};
    const Point hi{bottomRight.x + viewMargin, bottomRight.y + viewMargin};
    const double scale = widthScale(camera);
    const RiverEdge* const firstEdge = game.rivers().data();
    riverSegments(game, *riverRows, lo, hi, [](Point p) { return p; },
                  [&](Point a, Point b, const RiverEdge& edge) {
                      // edge refers into game.rivers().
                      const auto index = static_cast<std::size_t>(&edge - firstEdge);
                      const double w = std::max(scale * widthFactor(edge.widthClass), minimumWidth);
                      graphics->add(a, b, view.toScreen(a), view.toScreen(b), w, edge.bridge,
                                    static_cast<unsigned>(riverSourceOf(index)), static_cast<unsigned>(index));
                  });
    visibleRivers = std::move(graphics);
    riverGeometryCamera = camera;
    riverGeometryWidth = width;
    riverGeometryHeight = height;
    riverGeometryGeneration = mapGeneration;
    return *visibleRivers;
}

void Client::drawRiverBands(SDL_Renderer* renderer, TileCover* cover) const
{
    riverGraphics().draw(renderer, widthScale(camera), cover);
}

void Client::renderRivers(SDL_Renderer* renderer) const
{
    if (map.isWorld() && camera.scale < ribbonScale) {
        // The world raster carries the rivers at this zoom.
        riverTexture.reset();
        return;
    }
    if (!SDL_RenderTargetSupported(renderer)) {
        drawRiverBands(renderer);
        return;
    }
    bool stale = riverGeneration != mapGeneration || riverCamera != camera;
    if (!riverTexture || riverWidth != width || riverHeight != height) {
        riverTexture.reset(SDL_CreateTexture(renderer, riverTextureFormat, SDL_TEXTUREACCESS_TARGET, width, height));
        if (!riverTexture) {
            drawRiverBands(renderer);
            return;
        }
        SDL_SetTextureBlendMode(riverTexture.get(), SDL_BLENDMODE_BLEND);
        riverWidth = width;
        riverHeight = height;
        stale = true;
    }
    const SDL_Rect view = viewport();
    if (stale) {
        // The frame may itself draw into a texture; that is the target to return to.
        SDL_Texture* const frameTarget = SDL_GetRenderTarget(renderer);
        check(SDL_SetRenderTarget(renderer, riverTexture.get()));
        SDL_RenderSetClipRect(renderer, nullptr);
        SDL_SetRenderDrawColor(renderer, 0, 0, 0, 0);
        SDL_RenderClear(renderer);
        SDL_RenderSetClipRect(renderer, &view);
        TileCover cover(width, height);
        drawRiverBands(renderer, &cover);
        check(SDL_SetRenderTarget(renderer, frameTarget));
        riverTiles = cover.rects();
        riverCamera = camera;
        riverGeneration = mapGeneration;
    }
    SDL_RenderSetClipRect(renderer, &view);
    // The rest of the picture is transparent: copying it would leave the frame as it is.
    for (const SDL_Rect& tile : riverTiles)
        check(SDL_RenderCopy(renderer, riverTexture.get(), &tile, &tile));
}

}  // namespace kelmar
