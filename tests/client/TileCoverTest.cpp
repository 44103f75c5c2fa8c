/*
 * Feeds single triangles to a TileCover of 100 by 70 pixels and compares the rectangles it
 * reports, which are runs of 16-pixel tiles cut off at the picture's edges.
 */
#include "TileCover.h"

#include <gtest/gtest.h>

#include <array>
#include <limits>
#include <vector>

namespace kelmar {
namespace {

using Rect = std::array<int, 4>;

// Takes the corners three to a triangle, with a vertex of its own for each. The rectangles become
// arrays because SDL_Rect has no comparison.
std::vector<Rect> cover(std::vector<SDL_FPoint> corners)
{
    std::vector<SDL_Vertex> vertices;
    std::vector<int> indices;
    for (const SDL_FPoint p : corners) {
        indices.push_back(static_cast<int>(vertices.size()));
        vertices.push_back({p, {255, 255, 255, 255}, {0, 0}});
    }
    TileCover tiles(100, 70);
    tiles.add(vertices, indices);
    std::vector<Rect> rects;
    for (const SDL_Rect& r : tiles.rects())
        rects.push_back({r.x, r.y, r.w, r.h});
    return rects;
}

TEST(TileCover, MarksTheTilesUnderEachTriangleWithAPixelToSpare)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Case {
        const char* what;
        std::vector<SDL_FPoint> corners;
        std::vector<Rect> rects;
    };
    // The spare pixel decides the first two cases: a corner at 12 stays within tile 0, while 15 +
    // 1 = 16 reaches the next, so the run becomes 32 wide.
    const std::vector<Case> cases{
        {"inside one tile", {{2, 2}, {12, 2}, {2, 12}}, {{0, 0, 16, 16}}},
        {"a pixel from the next tile", {{2, 2}, {15, 2}, {2, 12}}, {{0, 0, 32, 16}}},
        {"a run along a row, cut at the right", {{40, 40}, {99, 40}, {99, 44}}, {{32, 32, 68, 16}}},
        {"two rows, cut at the bottom", {{1, 60}, {2, 69}, {3, 64}}, {{0, 48, 16, 16}, {0, 64, 16, 6}}},
        {"two triangles", {{2, 2}, {3, 3}, {2, 3}, {70, 40}, {71, 41}, {70, 41}},
         {{0, 0, 16, 16}, {64, 32, 16, 16}}},
        {"beyond the picture", {{-50, 5}, {-40, 5}, {-45, 9}, {5, 200}, {9, 200}, {7, 210}}, {}},
        {"a corner that is not a number", {{nan, 5}, {20, 5}, {5, 20}}, {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(cover(c.corners), c.rects) << c.what;
}

}  // namespace
}  // namespace kelmar
