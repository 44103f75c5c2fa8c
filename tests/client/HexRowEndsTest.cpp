// Stretches of a pixel row inside one hexagon, against the hexagon of every pixel centre.
#include "HexRowEnds.h"

#include <gtest/gtest.h>

#include <random>

namespace kelmar {
namespace {

TEST(HexRowEnds, EveryPixelBeforeTheEndIsTheHexagonsAndTheEndRarelyIs)
{
    std::mt19937 random(7);
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    constexpr int width = 1010;
    constexpr int top = 82;
    int spans = 0;
    int shortEnds = 0;
    for (int trial = 0; trial < 400; ++trial) {
        Camera camera;
        camera.scale = 2.0 + 83.0 * unit(random) * unit(random);
        camera.verticalScale = 1.0 + 0.5 * unit(random);
        camera.x = -1.0e5 * unit(random);
        camera.y = -1.0e4 * unit(random);
        const auto hexAt = [&](int x, int y) { return worldToHex(camera.toWorld({x + 0.5, y + top + 0.5})); };
        for (int y = 0; y < 700; y += 37) {
            const HexRowEnds ends(camera, y, top, width);
            for (int x = 0; x < width;) {
                const Hex hex = hexAt(x, y);
                const int end = ends.end(hex, x);
                ASSERT_GT(end, x);
                ASSERT_LE(end, width);
                for (int inside = x; inside < end; ++inside)
                    ASSERT_EQ(hexAt(inside, y), hex) << camera.scale << " " << x << " " << inside << " " << y;
                ++spans;
                if (end < width && hexAt(end, y) == hex)
                    ++shortEnds;
                x = end;
            }
        }
    }
    EXPECT_GT(spans, 100000);
    EXPECT_LT(shortEnds, spans / 1000) << spans;
}

}  // namespace
}  // namespace kelmar
