/*
 * Turns the river graph into coloured triangles, back to front: banks, water, light, then bridges.
 * bands() walks the scene once per colour and hands strips to one callback, while caps and bridges
 * gather in a mesh; a second callback hears of each finished piece and each finished band. draw()
 * waits for whole bands, fill() passes pieces on at once. Both must empty the mesh themselves, or
 * earlier shapes would be handed over again.
 */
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

// The bank adds 35 % of the water's width but at least 1.2, which keeps a rim on narrow rivers:
// water 2 gives 3.2, water 10 gives 13.5.
double bankWidth(double water)
{
    return water + std::max(0.35 * water, 1.2);
}

}  // namespace

// Later shapes cover earlier ones, so the order is shadow, posts, deck, centre line, rails. The
// tangent must not be zero, since its length divides both axes.
void RiverGraphics::addBridge(Mesh& mesh, const BridgeFrame& frame)
{
    const Point t = frame.tangent;
    const double length = std::hypot(t.x, t.y);
    // The bridge's long axis runs across the river.
    const Point along{-t.y / length, t.x / length};
    const Point across{t.x / length, t.y / length};
    // x runs along the deck and y with the river; shift is added to both mesh axes after the turn,
    // so the shadow falls the same way however the bridge lies.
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

// strip gets a path's points and directions with the band's widths, which sit in one reused buffer
// and hold only during the call. handed(false) follows each piece, handed(true) each band and, as
// a last batch, the bridges, even if there are none.
template <class Strip, class Handed>
void RiverGraphics::bands(double scale, PixelOrigin origin, Mesh& mesh, Strip&& strip, Handed&& handed) const
{
    // The light band is shifted up-left by a share of its width, its caps by a share of the river's.
    struct Band {
        SDL_Color colour;
        double (*width)(double water);
        // Share of the band's own width: for water 10 the light is 6.5 wide and moves by 0.52,
        // close to its caps' shift of 0.5.
        double offset;
        double capShift;
    };
    static constexpr Band ribbonBands[] = {
        {bankColor, bankWidth, 0.0, 0.0},
        {waterColor, [](double water) { return water; }, 0.0, 0.0},
        {lightColor, [](double water) { return 0.65 * water; }, 0.08, 0.05},
    };
    const Scene& scene = geometry();
    mesh.origin = origin;
    std::vector<double> widths;
    for (const Band& band : ribbonBands) {
        for (const Path& path : scene.paths) {
            widths.resize(path.widths.size());
            std::transform(path.widths.begin(), path.widths.end(), widths.begin(), band.width);
            strip(path.points, path.across, widths, band.colour, band.offset);
            handed(false);
        }
        // River ends and forks get round caps.
        for (const Node& n : nodes_) {
            // A node with two edges lies inside a path, whose strip already runs through it.
            if (n.edges.empty() || n.edges.size() == 2)
                continue;
            const double w = widestEdge(n);
            mesh.disc({n.point.x - band.capShift * w, n.point.y - band.capShift * w}, band.width(w) / 2.0,
                      band.colour);
            handed(false);
        }
        handed(true);
    }
    for (unsigned i = 0; i < edges_.size(); ++i)
        if (edges_[i].bridge)
            if (const std::optional<BridgeFrame> frame = bridgeFrame(i, scale)) {
                addBridge(mesh, *frame);
                handed(false);
            }
    handed(true);
}

void RiverGraphics::draw(SDL_Renderer* renderer, double scale, PixelOrigin origin, TileCover* cover) const
{
    // Every bank lies below all water, so touching rivers merge into one body.
    Mesh mesh;
    const auto strip = [&](std::span<const Point> points, std::span<const Point> across,
                           std::span<const double> widths, SDL_Color c,
                           double offset) { mesh.strip(points, across, widths, c, offset); };
    bands(scale, origin, mesh, strip, [&](bool bandEnds) {
        if (!bandEnds)
            return;
        mesh.draw(renderer);
        if (cover)
            cover->add(mesh.vertices, mesh.indices);
        mesh.clear();
    });
}

void RiverGraphics::fill(TriangleCanvas& canvas, double scale, PixelOrigin origin) const
{
    // Piece by piece, each while its few corners are at hand: no two pieces share a corner, so no
    // two of their triangles make one rectangle, and the canvas fills what it would from whole
    // bands. Strips go in without vertices or indices.
    Mesh mesh;
    std::vector<SDL_FPoint> corners;
    const auto strip = [&](std::span<const Point> points, std::span<const Point> across,
                           std::span<const double> widths, SDL_Color c, double offset) {
        stripCorners(origin, points, across, widths, offset, corners);
        canvas.fillStrip(corners, c);
    };
    bands(scale, origin, mesh, strip, [&](bool) {
        // After a strip the mesh is empty, as strips bypass it; only caps and bridges bring
        // triangles here.
        canvas.fill(mesh.vertices, mesh.indices);
        mesh.clear();
    });
    canvas.rasterise();
}

}  // namespace kelmar
