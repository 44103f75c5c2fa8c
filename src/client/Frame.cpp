#include "Client.h"
#include "Palette.h"
#include "Primitives.h"

namespace kelmar {

namespace {

constexpr SDL_Color road{218, 199, 150, 255};
constexpr SDL_Color cursor{159, 222, 235, 255};

}  // namespace

void Client::renderRoads(SDL_Renderer* renderer) const
{
    forVisibleOn(map, camera, [&](Hex visible, Hex stored) {
        const Tile tile = map.at(stored);
        if (!tile.road)
            return;
        const Point centre = camera.toScreen(hexToWorld(visible));
        for (Hex n : neighbors(visible)) {
            const std::optional<Hex> neighbour = map.canonical(n);
            if (neighbour && map.at(*neighbour).road)
                line(renderer, centre, camera.toScreen(hexToWorld(n)), road);
        }
        if (tile.bridge)
            rect(renderer, {static_cast<int>(centre.x) - 4, static_cast<int>(centre.y) - 3, 8, 6}, gold);
    });
}

void Client::renderTileCursor(SDL_Renderer* renderer) const
{
    if (!onMap(mouse))
        return;
    const Camera game = gameCamera();
    const Hex h = worldToHex(game.toWorld(mouse));
    if (!gameMap().canonical(h))
        return;
    if (camera.scale >= 4.0) {
        outline(renderer, h, cursor, false, true);
        return;
    }
    const Point p = game.toScreen(hexToWorld(h));
    line(renderer, {p.x - 2, p.y}, {p.x + 2, p.y}, cursor);
    line(renderer, {p.x, p.y - 2}, {p.x, p.y + 2}, cursor);
}

void Client::render(SDL_Renderer* renderer) const
{
    // A window no larger than the bars has no map view, and its layers no size to be drawn at.
    // The bars and the side panel cover the rest of the window, and the ground fills the map view,
    // so that nothing is cleared first.
    const SDL_Rect view = viewport();
    SDL_SetRenderDrawColor(renderer, background.r, background.g, background.b, background.a);
    if (!SDL_RectEmpty(&view))
        renderMapView(renderer);
    renderTitleBar(renderer);
    renderSidePanel(renderer);
    renderOverlays(renderer);
    renderStatusBar(renderer);
    // Last, since in a short window it reaches into the status bar.
    renderTurnButton(renderer);
}

bool Client::groundMovable() const
{
    // Roads are drawn with the camera as it is.
    return !map.hasRoads();
}

void Client::renderGround(SDL_Renderer* renderer, const SDL_Rect* part) const
{
    // The border and the river bands are filled beside the layers below them; the workers must be
    // done before the frame goes on, even when a layer fails.
    if (!part) {
        prepareBorder(renderer);
        prepareRivers(renderer);
    }
    const struct Settle {
        ~Settle()
        {
            borderJob.settle();
            riverJob.settle();
        }
        CanvasJob& borderJob;
        CanvasJob& riverJob;
    } settle{borderJob, riverJob};
    renderTerrain(renderer, part);
    renderLakeDetails(renderer, part);
    if (map.hasRoads())
        renderRoads(renderer);
    const Uint64 borderStart = SDL_GetPerformanceCounter();
    renderCountry(renderer, part);
    if (benchmarkTimings)
        borderMilliseconds += static_cast<double>(SDL_GetPerformanceCounter() - borderStart) * 1000.0 /
                              static_cast<double>(SDL_GetPerformanceFrequency());
    renderRivers(renderer, part);
}

void Client::renderMapView(SDL_Renderer* renderer) const
{
    const SDL_Rect view = viewport();
    SDL_RenderSetClipRect(renderer, &view);
    // A frame that copies the ground draws no border.
    borderDrawCalls = 0;
    if (benchmarkTimings)
        borderMilliseconds = 0.0;
    groundPicture.render(renderer, groundKey(renderer), view, [&] { renderGround(renderer); },
                         [&](const SDL_Rect& strip) { renderGround(renderer, &strip); });
    const bool preview = movementPreviewVisible();
    if (preview)
        fillReachable(renderer);
    renderTileCursor(renderer);
    renderOperationCities(renderer);
    renderCities(renderer);
    renderObjectives(renderer);
    renderUnits(renderer);
    renderBridgePreview(renderer);
    if (preview && onMap(mouse))
        renderPathPreview(renderer);
    SDL_RenderSetClipRect(renderer, nullptr);
}

}  // namespace kelmar
