#pragma once

// The one object that owns the state of a run apart from the window and the renderer. It is
// private to the program: only the client's own sources include this header.

#include "Army.h"
#include "Battle.h"
#include "Camera.h"
#include "BridgeNames.h"
#include "Cities.h"
#include "CityAssembly.h"
#include "CityGraphics.h"
#include "CityLabels.h"
#include "Countries.h"
#include "CountryFlags.h"
#include "CountryGrid.h"
#include "FlatHashMap.h"
#include "CanvasJob.h"
#include "LayerCache.h"
#include "LayerView.h"
#include "Map.h"
#include "RiverGraphics.h"
#include "RiverNames.h"
#include "RowBands.h"
#include "Seas.h"
#include "StillPicture.h"
#include "TerrainIcons.h"
#include "Texture.h"
#include "TriangleCanvas.h"
#include "UnitIconPictures.h"
#include "UrbanAreas.h"
#include "WaterTerritories.h"
#include "Palette.h"
#include "WorldOverview.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace kelmar {

class Client {
public:
    static constexpr int sidebar = 270;
    static constexpr int topbar = 82;
    static constexpr int footer = 34;

    Client(Map source, std::vector<City> cityList);
    // With the game grid built beforehand from the same map.
    Client(Map source, std::optional<Map> grid, std::vector<City> cityList);
    // The regular game grid of a world map; none for an operational map.
    static std::optional<Map> gameGrid(const Map& map);
    Client(const Client&) = delete;
    Client& operator=(const Client&) = delete;

    const Map& gameMap() const { return regularMap ? *regularMap : map; }
    const Map* worldMap() const { return map.isWorld() ? &map : nullptr; }
    const Army* worldArmy() const { return map.isWorld() ? &army : nullptr; }
    Point gameWorld(Hex h) const { return gameMap().sourcePoint(hexToWorld(h)); }
    std::optional<Hex> gameAt(Point p) const
    {
        return gameMap().canonical(worldToHex(gameMap().gridPoint(p)));
    }
    Camera gameCamera() const { return gameCameraOf(camera); }
    // The game grid seen through a camera of the world map.
    Camera gameCameraOf(const Camera& main) const;
    // Empty, never negative, when the window is no larger than the bars around the map.
    SDL_Rect viewport() const
    {
        return {0, topbar, std::max(0, width - sidebar), std::max(0, height - topbar - footer)};
    }
    bool onMap(Point p) const
    {
        return p.x >= 0 && p.x < width - sidebar && p.y >= topbar && p.y < height - footer;
    }
    std::size_t riverSourceOf(std::size_t edge) const;

    // Navigation.
    double verticalScaleForZoom(double zoom) const;
    void zoom(double factor, Point anchor);
    void adjustProjection(Point anchor);
    void panTo(Point world);
    void centerOn(Point world, double scale);
    void fit();
    void focusGeography(Point coordinates, double scale);
    void wrapCamera();

    // Focusing (Focus.cpp).
    static std::string upper(std::string text);
    void focusOperation();
    void focusCity(const std::string& name);
    void focusCountry(const std::string& code);

    // Cities (CityLayer.cpp).
    // One visible copy of one city in the current view.
    struct CityPlacement {
        std::uint32_t index = 0;
        std::int32_t x = 0;
        std::int32_t y = 0;
        std::int32_t scale = 1;
        std::optional<LabelRect> label;
        std::int32_t symbolSize = 0;  // 0 draws a dot

        friend bool operator==(const CityPlacement&, const CityPlacement&) = default;
    };
    // Takes the listed cities (listCities) and places every city on both maps.
    void placeCities(CityAssembly listed);
    Point cityWorld(std::size_t index) const;
    int citySymbolSize() const;
    // The placements of the current view, worked out once for the view and the cities in it.
    const std::vector<CityPlacement>& cityPlacements() const;
    std::vector<CityPlacement> placeCitiesInView() const;
    // Everything the placements depend on that changes while the program runs.
    struct CityPlacementKey {
        Camera camera;
        int width = 0;
        int height = 0;
        bool visible = false;
        std::optional<std::uint32_t> selected;
        std::optional<std::uint32_t> hovered;
        std::uint32_t generation = 0;
        std::size_t count = 0;

