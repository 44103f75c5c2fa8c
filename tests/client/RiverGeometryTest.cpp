#include "MapJson.h"
#include "RiverGeometry.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <tuple>

namespace kelmar {
namespace {

constexpr double eps = 1e-9;

// The two corners that cells a and b share, found by comparing all twelve corners.
std::vector<Point> sharedCorners(Hex a, Hex b)
{
    std::vector<Point> shared;
    for (const Point& p : corners(a))
        for (const Point& q : corners(b))
            if (std::hypot(p.x - q.x, p.y - q.y) < 1e-9)
                shared.push_back(p);
    return shared;
}

void expectSameSide(const RiverSegment& s, Point first, Point second)
{
    const bool forward = std::hypot(s.a.x - first.x, s.a.y - first.y) < 1e-9;
    const Point a = forward ? first : second;
    const Point b = forward ? second : first;
    EXPECT_NEAR(s.a.x, a.x, eps);
    EXPECT_NEAR(s.a.y, a.y, eps);
    EXPECT_NEAR(s.b.x, b.x, eps);
    EXPECT_NEAR(s.b.y, b.y, eps);
}

TEST(RiverBoundary, IsTheSideTwoNeighboursShare)
{
    const Map map = test::loadJson(test::tileMap(6, 6));
    const Hex centre{2, 2};
    for (const Hex& n : neighbors(centre)) {
        const RiverSegment side = riverBoundary(map, RiverEdge{centre, n});
        const std::vector<Point> shared = sharedCorners(centre, n);
        ASSERT_EQ(shared.size(), 2u);
        expectSameSide(side, shared[0], shared[1]);
        EXPECT_NEAR(std::hypot(side.b.x - side.a.x, side.b.y - side.a.y), 1.0, eps);
    }
}

TEST(RiverBoundary, AcrossTheSeamLiesNextToTheFirstCell)
{
    const Map map = test::loadJson(test::worldMap(10, {"p10", "p10", "p10"}));
    struct Case {
        Hex a, b, besideA;
    };
    // Row 0 runs from (0, 0) to (9, 0), row 1 from (0, 1) to (9, 1), row 2 from (-1, 2) to (8, 2).
    for (const Case& c : {Case{{0, 0}, {9, 0}, {-1, 0}}, Case{{9, 0}, {0, 0}, {10, 0}},
                          Case{{-1, 2}, {9, 1}, {-1, 1}}, Case{{9, 1}, {-1, 2}, {9, 2}}}) {
        const std::vector<Point> shared = sharedCorners(c.a, c.besideA);
        ASSERT_EQ(shared.size(), 2u);
        expectSameSide(riverBoundary(map, RiverEdge{c.a, c.b}), shared[0], shared[1]);
    }
}

TEST(RiverVertexKey, PacksTheCornerLattice)
{
    struct Case {
        Point p;
        std::uint64_t key;
    };
    for (const Case& c : {Case{{0, 0}, 0}, Case{{sqrt3 / 2, -0.5}, 0x00000001ffffffffULL},
                          Case{{-sqrt3 / 2, 1.0}, 0xffffffff00000002ULL}, Case{{3 * sqrt3, 4.5}, 0x0000000600000009ULL},
                          Case{{sqrt3 / 2 + 0.2, -0.5 + 0.2}, 0x00000001ffffffffULL}})
        EXPECT_EQ(riverVertexKey(c.p), c.key) << c.p.x << ", " << c.p.y;
}

TEST(RiverVertexKey, TouchingSidesShareTheirCornerKeys)
{
    // Every corner of a cell is a corner of two neighbours; computed from each, the keys agree.
    const Hex centre{-3, 7};
    std::set<std::uint64_t> own;
    for (const Point& p : corners(centre))
        own.insert(riverVertexKey(p));
    EXPECT_EQ(own.size(), 6u);
    for (const Hex& n : neighbors(centre)) {
        int shared = 0;
        for (const Point& p : corners(n))
            shared += own.count(riverVertexKey(p));
        EXPECT_EQ(shared, 2);
    }
}

TEST(SmoothRiverPath, MovesFreePointsTowardsTheirNeighbours)
{
    const std::vector<Point> bend{{0, 0}, {4, 4}, {8, 0}};
    struct Case {
        std::vector<Point> input;
        std::vector<bool> anchors;
        bool closed;
        int passes;
        std::vector<Point> expected;
    };
    const std::vector<Case> cases{
        {{{0, 0}, {5, 5}}, {}, false, 6, {{0, 0}, {5, 5}}},
        {{{0, 0}, {5, 5}}, {}, true, 6, {{0, 0}, {5, 5}}},
        {bend, {}, false, 0, bend},
        {bend, {}, false, 1, {{0, 0}, {4, 2}, {8, 0}}},
        {bend, {}, false, 2, {{0, 0}, {4, 1}, {8, 0}}},
        {bend, {false, true}, false, 3, bend},
        // The middle of a single edge stays where it is.
        {{{0, 0}, {3, 1}, {6, 2}}, {true, false, true}, false, 6, {{0, 0}, {3, 1}, {6, 2}}},
        {{{0, 0}, {4, 0}, {4, 4}, {0, 4}}, {}, true, 1, {{1, 1}, {3, 1}, {3, 3}, {1, 3}}},
        // Anchors shorter than the list leave the rest free.
        {{{0, 0}, {4, 0}, {4, 4}, {0, 4}}, {true}, true, 1, {{0, 0}, {3, 1}, {3, 3}, {1, 3}}},
    };
    for (std::size_t k = 0; k < cases.size(); ++k) {
        const Case& c = cases[k];
        const std::vector<Point> result = smoothRiverPath(c.input, c.anchors, c.closed, c.passes);
        ASSERT_EQ(result.size(), c.expected.size()) << "case " << k;
        for (std::size_t i = 0; i < result.size(); ++i) {
            EXPECT_NEAR(result[i].x, c.expected[i].x, eps) << "case " << k << " point " << i;
            EXPECT_NEAR(result[i].y, c.expected[i].y, eps) << "case " << k << " point " << i;
        }
    }
}

TEST(RiverSplinePoint, InterpolatesCatmullRom)
{
    const std::vector<Point> square{{0, 0}, {2, 0}, {2, 2}, {0, 2}};
    struct Case {
        int segment;
        double t;
        bool closed;
        Point expected;
    };
    for (const Case& c : {Case{0, 0.0, false, {0, 0}}, Case{1, 1.0, false, {2, 2}}, Case{2, 0.0, true, {2, 2}},
                          // An open path repeats its end points, a closed one wraps around.
                          Case{0, 0.5, false, {1, -0.125}}, Case{0, 0.5, true, {1, -0.25}},
                          Case{3, 0.5, true, {-0.25, 1}}, Case{-1, 0.5, true, {-0.25, 1}},
                          Case{3, 0.5, false, {-0.125, 2}}}) {
        const Point p = riverSplinePoint(square, c.segment, c.t, c.closed);
        EXPECT_NEAR(p.x, c.expected.x, eps) << c.segment << " " << c.t << " " << c.closed;
        EXPECT_NEAR(p.y, c.expected.y, eps) << c.segment << " " << c.t << " " << c.closed;
    }
    EXPECT_EQ(riverSplinePoint({}, 2, 0.5, true), (Point{0, 0}));
}

using Emitted = std::tuple<double, double, double, double, const RiverEdge*>;

template <typename Walk>
std::vector<Emitted> collect(Walk walk)
{
    std::vector<Emitted> out;
    walk([](Point p) { return Point{p.x * 10.0, p.y * 10.0}; },
         [&](Point a, Point b, const RiverEdge& edge) { out.emplace_back(a.x, a.y, b.x, b.y, &edge); });
    return out;
}

TEST(RiverSegments, KeepsSidesNearTheRectangleInEveryCopy)
{
    nlohmann::json doc = test::worldMap(10, {"p10", "p10", "p10", "p10"});
    // Column 0 and column 9 of row 2, across the seam.
    doc["river_edges"].push_back({{"a", test::cell(-1, 2)}, {"b", test::cell(8, 2)}});
    doc["river_edges"].push_back({{"a", test::cell(3, 2)}, {"b", test::cell(3, 3)}});
    const Map map = test::loadJson(doc);
    const RiverEdge& seam = map.rivers()[0];
    const RiverSegment side = riverBoundary(map, seam);
    const double m = (side.a.x + side.b.x) / 2;
    const double p = map.period();
    struct Case {
        Point lo, hi;
        std::size_t copies;
    };
    // The side's rows reach from y = 2 to y = 4, its middle reaches one unit to either side.
    const std::vector<Case> cases{
        {{m - 0.5, 0}, {m + 0.5, 3}, 1},        {{m - 0.5, 4.0}, {m + 0.5, 10}, 1},
        {{m - 0.5, 4.01}, {m + 0.5, 10}, 0},    {{m - 0.5, -5}, {m + 0.5, 2.0}, 1},
        {{m - 0.5, -5}, {m + 0.5, 1.99}, 0},    {{m + 1.01, 0}, {m + p - 1.01, 3}, 0},
        {{m + 0.99, 0}, {m + p - 1.01, 3}, 1},  {{m - 0.5, 0}, {m + 2 * p + 0.5, 3}, 3},
    };
    for (const Case& c : cases) {
        const std::vector<Emitted> out =
            collect([&](auto project, auto emit) { riverSegments(map, c.lo, c.hi, project, emit); });
        std::vector<double> offsets;
        for (const auto& [ax, ay, bx, by, edge] : out) {
            if (edge != &seam)
                continue;
            // Projected ends of the side moved by a whole period.
            offsets.push_back(ax / 10.0 - side.a.x);
            EXPECT_NEAR(bx / 10.0 - side.b.x, offsets.back(), 1e-9);
            EXPECT_NEAR(ay, side.a.y * 10.0, 1e-9);
            EXPECT_NEAR(by, side.b.y * 10.0, 1e-9);
        }
        ASSERT_EQ(offsets.size(), c.copies) << c.lo.x << " " << c.lo.y << " " << c.hi.x << " " << c.hi.y;
        for (std::size_t k = 0; k < offsets.size(); ++k)
            EXPECT_NEAR(offsets[k], static_cast<double>(k) * p, 1e-9);
    }
}

TEST(RiverSegments, RowIndexAndStoredSidesGiveTheSameEmissions)
{
    // Edges in a scrambled order, so that index order and row order differ, and the same edges
    // in the order of their upper rows, as a map file's rows give them.
    const int width = 40;
    const int height = 30;
    const Map plain = test::loadJson(test::worldMap(width, std::vector<std::string>(height, "p40")));
    std::set<std::uint64_t> seen;
    std::uint32_t state = 12345;
    const auto random = [&](int n) {
        state = state * 1664525u + 1013904223u;
        return static_cast<int>((state >> 8) % static_cast<std::uint32_t>(n));
    };
    std::vector<std::pair<Hex, Hex>> scrambled;
    for (int i = 0; i < 900; ++i) {
        const Hex a = plain.hexAt(random(width), random(height));
        const std::vector<Hex> next = plain.adjacent(a);
        const Hex b = next[static_cast<std::size_t>(random(static_cast<int>(next.size())))];
        if (seen.insert(plain.edgeKey(a, b)).second)
            scrambled.emplace_back(a, b);
    }
    std::vector<std::pair<Hex, Hex>> byRows = scrambled;
    std::stable_sort(byRows.begin(), byRows.end(), [](const auto& x, const auto& y) {
        return std::min(x.first.r, x.second.r) < std::min(y.first.r, y.second.r);
    });
    for (const auto& edges : {scrambled, byRows}) {
        nlohmann::json doc = test::worldMap(width, std::vector<std::string>(height, "p40"));
        for (const auto& [a, b] : edges)
            doc["river_edges"].push_back({{"a", test::cell(a.q, a.r)}, {"b", test::cell(b.q, b.r)}});
        const Map map = test::loadJson(doc);
        const RiverRows rows(map);
        ASSERT_EQ(rows.edgeCount(), map.rivers().size());
        const RiverSides sides = riverSides(map);
        int nonEmpty = 0;
        for (int view = 0; view < 200; ++view) {
            // Every third view is a strip a pan brings in: narrow and as tall as the map.
            const bool strip = view % 3 == 0;
            Point lo{random(4000) / 10.0 - 150.0, strip ? -2.0 : random(600) / 10.0 - 8.0};
            Point hi{lo.x + random(strip ? 40 : 1500) / 10.0, strip ? 46.0 : lo.y + random(250) / 10.0};
            // The others end at the reach of a side's copy, or at a double beside it; the walks
            // over the rows then hold such a copy to its side's own range.
            const RiverSegment side = sides[static_cast<std::size_t>(random(static_cast<int>(sides.size())))];
            const double reach = (side.a.x + side.b.x) * 0.5 + (random(3) - 1) * map.period();
            const double end = view % 3 == 1 ? reach + 1.0 : reach - 1.0;
            const double toward[] = {-1e300, end, 1e300};
            if (!strip)
                (view % 3 == 1 ? lo.x : hi.x) = std::nextafter(end, toward[random(3)]);
            if (hi.x < lo.x)
                std::swap(lo.x, hi.x);
            const auto all = collect([&](auto project, auto emit) { riverSegments(map, lo, hi, project, emit); });
            const auto indexed =
                collect([&](auto project, auto emit) { riverSegments(map, rows, lo, hi, project, emit); });
            const auto stored =
                collect([&](auto project, auto emit) { riverSegments(map, rows, sides, lo, hi, project, emit); });
            EXPECT_EQ(indexed, all) << lo.x << " " << lo.y << " " << hi.x << " " << hi.y;
            EXPECT_EQ(stored, all) << lo.x << " " << lo.y << " " << hi.x << " " << hi.y;
            nonEmpty += !all.empty();
        }
        EXPECT_GT(nonEmpty, 100);
    }
}

// Floor and ceiling of a quotient are those of the division, on whole multiples of the divisor
// and a unit in the last place either side of them as well as between.
TEST(RiverSegments, QuotientBoundsAreThoseOfTheDivision)
{
    for (const double d : {sqrt3 * 40.0, sqrt3 * 8000.0, 0.3}) {
        const double inverse = 1.0 / d;
        for (int k = -5; k <= 5; ++k)
            for (const double n : {k * d, (k + 0.5) * d, (k + 0.999999999) * d}) {
                for (const double m : {std::nextafter(n, -1e300), n, std::nextafter(n, 1e300)}) {
                    EXPECT_EQ(floorOfQuotient(m, d, inverse), std::floor(m / d)) << m << " " << d;
                    EXPECT_EQ(ceilOfQuotient(m, d, inverse), std::ceil(m / d)) << m << " " << d;
                }
            }
    }
}

// Edges in the order of their upper rows are walked by the run of the rows near a view alone;
// in any other order all of them are.
TEST(RiverRows, RowRunHoldsTheEdgesOfTheRowsNearAView)
{
    const int width = 40;
    const int height = 64;
    nlohmann::json doc = test::worldMap(width, std::vector<std::string>(height, "p40"));
    for (int r = 0; r < height; ++r)
        doc["river_edges"].push_back({{"a", test::cell(5, r)}, {"b", test::cell(6, r)}});
    const Map ordered = test::loadJson(doc);
    std::swap(doc["river_edges"][0], doc["river_edges"][height - 1]);
    const Map unordered = test::loadJson(doc);
    const RiverRows rows(ordered);
    const RiverRows scrambled(unordered);
    const auto edges = static_cast<std::uint32_t>(height);
    // Rows 40 .. 45 lie within y = 60 .. 68.
    const auto [first, end] = rows.rowRun({0.0, 60.0}, {10.0, 68.0});
    EXPECT_LE(first, 40u);
    EXPECT_GE(end, 46u);
    EXPECT_LT(end - first, edges / 2);
    for (std::uint32_t i = 0; i < edges; ++i) {
        if (riverRowsNear(ordered.rivers()[i], {0.0, 60.0}, {10.0, 68.0})) {
            EXPECT_TRUE(first <= i && i < end) << i;
        }
    }
    const auto [beyondFirst, beyondEnd] = rows.rowRun({0.0, 500.0}, {10.0, 600.0});
    EXPECT_EQ(beyondFirst, beyondEnd);
    EXPECT_EQ(scrambled.rowRun({0.0, 60.0}, {10.0, 68.0}), std::pair(0u, edges));
}

}  // namespace
}  // namespace kelmar
