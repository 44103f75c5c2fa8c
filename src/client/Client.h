#pragma once

// The one object that owns the state of a run apart from the window and the renderer. It is
// private to the program: only the client's own sources include this header.

#include "Army.h"
#include "Battle.h"
#include "Camera.h"
#include "Cities.h"
#include "FlatHashMap.h"
#include "Map.h"
#include "RiverGraphics.h"

#include <SDL.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace kelmar {

class RiverGraphics;

struct TextureDeleter {
    void operator()(SDL_Texture* texture) const { SDL_DestroyTexture(texture); }
};
using TexturePtr = std::unique_ptr<SDL_Texture, TextureDeleter>;

class Client {
public:
    static constexpr int sidebar = 270;
    static constexpr int topbar = 82;
    static constexpr int footer = 34;

    Client(Map source, std::vector<City> cityList);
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
    Camera gameCamera() const;
    SDL_Rect viewport() const { return {0, topbar, width - sidebar, height - topbar - footer}; }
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

    // Input, hover and the frame.
    void event(const SDL_Event& e);
    void updateHover();
    void render(SDL_Renderer* renderer) const;

    // Drawing helpers on the map.
    void outline(SDL_Renderer* r, Hex h, SDL_Color c, bool thick, bool gameplay) const;
    void highlight(SDL_Renderer* r, Hex canonical, SDL_Color c) const;

    // Rivers (RiverLayer.cpp).
    const RiverGraphics& riverGraphics() const;
    void drawRiverBands(SDL_Renderer* renderer) const;
    void renderRivers(SDL_Renderer* renderer) const;
    // Caches: the graph and the picture of the view they were made for.
    mutable std::unique_ptr<RiverGraphics> visibleRivers;
    mutable Camera riverGeometryCamera;
    mutable int riverGeometryWidth = 0;
    mutable int riverGeometryHeight = 0;
    mutable std::uint32_t riverGeometryGeneration = 0;
    mutable std::optional<RiverRows> riverRows;
    mutable std::uint32_t riverRowsGeneration = 0;
    mutable TexturePtr riverTexture;
    mutable Camera riverCamera;
    mutable int riverWidth = 0;
    mutable int riverHeight = 0;
    mutable std::uint32_t riverGeneration = 0;

    Map map;
    Camera camera;
    std::optional<Map> regularMap;
    Army army;
    std::optional<Battle> battle;
    std::filesystem::path dataDirectory;
    bool showLog = false;
    std::optional<int> selectedUnit;
    MovementRange range;
    std::string movementMessage;
    TexturePtr miniTexture;
    std::vector<City> cities;
    std::vector<std::optional<Hex>> cityAnchors;
    std::vector<Point> cityCenters;
    std::vector<std::optional<Point>> cityShore;
    FlatHashMap<std::uint32_t> cityFields;
    std::optional<std::uint32_t> hoveredBridge;
    std::optional<std::string> hoveredRiver;
    bool hoveredInlandWater = false;
    bool hoveredNationalWater = false;
    std::optional<std::string> hoveredLake;
    std::optional<std::string> hoveredSea;
    std::optional<std::uint32_t> hoveredCountry;
    std::optional<std::uint32_t> selectedCountry;
    bool benchmarkTimings = false;
    double borderMilliseconds = 0.0;
    std::size_t borderDrawCalls = 0;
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
};

}  // namespace kelmar
