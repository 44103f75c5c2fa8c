#pragma once

// The rivers of one view as a graph of corners and sides in screen pixels: chained into
// smoothed paths, drawn as banked ribbons with bridges, and hit-tested.

#include "FlatHashMap.h"
#include "Hex.h"
#include "LayerView.h"
// Views feed the graph from riverSegments.
#include "RiverGeometry.h"
#include "TileCover.h"
#include "TriangleCanvas.h"

#include <SDL.h>

#include <array>
#include <optional>
#include <span>
#include <vector>

namespace kelmar {

class RiverGraphics {
public:
    // The edges at a node in the order they were added. A corner of the grid joins at most three
    // sides: so many are kept in place, without a heap block per node; more move to the heap.
    class NodeEdges {
    public:
        void push_back(unsigned edge);
        std::size_t size() const { return size_; }
        bool empty() const { return size_ == 0; }
        unsigned operator[](std::size_t i) const { return begin()[i]; }
        const unsigned* begin() const { return size_ <= kept ? kept_.data() : spilled_.data(); }
        const unsigned* end() const { return begin() + size_; }

    private:
        static constexpr std::size_t kept = 3;
        std::array<unsigned, kept> kept_{};
        std::vector<unsigned> spilled_;
        std::size_t size_ = 0;
    };

    struct Node {
        Point point;
        NodeEdges edges;
    };

    struct Edge {
        unsigned a = 0;
        unsigned b = 0;
        double width = 0.0;
        bool bridge = false;
        unsigned source = 0;
        unsigned id = 0;
    };

    // The smoothed middle of an edge and the direction of the river there (not normalised).
    struct Placement {
        Point center;
        Point tangent;
    };

    struct Path {
        std::vector<Point> points;
        std::vector<double> widths;
        // The edge of each piece between two consecutive points.
        std::vector<unsigned> edges;
        // From stripAcross, shared by the strips of all bands.
        std::vector<Point> across;
    };

    struct Scene {
        std::vector<Path> paths;
        // One per edge, by edge number.
        std::vector<Placement> placements;
    };

    struct Choice {
        unsigned source = 0;
        Point center;
        Point tangent;
        double width = 0.0;
    };

    // An untextured triangle mesh.
    struct Mesh {
        std::vector<SDL_Vertex> vertices;
        std::vector<int> indices;
        // Where the points land in the window.
        PixelOrigin origin;

        void polygon(std::span<const Point> points, SDL_Color c);
        void disc(Point p, double radius, SDL_Color c);
        // Offset shifts every point up and to the left by that share of its width.
        void strip(std::span<const Point> points, std::span<const double> widths, SDL_Color c, double offset);
        // The same along the points' stripAcross.
        void strip(std::span<const Point> points, std::span<const Point> across, std::span<const double> widths,
                   SDL_Color c, double offset);
        void draw(SDL_Renderer* renderer) const;
        // Keeps the memory for the next triangles.
        void clear()
        {
            vertices.clear();
            indices.clear();
        }
    };

    // The graph's points lie at origin in the window; queries take and give window points.
    explicit RiverGraphics(PixelOrigin origin = {}) : origin_(origin) {}

    void add(Point worldA, Point worldB, Point screenA, Point screenB, double width, bool bridge, unsigned source,
             std::optional<unsigned> id = std::nullopt);

    const std::vector<Node>& nodes() const { return nodes_; }
    const std::vector<Edge>& edges() const { return edges_; }
    // Built on first use after an add.
    const Scene& geometry() const;

    // scale is the view's pixels per world unit; it sizes the bridges. The graph's points land in
    // the window at origin. A cover learns where the triangles went.
    void draw(SDL_Renderer* renderer, double scale, PixelOrigin origin = {}, TileCover* cover = nullptr) const;
    // The same triangles filled into a canvas begun on the area drawn, in place of SDL; the canvas's
    // finish writes them. Needs no renderer, so it may run on a worker while nothing else
    // uses the graph.
    void fill(TriangleCanvas& canvas, double scale, PixelOrigin origin) const;
    std::optional<Choice> hit(Point cursor, bool precise) const;
    std::optional<Choice> hitBridge(Point cursor, double scale) const;
    std::optional<Point> bridgeCenter(unsigned id) const;

private:
    // A bridge's middle, its river direction and the half extents of its deck.
    struct BridgeFrame {
        Point center;
        Point tangent;
        double halfLength = 0.0;
        double halfWidth = 0.0;
    };

    unsigned node(Point world, Point screen);
    double nodeWidth(const Node& n) const;
    double widestEdge(const Node& n) const;
    Scene buildGeometry() const;
    void chain(Scene& scene, std::vector<bool>& visited, unsigned start, unsigned first) const;
    std::optional<BridgeFrame> bridgeFrame(unsigned edge, double scale) const;
    static void addBridge(Mesh& mesh, const BridgeFrame& frame);
    // Gives the bank, water, light band and bridges piece by piece, in the order they are drawn:
    // the ribbons' strips to strip(points, across, widths, colour, offset), the rest into mesh; calls
    // handed(bandEnds) after each piece and, with true, after a band.
    template <class Strip, class Handed>
    void bands(double scale, PixelOrigin origin, Mesh& mesh, Strip&& strip, Handed&& handed) const;
    Choice choice(unsigned edge) const;

    Point local(Point window) const { return {window.x - origin_.x, window.y - origin_.y}; }
    Point window(Point local) const { return {local.x + origin_.x, local.y + origin_.y}; }

    PixelOrigin origin_;
    mutable std::optional<Scene> cachedScene_;
    std::vector<Node> nodes_;
    std::vector<Edge> edges_;
    FlatHashMap<unsigned> index_;
    // The flat table reserves the all-ones key, which the corner (-sqrt3 / 2, -1 / 2) has.
    std::optional<unsigned> reservedKeyNode_;
};

// The unit vectors across a strip's direction at each point, up to where the direction vanishes.
void stripAcross(std::span<const Point> points, std::vector<Point>& across);
// The corners of a strip placed at origin, two per point along its stripAcross. Offset shifts every
// point up and to the left by that share of its width.
void stripCorners(const PixelOrigin& origin, std::span<const Point> points, std::span<const Point> across,
                  std::span<const double> widths, double offset, std::vector<SDL_FPoint>& corners);

}  // namespace kelmar
