#include "Hex.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <vector>

namespace kelmar {
namespace {

TEST(Hex, WorldToHexInvertsHexToWorld)
{
    for (int q = -40; q <= 40; ++q)
        for (int r = -40; r <= 40; ++r)
            ASSERT_EQ(worldToHex(hexToWorld({q, r})), (Hex{q, r})) << q << "," << r;
}

TEST(Hex, WorldToHexPicksTheCellOfEveryPointInside)
{
    // Points well inside the hexagon around a centre, in all six directions.
    for (Hex h : {Hex{0, 0}, Hex{3, -2}, Hex{-7, 5}}) {
        const Point c = hexToWorld(h);
        for (const Point& corner : corners(h)) {
            const Point inside{c.x + 0.9 * (corner.x - c.x), c.y + 0.9 * (corner.y - c.y)};
            EXPECT_EQ(worldToHex(inside), h);
        }
    }
}

TEST(Hex, BorderPointsFollowTheStrictComparisons)
{
    // Midpoint between (0,0) and (0,1): r and s both miss their integers by one half, so
    // neither strict comparison holds and the rounded values stay.
    EXPECT_EQ(worldToHex({sqrt3 / 4, 0.75}), (Hex{0, 1}));
}

TEST(Hex, CornersStartAtTheTopAndRunClockwise)
{
    const auto c = corners({0, 0});
    const Point expected[6] = {{0, -1}, {0.8660254037844386, -0.5}, {0.8660254037844386, 0.5},
                               {0, 1}, {-0.8660254037844386, 0.5}, {-0.8660254037844386, -0.5}};
    for (int i = 0; i < 6; ++i) {
        EXPECT_NEAR(c[i].x, expected[i].x, 1e-12) << i;
        EXPECT_NEAR(c[i].y, expected[i].y, 1e-12) << i;
    }
}

TEST(Hex, NeighborsAndDistance)
{
    const auto n = neighbors({2, 3});
    const Hex expected[6] = {{3, 3}, {3, 2}, {2, 2}, {1, 3}, {1, 4}, {2, 4}};
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(n[i], expected[i]) << i;
        EXPECT_EQ(distance({2, 3}, n[i]), 1);
    }
    EXPECT_EQ(distance({0, 0}, {2, -1}), 2);
    EXPECT_EQ(distance({0, 0}, {3, 3}), 6);
    EXPECT_EQ(distance({-4, 1}, {-4, 1}), 0);
}

TEST(Hex, HexToWorldUsesRowsOneAndAHalfApart)
{
    const Point p = hexToWorld({1, 2});
    EXPECT_DOUBLE_EQ(p.x, sqrt3 * 2.0);
    EXPECT_DOUBLE_EQ(p.y, 3.0);
}

}  // namespace
}  // namespace kelmar

namespace kelmar {
namespace {

// The formulas as written with the library's rounding and trigonometry, for comparison.
Hex referenceWorldToHex(Point p)
{
    const double q = 0.5773502691896257 * p.x - p.y / 3.0;
    const double r = 0.6666666666666666 * p.y;
    const double s = -q - r;
    double rq = std::round(q);
    double rr = std::round(r);
    const double rs = std::round(s);
    const double dq = std::abs(rq - q);
    const double dr = std::abs(rr - r);
    const double ds = std::abs(rs - s);
    if (dq > dr && dq > ds)
        rq = -rr - rs;
    else if (dr > ds)
        rr = -rq - rs;
    return {static_cast<std::int32_t>(rq), static_cast<std::int32_t>(rr)};
}

TEST(Hex, RoundHalfAwayIsTheLibraryRoundingEverywhere)
{
    std::vector<double> values = {0.0, -0.0, 0.5, -0.5, 1.5, -1.5, 2.5, -2.5, 0.49999999999999994,
                                  -0.49999999999999994, 1.4999999999999998, 4503599627370495.5,
                                  -4503599627370495.5, 4503599627370497.0, 9007199254740993.0, 1e300,
                                  -1e300, std::numeric_limits<double>::infinity()};
    std::mt19937_64 random(19);
    for (int i = 0; i < 200000; ++i) {
        const double whole = static_cast<double>(static_cast<std::int64_t>(random() % 2000001) - 1000000);
        // Halves, and the doubles right beside them.
        values.push_back(whole + 0.5);
        values.push_back(std::nextafter(whole + 0.5, 0.0));
        values.push_back(std::nextafter(whole + 0.5, 1e9));
        values.push_back(std::ldexp(static_cast<double>(random() >> 11), static_cast<int>(random() % 80) - 60) *
                         (random() % 2 ? 1.0 : -1.0));
    }
    for (double x : values)
        ASSERT_EQ(roundHalfAway(x), std::round(x)) << std::hexfloat << x;
    EXPECT_TRUE(std::isnan(roundHalfAway(std::nan(""))));
}

TEST(Hex, WorldToHexAndCornersMatchTheLibraryFormulas)
{
    std::mt19937_64 random(48);
    std::uniform_real_distribution<double> spread(-20000.0, 20000.0);
    for (int i = 0; i < 300000; ++i) {
        // Random points, and points on the lines where the rounding of q, r or s ties.
        const Point p{spread(random), spread(random)};
        const Hex h{static_cast<std::int32_t>(spread(random)), static_cast<std::int32_t>(spread(random))};
        const Point c = hexToWorld(h);
        for (const Point x : {p, Point{c.x + sqrt3 / 2, c.y}, Point{c.x, c.y + 0.75}, Point{c.x - sqrt3 / 4, c.y - 0.75},
                              Point{-p.x, p.y}, Point{0.5 * sqrt3 * std::round(p.x), 0.75 * std::round(p.y)}})
            ASSERT_EQ(worldToHex(x), referenceWorldToHex(x)) << x.x << " " << x.y;
        const std::array<Point, 6> got = corners(h);
        for (int k = 0; k < 6; ++k) {
            const double theta = (60.0 * k - 90.0) * pi / 180.0;
            ASSERT_EQ(got[k], (Point{c.x + std::cos(theta), c.y + std::sin(theta)})) << h.q << " " << h.r;
        }
    }
}

}  // namespace
}  // namespace kelmar
