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

RiverSides riverSides(const Map& map)
{
    RiverSides sides;
    for (const RiverEdge& edge : map.rivers()) {
        const RiverSegment side = riverBoundary(map, edge);
        sides.ax.push_back(side.a.x);
        sides.ay.push_back(side.a.y);
        sides.bx.push_back(side.b.x);
        sides.by.push_back(side.b.y);
        sides.lowRow.push_back(std::min(edge.a.r, edge.b.r));
        sides.highRow.push_back(std::max(edge.a.r, edge.b.r));
    }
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

RiverRows::RiverRows(const Map& map) : period_(map.period()), rowBands_(map.height() / rowsPerBand + 1)
{
    const std::vector<RiverEdge>& rivers = map.rivers();
    const auto band = [&](const RiverEdge& edge) {
        const RiverSegment side = riverBoundary(map, edge);
        const double middle = (side.a.x + side.b.x) * 0.5;
        middleLow_ = std::min(middleLow_, middle);
        middleHigh_ = std::max(middleHigh_, middle);
        const int row = std::max(0, std::min(edge.a.r, edge.b.r)) / rowsPerBand;
        return static_cast<std::size_t>(std::min(row, rowBands_ - 1)) * columnBands +
               static_cast<std::size_t>(columnBand(middle));
    };
    std::vector<std::uint32_t> bands(rivers.size());
    start_.assign(static_cast<std::size_t>(rowBands_) * columnBands + 1, 0);
    for (std::size_t i = 0; i < rivers.size(); ++i) {
        bands[i] = static_cast<std::uint32_t>(band(rivers[i]));
        ++start_[bands[i] + 1];
    }
    for (std::size_t b = 1; b < start_.size(); ++b)
        start_[b] += start_[b - 1];
    std::vector<std::uint32_t> fill(start_.begin(), start_.end() - 1);
    edges_.resize(rivers.size());
    for (std::size_t i = 0; i < rivers.size(); ++i)
        edges_[fill[bands[i]]++] = static_cast<std::uint32_t>(i);
    const auto rowBand = [&](std::size_t i) { return bands[i] / columnBands; };
    for (std::size_t i = 1; i < rivers.size(); ++i)
        if (rowBand(i) < rowBand(i - 1))
            return;
    rowStart_.assign(static_cast<std::size_t>(rowBands_) + 1, static_cast<std::uint32_t>(rivers.size()));
    std::size_t next = 0;
    for (std::size_t i = 0; i < rivers.size(); ++i)
        while (next <= rowBand(i))
            rowStart_[next++] = static_cast<std::uint32_t>(i);
}

int RiverRows::columnBand(double x) const
{
    const double turns = x / period_;
    const auto band = static_cast<int>(std::floor((turns - std::floor(turns)) * columnBands));
    return std::clamp(band, 0, columnBands - 1);
}

std::pair<std::size_t, std::size_t> RiverRows::rowBandsNear(Point lo, Point hi) const
{
    // An edge reaches one row below its upper row; one more row on each side keeps rounding
    // from losing an edge that the exact test would keep.
    const double rows = static_cast<double>(rowBands_) * rowsPerBand;
    const double firstRow = std::clamp(std::ceil((lo.y - 1.0) / 1.5) - 2.0, 0.0, rows);
    const double lastRow = std::clamp(std::floor((hi.y + 1.0) / 1.5) + 1.0, -1.0, rows - 1.0);
    if (firstRow > lastRow)
        return {1, 0};
    return {static_cast<std::size_t>(firstRow) / rowsPerBand, static_cast<std::size_t>(lastRow) / rowsPerBand};
}

std::pair<std::uint32_t, std::uint32_t> RiverRows::rowRun(Point lo, Point hi) const
{
    if (rowStart_.empty())
        return {0, static_cast<std::uint32_t>(edges_.size())};
    const auto [firstBand, lastBand] = rowBandsNear(lo, hi);
    if (firstBand > lastBand)
        return {0, 0};
    return {rowStart_[firstBand], rowStart_[lastBand + 1]};
}

bool RiverRows::near(Point lo, Point hi, std::size_t limit, std::vector<std::uint32_t>& near) const
{
    near.clear();
    const auto [firstBand, lastBand] = rowBandsNear(lo, hi);
    if (firstBand > lastBand)
        return true;
    // A side is emitted where its middle lies within a unit of the rectangle; a band more on each
    // side keeps rounding from losing one. The bands taken are one or two runs of neighbours.
    const double from = std::floor((lo.x - 1.0) / period_ * columnBands - 1.0);
    const double to = std::floor((hi.x + 1.0) / period_ * columnBands + 1.0);
    std::vector<std::pair<int, int>> runs;
    if (to - from + 1.0 >= columnBands) {
        runs.emplace_back(0, columnBands);
    } else {
        const auto first = static_cast<int>(from - columnBands * std::floor(from / columnBands));
        const int end = first + static_cast<int>(to - from) + 1;
        runs.emplace_back(first, std::min(end, columnBands));
        if (end > columnBands)
            runs.emplace_back(0, end - columnBands);
    }
    const auto span = [&](std::size_t row, std::pair<int, int> run) {
        return std::pair{start_[row * columnBands + static_cast<std::size_t>(run.first)],
                         start_[row * columnBands + static_cast<std::size_t>(run.second)]};
    };
    std::size_t count = 0;
    for (std::size_t row = firstBand; row <= lastBand; ++row)
        for (const auto& run : runs) {
            const auto [begin, end] = span(row, run);
            count += end - begin;
        }
    if (count > limit)
        return false;
    near.reserve(count);
    for (std::size_t row = firstBand; row <= lastBand; ++row)
        for (const auto& run : runs) {
            const auto [begin, end] = span(row, run);
            near.insert(near.end(), edges_.begin() + begin, edges_.begin() + end);
        }
    std::sort(near.begin(), near.end());
    return true;
}

}  // namespace kelmar
