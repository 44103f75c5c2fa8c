/*
 * Cuts the river graph into paths and gives each a smooth, finely sampled course. buildGeometry
 * starts at ends and forks first and at loops last, chain follows one path to its end, and the
 * visited list they share keeps an edge from being taken twice. chain also notes where each edge's
 * middle ends up and which way the river runs there.
 */
#include "RiverGraphics.h"

namespace kelmar {

namespace {

constexpr int smoothingPasses = 6;

Point middle(Point a, Point b)
{
    return {(a.x + b.x) * 0.5, (a.y + b.y) * 0.5};
}

}  // namespace

RiverGraphics::Scene RiverGraphics::buildGeometry() const
{
    Scene scene;
    scene.placements.resize(edges_.size());
    std::vector<bool> visited(edges_.size(), false);
    // Paths run between river ends and forks; what is left afterwards are closed loops.
    for (unsigned n = 0; n < nodes_.size(); ++n) {
        // Starting at a node with two edges would split a river in the middle.
        if (nodes_[n].edges.size() == 2)
            continue;
        for (unsigned e : nodes_[n].edges)
            if (!visited[e])
                chain(scene, visited, n, e);
    }
    for (unsigned e = 0; e < edges_.size(); ++e)
        if (!visited[e])
            chain(scene, visited, edges_[e].a, e);
    return scene;
}

void RiverGraphics::chain(Scene& scene, std::vector<bool>& visited, unsigned start, unsigned first) const
{
    std::vector<unsigned> pathNodes{start};
    std::vector<unsigned> pathEdges;
    unsigned e = first;
    unsigned previous = start;
    bool closed = false;
    while (!visited[e]) {
        visited[e] = true;
        pathEdges.push_back(e);
        const unsigned next = edges_[e].a == previous ? edges_[e].b : edges_[e].a;
        pathNodes.push_back(next);
        previous = next;
        if (next == start) {
            // A path that returns to a fork is no closed loop: it stays open, with both ends
            // anchored at that fork.
            closed = nodes_[start].edges.size() == 2;
            break;
        }
        const NodeEdges& around = nodes_[next].edges;
        if (around.size() != 2)
            break;
        e = around[0] == e ? around[1] : around[0];
    }

    // Control points: every node and the middle of every edge between them.
    std::vector<Point> points;
    std::vector<double> widths;
    std::vector<bool> anchors;
    const auto control = [&](Point p, double width, bool anchored) {
        points.push_back(p);
        widths.push_back(width);
        anchors.push_back(anchored);
    };
    control(nodes_[start].point, nodeWidth(nodes_[start]), !closed);
    for (std::size_t i = 0; i < pathEdges.size(); ++i) {
        const Edge& edge = edges_[pathEdges[i]];
        control(middle(nodes_[edge.a].point, nodes_[edge.b].point), edge.width, false);
        // The last node of a loop is the start, already the first control point, so a loop has two
        // points per edge and an open path one more.
        if (closed && i + 1 == pathEdges.size())
            break;
        const Node& next = nodes_[pathNodes[i + 1]];
        control(next.point, nodeWidth(next), next.edges.size() != 2);
    }
    const std::vector<Point> smooth = smoothRiverPath(points, anchors, closed, smoothingPasses);
    const std::size_t n = smooth.size();

    // Relies on smoothing to keep count and order: node j sits at 2j and edge j's middle at 2j +
    // 1. In a loop the modulo leads the last edge back to point 0.
    for (std::size_t j = 0; j < pathEdges.size(); ++j) {
        const Point before = smooth[2 * j];
        const Point after = smooth[(2 * j + 2) % n];
        scene.placements[pathEdges[j]] = {smooth[2 * j + 1], {after.x - before.x, after.y - before.y}};
    }

    Path path;
    const int segments = static_cast<int>(closed ? n : n - 1);
    path.points.reserve(4 * static_cast<std::size_t>(segments) + 1);
    path.widths.reserve(path.points.capacity());
    path.edges.reserve(4 * static_cast<std::size_t>(segments));
    for (int s = 0; s < segments; ++s) {
        const double from = widths[static_cast<std::size_t>(s)];
        const double to = widths[(static_cast<std::size_t>(s) + 1) % widths.size()];
        // 1.0 is left out because the next segment starts there; the very last end is added after
        // the loop. Widths from 2 to 4 give 2, 2.5, 3, 3.5.
        for (double t : {0.0, 0.25, 0.5, 0.75}) {
            path.points.push_back(riverSplinePoint(smooth, s, t, closed));
            path.widths.push_back(from + (to - from) * t);
            path.edges.push_back(pathEdges[static_cast<std::size_t>(s) / 2]);
        }
    }
    path.points.push_back(riverSplinePoint(smooth, segments - 1, 1.0, closed));
    path.widths.push_back(closed ? widths.front() : widths.back());
    stripAcross(path.points, path.across);
    scene.paths.push_back(std::move(path));
}

}  // namespace kelmar
