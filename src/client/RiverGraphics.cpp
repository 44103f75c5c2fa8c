/*
 * Collects river sides into a graph and answers which side or bridge lies under a window point.
 * Sides whose world corners have the same key share a node, and an edge's number is its position
 * in the edge list, which also selects its placement in the smoothed scene. Queries move the
 * window point into graph coordinates, measure it against that scene and move the answer back. The
 * scene is kept between queries and rebuilt on the first use after an add.
 */
#include "RiverGraphics.h"

#include <algorithm>
#include <cmath>

namespace kelmar {

namespace {

// Nearer than the best hit so far, or as near within rounding with a lower edge number: which
// of two equally near sides wins does not depend on the order the graph holds them in.
bool closer(double distance, unsigned id, double best, unsigned bestId)
{
    constexpr double rounding = 1e-9;
    return distance < best - rounding || (distance <= best + rounding && id < bestId);
}

}  // namespace

void RiverGraphics::NodeEdges::push_back(unsigned edge)
{
    if (size_ < kept) {
        kept_[size_++] = edge;
        return;
    }
    // The fourth edge moves the three kept ones across first, since begin() reads a single array:
    // past three edges, spilled_ must hold them all, in order.
    if (size_ == kept)
        spilled_.assign(kept_.begin(), kept_.end());
    spilled_.push_back(edge);
    ++size_;
}

void RiverGraphics::add(Point worldA, Point worldB, Point screenA, Point screenB, double width, bool bridge,
                        unsigned source, std::optional<unsigned> id)
{
    // The old scene lacks the new edge's placement; dropping it also ends references that
    // geometry() gave out earlier.
    cachedScene_.reset();
    const unsigned a = node(worldA, screenA);
    const unsigned b = node(worldB, screenB);
    const auto number = static_cast<unsigned>(edges_.size());
    edges_.push_back({a, b, width, bridge, source, id.value_or(source)});
    nodes_[a].edges.push_back(number);
    nodes_[b].edges.push_back(number);
}

unsigned RiverGraphics::node(Point world, Point screen)
{
    const std::uint64_t key = riverVertexKey(world);
    const auto fresh = static_cast<unsigned>(nodes_.size());
    unsigned found = fresh;
    if (key == FlatHashMap<unsigned>::emptyKey) {
        if (!reservedKeyNode_)
            reservedKeyNode_ = fresh;
        found = *reservedKeyNode_;
    } else {
        found = *index_.insert(key, fresh).first;
    }
    // No stored node can have the number nodes_.size() yet, so getting it back means the corner is
    // new. A known corner keeps the screen point it was first added with.
    if (found == fresh)
        nodes_.push_back({screen, {}});
    return found;
}

double RiverGraphics::widestEdge(const Node& n) const
{
    double widest = 0.0;
    for (unsigned e : n.edges)
        widest = std::max(widest, edges_[e].width);
    return widest;
}

double RiverGraphics::nodeWidth(const Node& n) const
{
    // Where two sides meet, widths 4 and 6 give 5, easing the step between them; an end or a fork
    // takes its widest side.
    if (n.edges.size() == 2)
        return (edges_[n.edges[0]].width + edges_[n.edges[1]].width) * 0.5;
    return widestEdge(n);
}

const RiverGraphics::Scene& RiverGraphics::geometry() const
{
    if (!cachedScene_)
        cachedScene_ = buildGeometry();
    return *cachedScene_;
}

RiverGraphics::Choice RiverGraphics::choice(unsigned edge) const
{
    const Placement& place = geometry().placements[edge];
    return {edges_[edge].source, window(place.center), place.tangent, edges_[edge].width};
}

std::optional<RiverGraphics::Choice> RiverGraphics::hit(Point at, bool precise) const
{
    const Point cursor = local(at);
    double best = 1e30;
    unsigned bestId = 0;
    std::optional<Choice> result;
    for (const Path& path : geometry().paths) {
        for (std::size_t i = 0; i + 1 < path.points.size(); ++i) {
            const Point p = path.points[i];
            const Point d{path.points[i + 1].x - p.x, path.points[i + 1].y - p.y};
            const double length2 = d.x * d.x + d.y * d.y;
            // Pieces shorter than 1e-4 pixels are skipped, which keeps the division below away
            // from zero.
            if (length2 < 1e-8)
                continue;
            // The clamp keeps the nearest point on the piece: from (0, 0) to (10, 0), a cursor at
            // (13, 4) gives t = 1 and distance 5.
            const double t = std::clamp(((cursor.x - p.x) * d.x + (cursor.y - p.y) * d.y) / length2, 0.0, 1.0);
            const double distance = std::hypot(cursor.x - p.x - d.x * t, cursor.y - p.y - d.y * t);
            // For a width of 10 throughout, precise reaches 7 pixels from the middle line and the
            // loose test 13; thin rivers still get 12.
            const double tolerance = precise ? std::max(path.widths[i], path.widths[i + 1]) / 2.0 + 2.0
                                             : std::max(0.7 * edges_[path.edges[i]].width + 6.0, 12.0);
            if (distance <= tolerance && closer(distance, edges_[path.edges[i]].id, best, bestId)) {
                best = distance;
                result = choice(path.edges[i]);
                bestId = edges_[path.edges[i]].id;
            }
        }
    }
    return result;
}

std::optional<RiverGraphics::BridgeFrame> RiverGraphics::bridgeFrame(unsigned edge, double scale) const
{
    const Edge& e = edges_[edge];
    const Placement& place = geometry().placements[edge];
    Point tangent = place.tangent;
    if (std::hypot(tangent.x, tangent.y) < 1e-6)
        tangent = {nodes_[e.b].point.x - nodes_[e.a].point.x, nodes_[e.b].point.y - nodes_[e.a].point.y};
    // Both corners coincide on screen, so the deck has no direction; giving up here also spares
    // hitBridge a division by zero.
    if (std::hypot(tangent.x, tangent.y) < 1e-6)
        return std::nullopt;
    // The length runs across the river: width 10 at scale 40 gives half extents of 16 and 4.4.
    return BridgeFrame{place.center, tangent, (e.width + std::max(0.55 * scale, 6.0)) / 2.0,
                       std::min(std::max(1.6, 0.11 * scale), 7.0)};
}

std::optional<RiverGraphics::Choice> RiverGraphics::hitBridge(Point at, double scale) const
{
    const Point cursor = local(at);
    double best = 1e30;
    unsigned bestId = 0;
    std::optional<Choice> result;
    for (unsigned i = 0; i < edges_.size(); ++i) {
        if (!edges_[i].bridge)
            continue;
        const std::optional<BridgeFrame> frame = bridgeFrame(i, scale);
        if (!frame)
            continue;
        const Point t = frame->tangent;
        const double length = std::hypot(t.x, t.y);
        const Point d{cursor.x - frame->center.x, cursor.y - frame->center.y};
        // The cross product with the river's direction measures along the deck, the dot product
        // below along the river.
        const double alongBridge = std::abs((d.y * t.x - d.x * t.y) / length);
        const double alongRiver = std::abs((d.x * t.x + d.y * t.y) / length);
        // The drawn deck widened by 4 pixels on every side.
        if (alongBridge > frame->halfLength + 4.0 || alongRiver > frame->halfWidth + 4.0)
            continue;
        const double distance = std::hypot(d.x, d.y);
        if (closer(distance, edges_[i].id, best, bestId)) {
            best = distance;
            bestId = edges_[i].id;
            result = Choice{edges_[i].source, window(frame->center), t, edges_[i].width};
        }
    }
    return result;
}

std::optional<Point> RiverGraphics::bridgeCenter(unsigned id) const
{
    for (unsigned i = 0; i < edges_.size(); ++i)
        if (edges_[i].bridge && edges_[i].id == id)
            return window(geometry().placements[i].center);
    return std::nullopt;
}

}  // namespace kelmar
