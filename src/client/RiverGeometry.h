#pragma once

// Geometry of rivers that run along hex sides: the side of an edge, the key of a corner, the
// smoothing and spline of a chain of sides, and the visible sides of a map.

#include "Hex.h"
#include "Map.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <limits>
#include <span>
#include <tuple>
#include <vector>

namespace kelmar {

// A straight piece of river.
struct RiverSegment {
    Point a;
    Point b;
};

// The hex side that the edge lies on, in the map's world units; across the wrap seam the
// side lies next to edge.a.
RiverSegment riverBoundary(const Map& map, const RiverEdge& edge);

// Hex corners lie on a lattice of sqrt3 / 2 by 1 / 2, so touching sides share a key.
std::uint64_t riverVertexKey(Point p);

// Each pass moves every free point towards its two neighbours; anchors and the ends of an
// open path stay.
std::vector<Point> smoothRiverPath(const std::vector<Point>& input, const std::vector<bool>& anchors,
                                   bool closed, int passes);

// Uniform Catmull-Rom spline from points[segment] (t = 0) to points[segment + 1] (t = 1).
Point riverSplinePoint(const std::vector<Point>& points, int segment, double t, bool closed);

// The river edges of a map grouped by bands of their upper rows and by bands of the columns
// their sides' middles lie in, so that a view visits only the edges near it. The river set of a
// map never changes, so the index lasts as long as the map.
class RiverRows {
public:
    explicit RiverRows(const Map& map);

    std::size_t edgeCount() const { return edges_.size(); }
    // Every edge whose side may lie near lo .. hi (world units), in edge order, into near; false,
    // leaving it empty, when that would be more than limit edges.
    bool near(Point lo, Point hi, std::size_t limit, std::vector<std::uint32_t>& near) const;
    // The run of edges first .. end that holds every edge whose rows may lie within lo.y .. hi.y:
    // where the edges come in the order of their upper rows, as a map file lists them, only the
    // edges of those rows; else all.
    std::pair<std::uint32_t, std::uint32_t> rowRun(Point lo, Point hi) const;
    // The least and the greatest x of the edges' sides' middles; low above high for no edge.
    double middleLow() const { return middleLow_; }
    double middleHigh() const { return middleHigh_; }

private:
    static constexpr int rowsPerBand = 8;
    static constexpr int columnBands = 512;
    // The column band of a world x, repeating with the period.
    int columnBand(double x) const;
    // The row bands first .. last that may hold an edge whose rows lie within lo.y .. hi.y; none
    // when first > last.
    std::pair<std::size_t, std::size_t> rowBandsNear(Point lo, Point hi) const;

    double period_ = 1.0;
    int rowBands_ = 0;
    double middleLow_ = std::numeric_limits<double>::infinity();
    double middleHigh_ = -std::numeric_limits<double>::infinity();
    // Band (row band, column band) holds edges_[start_[b] .. start_[b + 1]).
    std::vector<std::uint32_t> start_;
    std::vector<std::uint32_t> edges_;
    // With the edges in the order of their row bands, the first edge of every row band and the
    // end; else empty.
    std::vector<std::uint32_t> rowStart_;
};

// The side of every river edge of a map, in edge order, and the rows of the edge, worked out once
// for the walks below; by coordinate, so that vector lanes take many sides at once.
struct RiverSides {
    std::vector<double> ax;
    std::vector<double> ay;
    std::vector<double> bx;
    std::vector<double> by;
    std::vector<int> lowRow;
    std::vector<int> highRow;

