#include "CityFootprint.h"
#include "Client.h"
#include "Palette.h"
#include "Primitives.h"
#include "TerrainDisplay.h"

#include <stdexcept>

namespace kelmar {

namespace {

std::array<Point, 6> screenCorners(const Camera& projection, Hex h)
{
    std::array<Point, 6> result = corners(h);
    for (Point& p : result)
        p = projection.toScreen(p);
    return result;
}

void drawFlatFields(SDL_Renderer* renderer, const std::vector<SDL_Vertex>& vertices, const std::vector<int>& indices)
{
    if (vertices.empty())
        return;
    if (SDL_RenderGeometry(renderer, nullptr, vertices.data(), static_cast<int>(vertices.size()), indices.data(),
                           static_cast<int>(indices.size())) != 0)
        throw std::runtime_error(SDL_GetError());
}

}  // namespace

std::uint32_t Client::terrainVariation(Hex h)
{
    std::uint32_t v = (static_cast<std::uint32_t>(h.q) * 0x9E3779B9u) ^ (static_cast<std::uint32_t>(h.r) * 0x85EBCA6Bu);
    v ^= v >> 16;
    v *= 0x7FEB352Du;
    v ^= v >> 15;
    return v;
}

const Client::FieldPieces& Client::fieldPieces(Hex visible) const
{
    // Enough for the fields of several views at the detail zoom, and no more.
    constexpr std::size_t keptFields = 1 << 15;
    if (fieldPieceGeneration != mapGeneration || fieldPieceCache.size() >= keptFields) {
        fieldPieceCache.clear();
        fieldPieceGeneration = mapGeneration;
    }
    const std::uint64_t key =
        (std::uint64_t{static_cast<std::uint32_t>(visible.q)} << 32) | static_cast<std::uint32_t>(visible.r);
    const auto [found, added] = fieldPieceCache.try_emplace(key);
    FieldPieces& result = found->second;
    if (!added)
        return result;
    // The game field's outline on the world map; cameras of both scale their axes alike.
    std::vector<Point> mask;
    for (const Point& corner : corners(visible))
        mask.push_back(gameMap().sourcePoint(corner));
    Point lo = gameWorld(visible);
    Point hi = lo;
    for (const Point& p : mask) {
        lo = {std::min(lo.x, p.x), std::min(lo.y, p.y)};
        hi = {std::max(hi.x, p.x), std::max(hi.y, p.y)};
    }
    forHexesNear(map, lo, hi, [&](Hex unwrapped, Hex stored) {
        const std::array<Point, 6> shape = corners(unwrapped);
        const std::vector<Point> clipped = clipCityPolygon({shape.begin(), shape.end()}, mask);
        if (clipped.size() < 3)
            return;
        result.points.insert(result.points.end(), clipped.begin(), clipped.end());
        result.pieces.emplace_back(static_cast<std::uint32_t>(result.points.size()), map.at(stored).terrain);
    });
    return result;
}

// Cuts a game field along the hexes of the finer world map below it, so that coasts follow
// the world map.
template <typename Draw>
void Client::sourceFieldPieces(Hex visible, const Camera& main, Draw&& draw) const
{
    const std::array<Point, 6> frame = screenCorners(gameCameraOf(main), visible);
    const FieldPieces& field = fieldPieces(visible);
    std::vector<Point> piece;
    std::uint32_t begin = 0;
    for (const auto& [end, terrain] : field.pieces) {
        piece.clear();
        for (std::uint32_t i = begin; i < end; ++i)
            piece.push_back(main.toScreen(field.points[i]));
        draw(frame, piece, terrain);
        begin = end;
    }
}

void Client::drawTerrain(SDL_Renderer* renderer, const LayerView& view) const
{
    const Camera& camera = view.camera;
    const SDL_Rect area = view.localArea();
    if (map.isWorld()) {
        if (!terrainDetailsVisible()) {
            renderOverview(renderer, false);
            return;
        }
        TerrainIcons icons(terrainArt.get(), terrainArt.opaque(), view.origin);
        icons.reuseMemoryOf(std::move(terrainMeshMemory));
        const Map& grid = gameMap();
        forVisibleIn(grid, gameCameraOf(camera), area, [&](Hex visible, Hex stored) {
            const std::uint32_t variation = terrainVariation(stored);
            const Terrain land = fieldLandTerrain(grid, stored);
            const bool urban = grid.at(stored).terrain == Terrain::City;
            sourceFieldPieces(visible, camera, [&](const std::array<Point, 6>& frame, const std::vector<Point>& piece,
                                           Terrain pieceTerrain) {
                icons.addTerrainArea(urban ? land : fieldPieceTerrain(pieceTerrain, land), frame, piece, variation);
            });
        });
        if (!renderOverviewArea(renderer, view.area, &icons))
            icons.draw(renderer);
        terrainMeshMemory = std::move(icons);
        return;
    }

    std::vector<SDL_Vertex> flat;
    std::vector<int> indices;
    forVisibleIn(map, camera, area, [&](Hex visible, Hex stored) {
        const SDL_Color c = color(map.at(stored).terrain);
        const int base = static_cast<int>(flat.size());
        flat.push_back({view.origin.place(camera.toScreen(hexToWorld(visible))), c, {0, 0}});
        for (const Point& p : screenCorners(camera, visible))
            flat.push_back({view.origin.place(p), c, {0, 0}});
        for (int i = 0; i < 6; ++i)
            indices.insert(indices.end(), {base, base + 1 + i, base + 1 + (i + 1) % 6});
    });
    drawFlatFields(renderer, flat, indices);
    if (!terrainDetailsVisible())
        return;

    TerrainIcons tiles(terrainArt.get(), terrainArt.opaque(), view.origin);
    forVisibleIn(map, camera, area, [&](Hex visible, Hex stored) {
        const Terrain t = map.at(stored).terrain;
        if (t != Terrain::City)
            tiles.addTile(t, screenCorners(camera, visible), terrainVariation(stored));
    });
    tiles.draw(renderer);

    // Soft seams between neighbouring fields of the same terrain; direction i lies across edge i.
    static constexpr Hex across[6] = {{1, -1}, {1, 0}, {0, 1}, {-1, 1}, {-1, 0}, {0, -1}};
    TerrainIcons seams(terrainArt.get(), false, view.origin);
    forVisibleIn(map, camera, area, [&](Hex visible, Hex stored) {
        const Terrain t = map.at(stored).terrain;
        if (t == Terrain::City)
            return;
        std::optional<Hex> recorded[6];
        for (int i = 0; i < 6; ++i) {
            const std::optional<Hex> n = map.canonical({visible.q + across[i].q, visible.r + across[i].r});
            if (n && map.at(*n).terrain == t)
                recorded[i] = n;
        }
        const std::array<Point, 6> receiving = screenCorners(camera, visible);
        for (int i = 0; i < 6; ++i) {
            if (!recorded[i])
                continue;
            const Hex donor{visible.q + across[i].q, visible.r + across[i].r};
            seams.addTransition(t, receiving, screenCorners(camera, donor), i, terrainVariation(*recorded[i]),
                                i >= 1 && recorded[i - 1].has_value(), i == 5 && recorded[0].has_value());
        }
    });
    seams.draw(renderer);
}

void Client::renderTerrain(SDL_Renderer* renderer, const SDL_Rect* part) const
{
    // Below the detail zoom a world map is its raster alone, which keeps its own pixels; the
    // picture and the field pieces give their memory back meanwhile.
    if (map.isWorld() && !terrainDetailsVisible()) {
        terrainCache.release();
        fieldPieceCache = {};
        terrainMeshMemory = TerrainIcons(nullptr);
        overviewVertices = {};
        if (part)
            renderOverviewArea(renderer, *part, nullptr, camera.scale < 2.0);
        else
            renderOverview(renderer, camera.scale < 2.0);
        return;
    }
    renderCachedLayer(renderer, terrainCache, part,
                      [&](const LayerView& layer, TileCover*) { drawTerrain(renderer, layer); });
}

}  // namespace kelmar
