#include "Hex.h"

#include <gtest/gtest.h>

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