    std::size_t size() const { return ax.size(); }
    RiverSegment operator[](std::size_t i) const { return {{ax[i], ay[i]}, {bx[i], by[i]}}; }
};

RiverSides riverSides(const Map& map);

// The sides of a map's river edges with their row index, for repeated walks over one map.
struct WorldRivers {
    RiverSides sides;
    RiverRows rows;
};

// Whether the rows of an edge may lie within lo.y .. hi.y.
inline bool riverRowsNear(const RiverEdge& edge, Point lo, Point hi)
{
    return lo.y <= std::max(edge.a.r, edge.b.r) * 1.5 + 1.0 && std::min(edge.a.r, edge.b.r) * 1.5 - 1.0 <= hi.y;
}

// The floor of n / d as division rounds it, from the product with the reciprocal inverse of d:
// that lies within a few units in the last place of the quotient, so where it lies clear of
// whole numbers it has the same floor; only else does it take the division, which waits long.
inline double floorOfQuotient(double n, double d, double inverse)
{
    const double guess = n * inverse;
    const double below = std::floor(guess);
    const double part = guess - below;
    const double clearance = 1e-9 * (1.0 + std::abs(guess));
    return part > clearance && part < 1.0 - clearance ? below : std::floor(n / d);
}

// The same for the ceiling.
inline double ceilOfQuotient(double n, double d, double inverse)
{
    return -floorOfQuotient(-n, d, inverse);
}

// Emits every horizontal copy of the side of an edge that lies near lo.x .. hi.x; inverse is
// 1 / map.period(), worked out once for a walk over many edges.
template <typename Project, typename Emit>
void emitSideCopies(const Map& map, const RiverEdge& edge, const RiverSegment& side, Point lo, Point hi,
                    double inverse, Project& project, Emit& emit)
{
    const Point middle{(side.a.x + side.b.x) * 0.5, (side.a.y + side.b.y) * 0.5};
    const double period = map.period();
    int first = 0;
    int last = 0;
    if (map.wraps()) {
        first = static_cast<int>(ceilOfQuotient(lo.x - middle.x - 1.0, period, inverse));
        last = static_cast<int>(floorOfQuotient(hi.x - middle.x + 1.0, period, inverse));
    }
    for (int k = first; k <= last; ++k) {
        const double offset = k * period;
        if (lo.x > middle.x + offset + 1.0 || middle.x + offset - 1.0 > hi.x)
            continue;
        emit(project(Point{side.a.x + offset, side.a.y}), project(Point{side.b.x + offset, side.b.y}), edge);
    }
}

// The copies k of the sides of one walk over lo .. hi: every k for which a side whose middle lies
// within the rows' middles may have a copy near lo.x .. hi.x. Where they are few, as in a view
// narrower than the map, each side tries them in turn instead of working its own range out.
struct SideCopies {
    static constexpr int most = 4;
    double inverse;
    // 0 where there are more: each side then works its range out.
    int count = 0;
    std::array<int, most> ks{};
    std::array<double, most> offsets{};
    // A copy this close to lo.x or hi.x is held to the side's own range, which rounding may draw
    // apart from the copy's test.
    double margin = -std::numeric_limits<double>::infinity();

    SideCopies(const Map& map, const RiverRows& rows, Point lo, Point hi) : inverse(1.0 / map.period())
    {
        if (!map.wraps()) {
            count = 1;
            return;
        }
        const double period = map.period();
        const double low = rows.middleLow();
        const double high = rows.middleHigh();
        // A side's copy k is near where lo.x - 1 <= middle + k period <= hi.x + 1; the millionth
        // of a period takes in what rounding lets through.
        const double first = std::floor((lo.x - 1.0 - high) * inverse - 1e-6);
        const double last = std::floor((hi.x + 1.0 - low) * inverse + 1e-6);
        if (!(last - first < most) || !(std::abs(first) < 1e6) || !(std::abs(last) < 1e6))
            return;
        count = static_cast<int>(last - first) + 1;
        for (int i = 0; i < count; ++i) {
            ks[static_cast<std::size_t>(i)] = static_cast<int>(first) + i;
            offsets[static_cast<std::size_t>(i)] = ks[static_cast<std::size_t>(i)] * period;
        }
        const double largest = std::max({std::abs(lo.x), std::abs(hi.x), std::abs(low), std::abs(high),
                                         std::abs(first * period), std::abs(last * period)});
        margin = 1e-6 * (1.0 + largest);
    }
};

// emitSideCopies with the copies of a walk.
template <typename Project, typename Emit>
void emitSideCopies(const Map& map, const RiverEdge& edge, const RiverSegment& side, Point lo, Point hi,
                    const SideCopies& copies, Project& project, Emit& emit)
{
    if (copies.count == 0) {
        emitSideCopies(map, edge, side, lo, hi, copies.inverse, project, emit);
        return;
    }
    const double middle = (side.a.x + side.b.x) * 0.5;
    for (std::size_t i = 0; i < static_cast<std::size_t>(copies.count); ++i) {
        const double offset = copies.offsets[i];
        const double left = middle + offset + 1.0;
        const double right = middle + offset - 1.0;
        if (lo.x > left || right > hi.x)
            continue;
        if (left - lo.x < copies.margin || hi.x - right < copies.margin) {
            const double period = map.period();
            const int k = copies.ks[i];
            if (k < ceilOfQuotient(lo.x - middle - 1.0, period, copies.inverse) ||
                k > floorOfQuotient(hi.x - middle + 1.0, period, copies.inverse))
                continue;
        }
        emit(project(Point{side.a.x + offset, side.a.y}), project(Point{side.b.x + offset, side.b.y}), edge);
    }
}

// Emits every horizontal copy of one river side that lies near lo .. hi.
template <typename Project, typename Emit>
void emitRiverCopies(const Map& map, const RiverEdge& edge, Point lo, Point hi, Project& project, Emit& emit)
{
    if (riverRowsNear(edge, lo, hi))
        emitSideCopies(map, edge, riverBoundary(map, edge), lo, hi, 1.0 / map.period(), project, emit);
}

// Calls emit(project(a), project(b), edge) for every river side of the map near the world
// rectangle lo .. hi, once for every horizontal copy of it there.
template <typename Project, typename Emit>
void riverSegments(const Map& map, Point lo, Point hi, Project&& project, Emit&& emit)
{
    for (const RiverEdge& edge : map.rivers())
        emitRiverCopies(map, edge, lo, hi, project, emit);
}

// The edges that rows gives for the rectangle lo .. hi: the run first .. end, or where most of
// that run lies away from the rectangle, the edges listed in near, in edge order.
struct RiverEdgesNear {
    std::uint32_t first = 0;
    std::uint32_t end = 0;
    bool listed = false;
    std::vector<std::uint32_t> near;

