#include "RiverGraphics.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace kelmar {

namespace {

constexpr SDL_Color bankColor{37, 78, 70, 255};
constexpr SDL_Color waterColor{47, 133, 169, 255};
constexpr SDL_Color lightColor{102, 187, 211, 255};
constexpr SDL_Color shadowColor{33, 58, 58, 255};
constexpr SDL_Color postColor{157, 167, 156, 255};
constexpr SDL_Color deckColor{184, 175, 147, 255};
constexpr SDL_Color centreLineColor{236, 220, 166, 255};
constexpr SDL_Color railColor{226, 225, 203, 255};

double bankWidth(double water)
{
    return water + std::max(0.35 * water, 1.2);
}

}  // namespace

void ribbon(RiverGraphics::Mesh& bank, RiverGraphics::Mesh& water, RiverGraphics::Mesh& light,
            const std::vector<Point>& points, const std::vector<double>& widths)
{
    std::vector<double> outer(widths.size());
    std::vector<double> inner(widths.size());
    for (std::size_t i = 0; i < widths.size(); ++i) {
        outer[i] = bankWidth(widths[i]);
        inner[i] = 0.65 * widths[i];
    }
    bank.strip(points, outer, bankColor, 0.0);
    water.strip(points, widths, waterColor, 0.0);
    light.strip(points, inner, lightColor, 0.08);
}

void RiverGraphics::addBridge(Mesh& mesh, const BridgeFrame& frame)
{
    const Point t = frame.tangent;
    const double length = std::hypot(t.x, t.y);
    // The bridge's long axis runs across the river.
    const Point along{-t.y / length, t.x / length};
    const Point across{t.x / length, t.y / length};
    const auto at = [&](double x, double y, double shift) {
        return Point{frame.center.x + along.x * x + across.x * y + shift,
                     frame.center.y + along.y * x + across.y * y + shift};
    };
    const double l = frame.halfLength;
    const double w = frame.halfWidth;
    const std::array<double, 2> lineWidths{1.0, 1.0};
    mesh.polygon(std::array{at(-l - 2, -w - 1, 1.5), at(l + 2, -w - 1, 1.5), at(l + 2, w + 1, 1.5),
                            at(-l - 2, w + 1, 1.5)},
                 shadowColor);
    for (double sign : {-1.0, 1.0}) {
        const double x = sign * l;
        mesh.polygon(std::array{at(x - 1.8, -w - 2, 0), at(x + 1.8, -w - 2, 0), at(x + 1.8, w + 2, 0),
                                at(x - 1.8, w + 2, 0)},
                     postColor);
    }
    mesh.polygon(std::array{at(-l, -w, 0), at(l, -w, 0), at(l, w, 0), at(-l, w, 0)}, deckColor);
    mesh.strip(std::array{at(-l, 0, 0), at(l, 0, 0)}, lineWidths, centreLineColor, 0.0);
    for (double sign : {-1.0, 1.0})
        mesh.strip(std::array{at(-l, sign * w, 0), at(l, sign * w, 0)}, lineWidths, railColor, 0.0);
}

std::array<RiverGraphics::Mesh, 4> RiverGraphics::meshes(double scale, PixelOrigin origin) const
{
    const Scene& scene = geometry();
    std::array<Mesh, 4> bands;
    auto& [bank, water, light, bridges] = bands;
    // Two vertices and six indices per path point, at most one cap of twelve corners per node.
    std::size_t points = 0;
    for (const Path& path : scene.paths)
        points += path.points.size();
    for (Mesh& band : bands)
        band.origin = origin;
    for (Mesh* band : {&bank, &water, &light}) {
        band->vertices.reserve(2 * points + 12 * nodes_.size());
        band->indices.reserve(6 * points + 30 * nodes_.size());
    }
    for (const Path& path : scene.paths)
        ribbon(bank, water, light, path.points, path.widths);
    // River ends and forks get round caps.
    for (const Node& n : nodes_) {
        if (n.edges.empty() || n.edges.size() == 2)
            continue;
        const double w = widestEdge(n);
        bank.disc(n.point, bankWidth(w) / 2.0, bankColor);
        water.disc(n.point, w / 2.0, waterColor);
        light.disc({n.point.x - 0.05 * w, n.point.y - 0.05 * w}, 0.325 * w, lightColor);
    }
    for (unsigned i = 0; i < edges_.size(); ++i)
        if (edges_[i].bridge)
            if (const std::optional<BridgeFrame> frame = bridgeFrame(i, scale))
                addBridge(bridges, *frame);
    return bands;
}

void RiverGraphics::draw(SDL_Renderer* renderer, double scale, PixelOrigin origin, TileCover* cover) const
{
    // Every bank lies below all water, so touching rivers merge into one body.
    for (const Mesh& mesh : meshes(scale, origin)) {
        mesh.draw(renderer);
        if (cover)
            cover->add(mesh.vertices, mesh.indices);
    }
}

void RiverGraphics::fill(TriangleCanvas& canvas, double scale, PixelOrigin origin) const
{
    for (const Mesh& mesh : meshes(scale, origin))
        canvas.fill(mesh.vertices, mesh.indices);
    canvas.rasterise();
}

}  // namespace kelmar