        friend bool operator==(const CityPlacementKey&, const CityPlacementKey&) = default;
    };
    mutable std::optional<CityPlacementKey> cityPlacementKey;
    mutable std::vector<CityPlacement> cityPlacementMemo;
    // Counts the changes of the city list and its places.
    std::uint32_t cityGeneration = 0;
    void renderCities(SDL_Renderer* renderer) const;
    std::optional<std::uint32_t> cityAt(Point point) const;
    void renderOperationCities(SDL_Renderer* renderer) const;

    // Countries.
    const std::vector<std::vector<Point>>& linesOf(std::uint32_t country) const;

    // Country border (CountryLayer.cpp, CountryBorder.cpp) and lake detail (LakeLayer.cpp).
    std::optional<std::uint32_t> activeCountry() const { return selectedCountry ? selectedCountry : hoveredCountry; }
    // Strokes one border segment in the layer's coordinates; the dashes are counted from the
    // world origin of its camera.
    void countryBorder(const LayerView& view, Point a, Point b, bool casing, bool dashed, bool capStart,
                       bool capEnd) const;
    // Strokes the active country's border for the view into countryVertices; false when none shows.
    bool countryGeometry(const LayerView& view) const;
    // Fills the border of the whole view on a worker when its picture is to be drawn anew.
    void prepareBorder(SDL_Renderer* renderer) const;
    void renderCountryGeometry(SDL_Renderer* renderer, const LayerView& view) const;
    // With a part, the layer is drawn there alone, over a ground picture that keeps the rest.
    void renderCountry(SDL_Renderer* renderer, const SDL_Rect* part = nullptr) const;
    mutable std::vector<SDL_Vertex> countryVertices;
    mutable std::vector<int> countryIndices;
    mutable LayerCache countryCache{{0, 0, 0, 0}, true};
    void drawLakeDetails(SDL_Renderer* renderer, const LayerView& view, TileCover* cover = nullptr) const;
    void renderLakeDetails(SDL_Renderer* renderer, const SDL_Rect* part = nullptr) const;
    mutable LayerCache lakeCache{{0, 0, 0, 0}, true};
    // The key of every layer cache for the current window and map.
    LayerCache::Key layerKey(SDL_Renderer* renderer, std::optional<std::uint32_t> subject = std::nullopt) const
    {
        return {renderer, width, height, mapGeneration, subject};
    }
    // The view drawn straight into the window when a layer has no cache.
    LayerView straightLayerView() const { return anchoredView(camera, viewport()); }
    // Brings a cached layer up to date and shows it, or draws it straight into the window where no
    // picture can be had; draw(const LayerView&, TileCover*) draws the layer. With a part, only
    // that part is drawn and shown, and the picture is left as it was.
    template <typename Draw>
    void renderCachedLayer(SDL_Renderer* renderer, LayerCache& cache, const SDL_Rect* part, Draw&& draw) const
    {
        if (!SDL_RenderTargetSupported(renderer)) {
            draw(straightLayerView(), nullptr);
            return;
        }
        const SDL_Rect view = viewport();
        const auto drawInto = [&](const LayerView& layer, TileCover& cover) { draw(layer, &cover); };
        const LayerCache::State state = part
                                            ? cache.showPart(renderer, layerKey(renderer), camera, view, *part, drawInto)
                                            : cache.update(renderer, layerKey(renderer), camera, view, drawInto);
        switch (state) {
        case LayerCache::State::noTexture:
            draw(straightLayerView(), nullptr);
            return;
        case LayerCache::State::noTarget:
            throw std::runtime_error(SDL_GetError());
        case LayerCache::State::ready:
            break;
        }
        if (part)
            return;
        SDL_RenderSetClipRect(renderer, &view);
        cache.show(renderer);
    }