    RiverEdgesNear(const Map& map, const RiverRows& rows, Point lo, Point hi)
    {
        const std::size_t edges = map.rivers().size();
        std::tie(first, end) = rows.rowRun(lo, hi);
        // Most of the map or of its rows in view: a walk over the edges of its rows is cheaper than
        // gathering and sorting them.
        listed = rows.near(lo, hi, std::min<std::size_t>(edges / 4, (end - first) / 2), near);
    }
};

// Calls visit(index) for every edge that rows gives for the rectangle lo .. hi and whose rows may
// lie within it, in edge order as a walk over all edges meets them.
template <typename Visit>
void forRiverEdgesNear(const Map& map, const RiverRows& rows, Point lo, Point hi, Visit&& visit)
{
    const std::vector<RiverEdge>& edges = map.rivers();
    const RiverEdgesNear candidates(map, rows, lo, hi);
    if (!candidates.listed) {
        for (std::uint32_t i = candidates.first; i < candidates.end; ++i)
            if (riverRowsNear(edges[i], lo, hi))
                visit(i);
        return;
    }
    for (std::uint32_t index : candidates.near)
        if (riverRowsNear(edges[index], lo, hi))
            visit(index);
}

// Emits the sides near lo .. hi of the edges that rows gives for the rectangle, in edge order as
// the walk over all edges emits them; sideOf(index) is the side of an edge.
template <typename Side, typename Project, typename Emit>
void riverSegmentsOfRows(const Map& map, const RiverRows& rows, Point lo, Point hi, Side&& sideOf, Project& project,
                         Emit& emit)
{
    const std::vector<RiverEdge>& edges = map.rivers();
    const SideCopies copies(map, rows, lo, hi);
    forRiverEdgesNear(map, rows, lo, hi, [&](std::uint32_t i) {
        emitSideCopies(map, edges[i], sideOf(i), lo, hi, copies, project, emit);
    });
}

// The same as riverSegments, visiting only the edges near the rectangle; rows must index map.
template <typename Project, typename Emit>
void riverSegments(const Map& map, const RiverRows& rows, Point lo, Point hi, Project&& project, Emit&& emit)
{
    riverSegmentsOfRows(
        map, rows, lo, hi, [&](std::uint32_t i) { return riverBoundary(map, map.rivers()[i]); }, project, emit);
}

// The same with the sides of riverSides(map).
template <typename Project, typename Emit>
void riverSegments(const Map& map, const RiverRows& rows, const RiverSides& sides, Point lo, Point hi,
                   Project&& project, Emit&& emit)
{
    riverSegmentsOfRows(map, rows, lo, hi, [&](std::uint32_t i) { return sides[i]; }, project, emit);
}

}  // namespace kelmar
