#include "Client.h"

#include <cmath>
#include <stdexcept>

namespace kelmar {

namespace {

constexpr double ribbonScale = 2.0;
// Geometry reaches this many world units past the viewport, so ribbons enter it smoothly.
constexpr double viewMargin = 6.0;
constexpr double minimumWidth = 1.2;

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

}  // namespace

std::unique_ptr<RiverGraphics> Client::riverGraphicsFor(const LayerView& layer) const
{
    const Map& game = gameMap();
    if (!riverRows || riverRowsGeneration != mapGeneration || riverRows->edgeCount() != game.rivers().size()) {
        riverRows.emplace(game);
        riverRowsGeneration = mapGeneration;
    }
    auto graphics = std::make_unique<RiverGraphics>(layer.origin);
    const Camera& main = layer.camera;
    const Camera view = gameCameraOf(main);
    const SDL_Rect area = layer.localArea();
    const Point topLeft = view.toWorld({static_cast<double>(area.x), static_cast<double>(area.y)});
    const Point bottomRight =
        view.toWorld({static_cast<double>(area.x + area.w), static_cast<double>(area.y + area.h)});
    const Point lo{topLeft.x - viewMargin, topLeft.y - viewMargin};
    const Point hi{bottomRight.x + viewMargin, bottomRight.y + viewMargin};
    const double scale = widthScale(main);
    const RiverEdge* const firstEdge = game.rivers().data();
    riverSegments(game, *riverRows, lo, hi, [](Point p) { return p; },
                  [&](Point a, Point b, const RiverEdge& edge) {
                      // edge refers into game.rivers().
                      const auto index = static_cast<std::size_t>(&edge - firstEdge);
                      const double w = std::max(scale * widthFactor(edge.widthClass), minimumWidth);
                      graphics->add(a, b, view.toScreen(a), view.toScreen(b), w, edge.bridge,
                                    static_cast<unsigned>(riverSourceOf(index)), static_cast<unsigned>(index));
                  });
    return graphics;
}

const RiverGraphics& Client::riverGraphics() const
{
    const RiverGraphKey key{camera, {}, width, height, mapGeneration};
    if (visibleRivers && visibleRiversKey == key)
        return *visibleRivers;
    // Anchored like the river picture, which draws from it when it draws the whole view.
    visibleRivers = riverGraphicsFor(straightLayerView());
    visibleRiversKey = key;
    return *visibleRivers;
}

const RiverGraphics& Client::riverGraphicsAtMouse() const
{
    const RiverGraphKey key{camera, mouse, width, height, mapGeneration};
    if (mouseRivers && mouseRiversKey == key)
        return *mouseRivers;
    // Twice the farthest a hit reaches: a bridge's half length with the 4 pixels around its deck,
    // and its half width, at most 7 pixels, with theirs.
    const double scale = widthScale(camera);
    const double widest = std::max(scale * widthFactor(3), minimumWidth);
    const int reach = static_cast<int>(std::ceil(widest + std::max(0.55 * scale, 6.0))) + 30;
    LayerView around = straightLayerView();
    around.area = {static_cast<int>(std::floor(mouse.x)) - reach, static_cast<int>(std::floor(mouse.y)) - reach,
                   2 * reach + 1, 2 * reach + 1};
    mouseRivers = riverGraphicsFor(around);
    mouseRiversKey = key;
    return *mouseRivers;
}

void Client::drawRiverBands(SDL_Renderer* renderer, const LayerView& view, TileCover* cover) const
{
    const double scale = widthScale(camera);
    const LayerView whole = straightLayerView();
    const bool wholeView = SDL_RectEquals(&view.area, &whole.area) && view.camera == whole.camera &&
                           view.origin.x == whole.origin.x && view.origin.y == whole.origin.y;
    if (!cover) {
        // Drawn straight, the rivers take the graph a worker may still be filling from.
        riverJob.settle();
        (wholeView ? riverGraphics() : *riverGraphicsFor(view)).draw(renderer, scale, view.origin);
        return;
    }
    // With a cover the bands go into a cleared cache picture, which the canvas writes into.
    if (TriangleCanvas* filled = riverJob.take(view, cover->gridCorner())) {
        filled->finish(renderer, cover);
        return;
    }
    layerCanvas.begin(view.area, cover->gridCorner());
    if (wholeView)
        riverGraphics().fill(layerCanvas, scale, view.origin);
    else
        riverGraphicsFor(view)->fill(layerCanvas, scale, view.origin);
    layerCanvas.finish(renderer, cover);
}

bool Client::riverRibbons() const
{
    // Below this zoom the world raster carries the rivers of a world map.
    return !(map.isWorld() && camera.scale < ribbonScale);
}

void Client::prepareRivers(SDL_Renderer* renderer) const
{
    const SDL_Rect view = viewport();
    if (!riverRibbons() || SDL_RectEmpty(&view) || !SDL_RenderTargetSupported(renderer) ||
        !riverCache.redrawsWhole(layerKey(renderer), camera, view))
        return;
    const LayerView layer = anchoredView(camera, view);
    const double scale = widthScale(camera);
    riverJob.start(layer, wholeTileCorner(layer),
                   [this, layer, scale](TriangleCanvas& canvas) {
                       riverGraphics().fill(canvas, scale, layer.origin);
                       return true;
                   });
}

void Client::renderRivers(SDL_Renderer* renderer, const SDL_Rect* part) const
{
    if (!riverRibbons()) {
        riverCache.release();
        return;
    }
    renderCachedLayer(renderer, riverCache, part,
                      [&](const LayerView& layer, TileCover* cover) { drawRiverBands(renderer, layer, cover); });
}

}  // namespace kelmar