    // Input, hover and the frame.
    void event(const SDL_Event& e);
    void keyPressed(const SDL_KeyboardEvent& key);
    void buttonPressed(const SDL_MouseButtonEvent& button);
    void clickMap();
    void render(SDL_Renderer* renderer) const;
    void renderMapView(SDL_Renderer* renderer) const;
    // The layers below the marks of the game: terrain, lakes, roads, the border and the rivers;
    // with a part, there alone.
    void renderGround(SDL_Renderer* renderer, const SDL_Rect* part = nullptr) const;
    mutable StillPicture groundPicture{background};
    StillPicture::Key groundKey(SDL_Renderer* renderer) const
    {
        return {renderer, width, height, mapGeneration, camera, activeCountry(), groundMovable()};
    }
    // Whether every ground layer draws anchored and can draw a part of the view alone.
    bool groundMovable() const;
    void renderRoads(SDL_Renderer* renderer) const;
    void renderTileCursor(SDL_Renderer* renderer) const;

    // Heads-up display (Hud.cpp).
    void renderTitleBar(SDL_Renderer* r) const;
    void renderCountryTitle(SDL_Renderer* r, const Country& country) const;
    void renderSidePanel(SDL_Renderer* r) const;
    void renderUnitList(SDL_Renderer* r) const;
    void renderSelection(SDL_Renderer* r) const;
    std::string selectionState(const Unit& unit) const;
    void renderLegend(SDL_Renderer* r) const;
    void renderOverlays(SDL_Renderer* r) const;
    void renderStatusBar(SDL_Renderer* r) const;
    SDL_Rect turnButton() const;
    SDL_Rect focusButton() const;
    void renderTurnButton(SDL_Renderer* r) const;

    // Drawing helpers on the map.
    void outline(SDL_Renderer* r, Hex h, SDL_Color c, bool thick, bool gameplay) const;
    void highlight(SDL_Renderer* r, Hex canonical, SDL_Color c) const;

    // Hover (Hover.cpp) and its box (HoverBox.cpp).
    void updateHover();
    void hoverWater(Point geography);
    // Longitude in -180 .. 180 and latitude of a world point of the world map.
    Point geographyAt(Point world) const;
    std::optional<std::uint32_t> countryForField(Hex field) const;
    std::string countrySelectionLabel() const;
    std::string_view waterHoverHeading() const;
    std::vector<std::string> bridgeHoverLines() const;
    void drawBridgeInfo(SDL_Renderer* renderer) const;
    void renderHoverBox(SDL_Renderer* renderer) const;
    void renderDisputedArea(SDL_Renderer* renderer) const;
    CountryFlags flags;

    // Terrain (TerrainLayer.cpp).
    static Terrain displayedTerrain(Terrain t) { return t == Terrain::City ? Terrain::Plain : t; }
    static std::uint32_t terrainVariation(Hex h);
    bool terrainDetailsVisible() const { return camera.scale >= 14.0; }
    // Calls draw(unwrapped, stored) for every field that may be visible, once per visible copy
    // of a wrapping map.
    template <typename Draw>
    void forVisibleOn(const Map& grid, const Camera& projection, Draw&& draw) const
    {
        forVisibleIn(grid, projection, viewport(), draw);
    }
    // The same for the fields that may show in area (screen pixels of projection).
    template <typename Draw>
    static void forVisibleIn(const Map& grid, const Camera& projection, const SDL_Rect& area, Draw&& draw);
    // Calls visit(unwrapped, stored) for every field of the grid near the world box lo .. hi.
    template <typename Visit>
    static void forHexesNear(const Map& grid, Point lo, Point hi, Visit&& visit);
    template <typename Draw>
    void forVisibleGame(Draw&& draw) const
    {
        forVisibleOn(gameMap(), gameCamera(), draw);
    }
    // The pieces of one game field cut along the hexes of the world map, in world coordinates of
    // the world map, which every camera projects alike.
    struct FieldPieces {
        // The outlines one after the other; each piece ends at its end and has its terrain.
        std::vector<Point> points;
        std::vector<std::pair<std::uint32_t, Terrain>> pieces;
    };
    const FieldPieces& fieldPieces(Hex visible) const;
    // main is the camera of the world map that the pieces are projected with.
    template <typename Draw>
    void sourceFieldPieces(Hex visible, const Camera& main, Draw&& draw) const;
    void drawTerrain(SDL_Renderer* renderer, const LayerView& view) const;
    void renderTerrain(SDL_Renderer* renderer, const SDL_Rect* part = nullptr) const;

