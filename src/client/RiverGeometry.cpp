#include "RiverGeometry.h"

namespace kelmar {

RiverSegment riverBoundary(const Map& map, const RiverEdge& edge)
{
    const Point a = hexToWorld(edge.a);
    Point b = hexToWorld(edge.b);
    if (map.wraps()) {
        const double period = map.period();
        b.x += std::round((a.x - b.x) / period) * period;
    }
    const Point middle{(a.x + b.x) * 0.5, (a.y + b.y) * 0.5};
    // Half the centre distance turned by 90 degrees and scaled to half a side.
    const Point half{-(b.y - a.y) / (2.0 * sqrt3), (b.x - a.x) / (2.0 * sqrt3)};
    return {{middle.x - half.x, middle.y - half.y}, {middle.x + half.x, middle.y + half.y}};
}

std::vector<RiverSegment> riverSides(const Map& map)
{
    std::vector<RiverSegment> sides;
    sides.reserve(map.rivers().size());
    for (const RiverEdge& edge : map.rivers())
        sides.push_back(riverBoundary(map, edge));
    return sides;
}

std::uint64_t riverVertexKey(Point p)
{
    const auto x = static_cast<std::uint64_t>(std::llround(p.x * 2.0 / sqrt3));
    const auto y = static_cast<std::uint64_t>(std::llround(p.y * 2.0));
    return (x << 32) | (y & 0xffffffffu);
}

std::vector<Point> smoothRiverPath(const std::vector<Point>& input, const std::vector<bool>& anchors,
                                   bool closed, int passes)
{
    const std::size_t n = input.size();
    if (n <= 2)
        return input;
    std::vector<Point> current = input;
    std::vector<Point> next(n);
    for (int pass = 0; pass < passes; ++pass) {
        for (std::size_t i = 0; i < n; ++i) {
            const bool end = !closed && (i == 0 || i == n - 1);
            if (end || (i < anchors.size() && anchors[i])) {
                next[i] = current[i];
                continue;
            }
            const Point before = current[(i + n - 1) % n];
            const Point after = current[(i + 1) % n];
            next[i] = {(2.0 * current[i].x + before.x + after.x) / 4.0,
                       (2.0 * current[i].y + before.y + after.y) / 4.0};
        }
        current.swap(next);
    }
    return current;
}

Point riverSplinePoint(const std::vector<Point>& points, int segment, double t, bool closed)
{
    if (points.empty())
        return {};
    const int n = static_cast<int>(points.size());
    const auto at = [&](int i) {
        return points[static_cast<std::size_t>(closed ? ((i % n) + n) % n : std::clamp(i, 0, n - 1))];
    };
    const Point p0 = at(segment - 1);
    const Point p1 = at(segment);
    const Point p2 = at(segment + 1);
    const Point p3 = at(segment + 2);
    const auto blend = [t](double a, double b, double c, double d) {
        return 0.5 * (2.0 * b + (c - a) * t + (2.0 * a - 5.0 * b + 4.0 * c - d) * t * t +
                      (3.0 * b - a - 3.0 * c + d) * t * t * t);
    };
    return {blend(p0.x, p1.x, p2.x, p3.x), blend(p0.y, p1.y, p2.y, p3.y)};
}

RiverRows::RiverRows(const Map& map) : start_(static_cast<std::size_t>(map.height()) + 1, 0)
{
    const std::vector<RiverEdge>& rivers = map.rivers();
    const auto upper = [](const RiverEdge& edge) { return static_cast<std::size_t>(std::min(edge.a.r, edge.b.r)); };
    for (const RiverEdge& edge : rivers)
        ++start_[upper(edge) + 1];
    for (std::size_t row = 1; row < start_.size(); ++row)
        start_[row] += start_[row - 1];
    std::vector<std::uint32_t> fill(start_.begin(), start_.end() - 1);
    edges_.resize(rivers.size());
    for (std::size_t i = 0; i < rivers.size(); ++i)
        edges_[fill[upper(rivers[i])]++] = static_cast<std::uint32_t>(i);
}

std::span<const std::uint32_t> RiverRows::near(double top, double bottom) const
{
    const double rows = static_cast<double>(start_.size()) - 1.0;
    // An edge reaches one row below its upper row; one more row on each side keeps rounding
    // from losing an edge that the exact test would keep.
    const double first = std::clamp(std::ceil((top - 1.0) / 1.5) - 2.0, 0.0, rows);
    const double last = std::clamp(std::floor((bottom + 1.0) / 1.5) + 1.0, -1.0, rows - 1.0);
    if (first > last)
        return {};
    const std::uint32_t begin = start_[static_cast<std::size_t>(first)];
    const std::uint32_t end = start_[static_cast<std::size_t>(last) + 1];
    return std::span<const std::uint32_t>(edges_).subspan(begin, end - begin);
}

}  // namespace kelmar
