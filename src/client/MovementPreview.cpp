#include "Client.h"
#include "Palette.h"
#include "Primitives.h"
#include "RiverGeometry.h"

#include <cmath>
#include <map>
#include <stdexcept>

namespace kelmar {

namespace {

constexpr SDL_Color rangeFill{24, 238, 142, 38};
constexpr Uint8 hoveredAlpha = 74;
constexpr SDL_Color rangeEdge{112, 225, 170, 110};
constexpr SDL_Color pathYellow{255, 194, 48, 255};
constexpr SDL_Color darkOutline{12, 20, 27, 255};

SDL_Vertex vertex(Point p, SDL_Color c)
{
    return {{static_cast<float>(p.x), static_cast<float>(p.y)}, c, {0.0f, 0.0f}};
}

void drawTriangles(SDL_Renderer* renderer, const std::vector<SDL_Vertex>& vertices, const std::vector<int>& indices)
{
    if (SDL_RenderGeometry(renderer, nullptr, vertices.data(), static_cast<int>(vertices.size()), indices.data(),
                           static_cast<int>(indices.size())) != 0)
        throw std::runtime_error(SDL_GetError());
}

// A quad of the given width centred on the segment from a to b.
void band(SDL_Renderer* renderer, Point a, Point b, double width, SDL_Color c)
{
    const double length = std::max(std::hypot(b.x - a.x, b.y - a.y), 0.001);
    const Point n{-(b.y - a.y) / length * width * 0.5, (b.x - a.x) / length * width * 0.5};
    drawTriangles(renderer,
                  {vertex({a.x + n.x, a.y + n.y}, c), vertex({b.x + n.x, b.y + n.y}, c),
                   vertex({b.x - n.x, b.y - n.y}, c), vertex({a.x - n.x, a.y - n.y}, c)},
                  {0, 1, 2, 0, 2, 3});
}

void dot(SDL_Renderer* renderer, Point p)
{
    const int x = static_cast<int>(p.x);
    const int y = static_cast<int>(p.y);
    for (int dy = -2; dy <= 2; ++dy)
        for (int dx = -2; dx <= 2; ++dx)
            if (dx * dx + dy * dy <= 4)
                rect(renderer, {x + dx, y + dy, 1, 1}, pathYellow);
}

}  // namespace

std::optional<Hex> Client::gameCellUnderMouse() const
{
    if (!onMap(mouse))
        return std::nullopt;
    return gameMap().canonical(worldToHex(gameCamera().toWorld(mouse)));
}

void Client::fillReachable(SDL_Renderer* renderer) const
{
    const Map& grid = gameMap();
    const Camera projection = gameCamera();
    const std::optional<Hex> hoveredCell = gameCellUnderMouse();
    const double period = grid.width() * sqrt3;
    const double left = projection.toWorld({0.0, 0.0}).x;
    const double right = projection.toWorld({static_cast<double>(width - sidebar), 0.0}).x;
    std::vector<SDL_Vertex> vertices;
    std::vector<int> indices;
    // Sides shared by two range cells are drawn once.
    std::map<std::pair<std::uint64_t, std::uint64_t>, std::pair<Point, Point>> sides;
    for (const auto& [cell, node] : range) {
        if (node.cost <= 0)
            continue;
        const Point c = hexToWorld(cell);
        int first = 0;
        int last = 0;
        if (grid.wraps()) {
            first = static_cast<int>(std::ceil((left - c.x - 1.0) / period));
            last = static_cast<int>(std::floor((right - c.x + 1.0) / period));
        }
        SDL_Color fill = rangeFill;
        if (hoveredCell == cell)
            fill.a = hoveredAlpha;
        for (int k = first; k <= last; ++k) {
            const Hex copy{cell.q + k * grid.width(), cell.r};
            const int base = static_cast<int>(vertices.size());
            vertices.push_back(vertex(projection.toScreen(hexToWorld(copy)), fill));
            const auto world = corners(copy);
            for (const Point& corner : world)
                vertices.push_back(vertex(projection.toScreen(corner), fill));
            for (int j = 0; j < 6; ++j) {
                indices.insert(indices.end(), {base, base + 1 + j, base + 1 + (j + 1) % 6});
                const std::uint64_t ka = riverVertexKey(world[j]);
                const std::uint64_t kb = riverVertexKey(world[(j + 1) % 6]);
                sides.try_emplace({std::min(ka, kb), std::max(ka, kb)},
                                  projection.toScreen(world[j]), projection.toScreen(world[(j + 1) % 6]));
            }
        }
    }
    if (vertices.empty())
        return;
    SDL_BlendMode saved;
    SDL_GetRenderDrawBlendMode(renderer, &saved);
    SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
    drawTriangles(renderer, vertices, indices);
    for (const auto& [key, side] : sides)
        line(renderer, side.first, side.second, rangeEdge);
    SDL_SetRenderDrawBlendMode(renderer, saved);
}

void Client::renderPathPreview(SDL_Renderer* renderer) const
{
    const std::optional<Hex> target = gameCellUnderMouse();
    const Unit* unit = selectedUnit ? army.find(*selectedUnit) : nullptr;
    if (!target || !unit)
        return;
    if (const auto entry = range.find(*target); entry != range.end() && entry->second.cost > 0)
        highlight(renderer, *target, gold);
    const std::vector<Hex> path = movementPath(range, unit->position, *target);
    if (path.empty())
        return;

    const Map& grid = gameMap();
    const Camera projection = gameCamera();
    const double period = grid.width() * sqrt3;
    // Each point continues the previous one across the seam.
    std::vector<Hex> cells;
    std::vector<Point> world;
    for (Hex h : path) {
        if (!cells.empty() && cells.back() == h)
            continue;
        Point p = hexToWorld(h);
        if (grid.wraps() && !world.empty())
            p.x += std::round((world.back().x - p.x) / period) * period;
        cells.push_back(h);
        world.push_back(p);
    }
    const double centre = projection.toWorld({(width - sidebar) / 2.0, 0.0}).x;
    std::vector<Point> screen;
    for (Point p : world) {
        if (grid.wraps())
            p.x += std::round((centre - p.x) / period) * period;
        screen.push_back(projection.toScreen(p));
    }
    std::vector<Point> polyline{screen.front()};
    for (std::size_t i = 1; i < screen.size(); ++i) {
        if (const std::optional<Point> waypoint = bridgeWaypoint(cells[i - 1], cells[i], screen[i - 1], screen[i]))
            polyline.push_back(*waypoint);
        polyline.push_back(screen[i]);
    }
    if (polyline.size() < 2)
        return;

    const Point e = polyline.back();
    const Point before = polyline[polyline.size() - 2];
    double length = std::hypot(e.x - before.x, e.y - before.y);
    if (length <= 1.0)
        length = 1.0;
    const Point d{(e.x - before.x) / length, (e.y - before.y) / length};
    const Point b{e.x - 14.0 * d.x, e.y - 14.0 * d.y};
    for (std::size_t i = 1; i < polyline.size(); ++i) {
        const Point end = i + 1 == polyline.size() ? b : polyline[i];
        band(renderer, polyline[i - 1], end, 8.0, darkOutline);
        band(renderer, polyline[i - 1], end, 5.0, pathYellow);
    }
    for (std::size_t i = 1; i + 1 < polyline.size(); ++i)
        dot(renderer, polyline[i]);
    const Point n{-d.y, d.x};
    const auto head = [&](Point shift, SDL_Color c) {
        drawTriangles(renderer,
                      {vertex({e.x + shift.x, e.y + shift.y}, c),
                       vertex({b.x + 7 * n.x + shift.x, b.y + 7 * n.y + shift.y}, c),
                       vertex({b.x - 7 * n.x + shift.x, b.y - 7 * n.y + shift.y}, c)},
                      {0, 1, 2});
    };
    head({0.0, 0.0}, darkOutline);
    head({-1.2 * d.x, -1.2 * d.y}, pathYellow);
}

}  // namespace kelmar