    // World raster and minimap (OverviewLayer.cpp).
    WorldOverview miniGeometry() const;
    void renderOverview(SDL_Renderer* renderer, bool includeRivers) const;
    // The raster without rivers of one area of the view, drawn afresh: the terrain picture keeps
    // what a pan leaves in view itself. A mesh that copies opaque texels is copied into the
    // raster before it is shown where that gives the renderer's pixels; false when the mesh is
    // still to be drawn. With rivers, the area gets those the raster carries below the ribbon zoom.
    bool renderOverviewArea(SDL_Renderer* renderer, const SDL_Rect& area, const TerrainIcons* mesh,
                            bool rivers = false) const;
    // Makes the raster's texture for a view of w x h; false when it had to be made anew.
    bool fitOverviewTexture(SDL_Renderer* renderer, int w, int h) const;
    void renderMini(SDL_Renderer* renderer) const;
    const WorldRivers& worldRivers() const;

    // Units and the operation (UnitLayer.cpp).
    bool unitsVisible() const { return camera.scale >= 14.0; }
    void selectUnit(int id, bool focus);
    void nextUnit();
    void moveTo(Hex target);
    void attackUnit(int defender);
    void renewMovement();
    // Keeps the operation as loaded, for restartBattle to put back without reading a file.
    void keepOperationStart();
    void restartBattle();
    bool movementPreviewVisible() const;
    static SDL_Rect unitBounds(Point centre, int size);
    // Calls back with the screen point of every copy of a game cell within 38 pixels of the view.
    template <typename Callback>
    void cellCopies(Hex position, Callback&& callback) const;
    template <typename Callback>
    void unitCopies(const Unit& unit, Callback&& callback) const
    {
        cellCopies(unit.position, callback);
    }
    std::optional<int> unitAt(Point p) const;
    void renderUnits(SDL_Renderer* renderer) const;
    mutable UnitIconPictures unitIcons;
    void renderObjectives(SDL_Renderer* renderer) const;
    // The canonical game cell under the mouse, when the mouse is on the map view.
    std::optional<Hex> gameCellUnderMouse() const;
    void fillReachable(SDL_Renderer* renderer) const;
    void renderPathPreview(SDL_Renderer* renderer) const;

    // Bridge building (BridgeMode.cpp).
    std::optional<RiverGraphics::Choice> bridgeCandidate() const;
    void buildBridge();
    void renderBridgePreview(SDL_Renderer* renderer) const;
    std::optional<Point> bridgeWaypoint(Hex a, Hex b, Point pa, Point pb) const;

    // Rivers (RiverLayer.cpp).
    const RiverGraphics& riverGraphics() const;
    // The rivers around the mouse, far enough for every hit there: the paths near the mouse are
    // those of the whole view's graph, so its hits are that graph's.
    const RiverGraphics& riverGraphicsAtMouse() const;
    // The rivers near the view's area, in its coordinates.
    std::unique_ptr<RiverGraphics> riverGraphicsFor(const LayerView& view) const;
    // The rivers of the view's area, built for it alone. A cover means the picture of a cache.
    void drawRiverBands(SDL_Renderer* renderer, const LayerView& view, TileCover* cover = nullptr) const;
    void renderRivers(SDL_Renderer* renderer, const SDL_Rect* part = nullptr) const;
    // Whether rivers are drawn as banked ribbons, not by the world raster.
    bool riverRibbons() const;
    // Fills the river bands of the whole view on a worker when the river picture is to be drawn
    // anew, while the layers below it are drawn; the river layer takes them.
    void prepareRivers(SDL_Renderer* renderer) const;
    // What a river graph was made for; the mouse only for the graph around it.
    struct RiverGraphKey {
        Camera camera;
        Point mouse;
        int width = 0;
        int height = 0;
        std::uint32_t generation = 0;

        friend bool operator==(const RiverGraphKey&, const RiverGraphKey&) = default;
    };
    // Caches: the graphs of the view and of the mouse's surroundings and the picture.
    mutable std::unique_ptr<RiverGraphics> visibleRivers;
    mutable RiverGraphKey visibleRiversKey;
    mutable std::unique_ptr<RiverGraphics> mouseRivers;
    mutable RiverGraphKey mouseRiversKey;
    mutable std::optional<RiverRows> riverRows;
    mutable std::uint32_t riverRowsGeneration = 0;
    mutable LayerCache riverCache{{0, 0, 0, 0}, true};
    // Fills the river bands and the border into their cache pictures.
    mutable TriangleCanvas layerCanvas;
    mutable CanvasJob riverJob;
    mutable CanvasJob borderJob;
    // The tile grid a cached layer's picture is drawn whole on, for the view its update draws with.
    SDL_Point wholeTileCorner(const LayerView& view) const
    {
        return TileCover(width, height, view.origin.x, view.origin.y).gridCorner();
    }

    Map map;
    Camera camera;
    std::optional<Map> regularMap;
    Army army;
    std::optional<Battle> battle;
    // The operation at start-up; bridges are the only change to the maps after it.
    struct OperationStart {
        Army army;
        Battle battle;
        std::vector<bool> mapBridges;
        std::vector<bool> gridBridges;
    };
    std::optional<OperationStart> operationStart;
    bool showLog = false;
    std::optional<int> selectedUnit;
    MovementRange range;
    std::string movementMessage;
    mutable TexturePtr miniTexture;
    std::vector<City> cities;
    UrbanAreas urbanAreas;
    std::vector<std::uint32_t> urbanCityIndices;
    std::vector<std::optional<Hex>> cityAnchors;
    std::vector<Point> cityCenters;
    std::vector<std::optional<Point>> cityShore;
    FlatHashMap<std::uint32_t> cityFields;
    CityGraphics cityGraphics;
    Countries countries;
    WaterTerritories waterTerritories;
    CountryGrid countryGrid;
    Seas seas;
    Seas lakes;
    RiverNames riverNames;
    BridgeNames bridgeNames;
    std::optional<std::uint32_t> hoveredBridge;
    std::optional<std::string> hoveredRiver;
    bool hoveredInlandWater = false;
    bool hoveredNationalWater = false;
    std::optional<std::string> hoveredLake;
    std::optional<std::string> hoveredSea;
    std::optional<std::uint32_t> hoveredCountry;
    std::optional<std::uint32_t> selectedCountry;
    mutable std::unordered_map<std::uint32_t, std::vector<std::vector<Point>>> countryLines;
    mutable std::uint32_t countryLinesGeneration = 0;
    bool benchmarkTimings = false;
    mutable double borderMilliseconds = 0.0;
    mutable std::size_t borderDrawCalls = 0;
    bool citiesVisible = true;
    bool legendVisible = false;
    std::optional<std::uint32_t> hoveredCity;
    std::optional<std::uint32_t> selectedCity;
    int width = 1280;
    int height = 850;
    Point mouse;
    std::optional<Hex> hovered;
    std::optional<Hex> selected;
    bool running = true;
    bool dragging = false;
    bool bridgeMode = false;
    std::uint32_t mapGeneration = 0;
    TerrainArt terrainArt;
    mutable LayerCache terrainCache{background, false};
    // The pieces of the game fields drawn lately, by unwrapped field.
    mutable std::unordered_map<std::uint64_t, FieldPieces> fieldPieceCache;
    mutable std::uint32_t fieldPieceGeneration = 0;
    mutable TexturePtr overviewTexture;
    mutable std::vector<std::uint32_t> overviewPixels;
    mutable Camera overviewCamera;
    mutable int overviewWidth = 0;
    mutable int overviewHeight = 0;
    mutable std::uint32_t overviewGeneration = 0;
    mutable bool overviewRivers = true;
    // Whether the texture shows the kept raster (and not pieces of areas).
    mutable bool overviewShown = false;
    // The last raster with its rivers, shifted along with the plain one on whole-pixel pans.
    mutable std::vector<std::uint32_t> overviewRiverPixels;
    // Threads the world raster is drawn on; the pixels do not depend on it.
    unsigned rasterThreads = usableProcessors();
    // Whether textured fields may be copied into the raster instead of drawn by the renderer,
    // where the renderer is SDL's software one, whose pixels the copy gives.
    bool copyFieldsIntoRaster = true;
    // The buffer the next raster is drawn into, swapped with the one shown.
    mutable std::vector<std::uint32_t> overviewSpare;
    // The memory of the last frame's field mesh and of its vertices as copied, kept for the next.
    mutable TerrainIcons terrainMeshMemory{nullptr};
    mutable std::vector<SDL_Vertex> overviewVertices;
    mutable std::optional<WorldRivers> worldRiverIndex;
};

template <typename Callback>
void Client::cellCopies(Hex position, Callback&& callback) const
{
    const Point p = gameWorld(position);
    const double sx = camera.scale * camera.horizontalScale;
    int first = 0;
    int last = 0;
    const double period = map.period();
    if (map.wraps()) {
        const double margin = 38.0 / sx;
        const double left = -camera.x / sx;
        const double right = ((width - sidebar) - camera.x) / sx;
        first = static_cast<int>(std::ceil((left - p.x - margin) / period));
        last = static_cast<int>(std::floor((right - p.x + margin) / period));
    }
    for (int k = first; k <= last; ++k) {
        const Point screen{(p.x + k * period) * sx + camera.x, p.y * camera.scale * camera.verticalScale + camera.y};
        if (screen.x >= -38 && screen.x <= width - 232 && screen.y >= 44 && screen.y <= height + 4)
            callback(screen);
    }
}

template <typename Visit>
void Client::forHexesNear(const Map& grid, Point lo, Point hi, Visit&& visit)
{
    const int firstRow = std::max(0, static_cast<int>(std::floor((lo.y - 1.0) / 1.5)));
    const int lastRow = std::min(grid.height() - 1, static_cast<int>(std::ceil((hi.y + 1.0) / 1.5)));
    for (int r = firstRow; r <= lastRow; ++r) {
        int left = static_cast<int>(std::floor(lo.x / sqrt3 - r * 0.5)) - 1;
        int right = static_cast<int>(std::ceil(hi.x / sqrt3 - r * 0.5)) + 1;
        if (!grid.wraps()) {
            const int d = grid.offsetRows() ? r / 2 : 0;
            left = std::max(left, -d);
            right = std::min(right, grid.width() - d - 1);
        }
        for (int q = left; q <= right; ++q)
            if (const std::optional<Hex> c = grid.canonical({q, r}))
                visit(Hex{q, r}, *c);
    }
}

template <typename Draw>
void Client::forVisibleIn(const Map& grid, const Camera& projection, const SDL_Rect& view, Draw&& draw)
{
    const Point lo = projection.toWorld({static_cast<double>(view.x), static_cast<double>(view.y)});
    const Point hi = projection.toWorld({static_cast<double>(view.x + view.w), static_cast<double>(view.y + view.h)});
    forHexesNear(grid, lo, hi, draw);
}

}  // namespace kelmar
