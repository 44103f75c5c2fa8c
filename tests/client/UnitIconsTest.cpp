/*
 * Measures and samples unit icons drawn into a small window, then checks the terrain colours, the
 * labels and the rounding helper by value. The icon tests clear the window, draw one icon centred
 * on (50, 50) and read the pixels back, so each result depends on that icon alone.
 */
#include "Primitives.h"
#include "SdlHarness.h"
#include "UnitIcons.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>

namespace kelmar {
namespace {

using test::SdlHarness;

// Starts inside out, so the first inked pixel sets all four sides. Without any ink, right stays
// below left.
struct Extent {
    int left = 1 << 30, top = 1 << 30, right = -1, bottom = -1;
};

// Counts every pixel that is not pure white as ink, so the window must be cleared to white before
// the icon is drawn.
Extent inked(const SdlHarness& h, const std::vector<std::uint32_t>& pixels)
{
    Extent e;
    for (int y = 0; y < h.height(); ++y)
        for (int x = 0; x < h.width(); ++x)
            if (h.pixel(pixels, x, y) != SdlHarness::argb({255, 255, 255, 255})) {
                e.left = std::min(e.left, x);
                e.right = std::max(e.right, x);
                e.top = std::min(e.top, y);
                e.bottom = std::max(e.bottom, y);
            }
    return e;
}

TEST(UnitIcons, ExtentsAtSizes32And8)
{
    const SdlHarness h(100, 100);
    for (UnitClass kind : {UnitClass::Tank, UnitClass::Infantry, UnitClass::Recon}) {
        h.clear({255, 255, 255, 255});
        drawUnitIcon(h.renderer(), kind, 0, 50, 50, 32, false);
        const Extent big = inked(h, h.read());
        // 34 to 65 is 32 pixels wide, from 50 - 16 to 50 + 15, and 35 to 64 is 30 high. The small
        // icon fills 8 by 8. All three classes share these bounds.
        EXPECT_EQ(big.left, 34);
        EXPECT_EQ(big.right, 65);
        EXPECT_EQ(big.top, 35);
        EXPECT_EQ(big.bottom, 64);

        h.clear({255, 255, 255, 255});
        drawUnitIcon(h.renderer(), kind, 1, 50, 50, 8, false);
        const Extent small = inked(h, h.read());
        EXPECT_EQ(small.left, 46);
        EXPECT_EQ(small.right, 53);
        EXPECT_EQ(small.top, 46);
        EXPECT_EQ(small.bottom, 53);
    }
}

TEST(UnitIcons, SideColoursTheStripeAndSelectionTheBorder)
{
    const SdlHarness h(100, 100);
    // Returns the stripe pixel first and the border pixel second. At size 32 a grid step is one
    // pixel and the grid starts 16 before the centre, so grid 3 is at 50 - 13.
    const auto stripe = [&](int side, bool selected) {
        h.clear();
        drawUnitIcon(h.renderer(), UnitClass::Tank, side, 50, 50, 32, selected);
        const auto pixels = h.read();
        // Grid (3, 3) is in the top stripe, grid (0, 10) on the left border.
        return std::pair{h.pixel(pixels, 50 - 13, 50 - 13), h.pixel(pixels, 50 - 16, 50 - 6)};
    };
    EXPECT_EQ(stripe(0, false).first, SdlHarness::argb({64, 132, 176, 255}));
    EXPECT_EQ(stripe(1, false).first, SdlHarness::argb({171, 76, 62, 255}));
    // A side other than 0 or 1 gets the colour of side 1.
    EXPECT_EQ(stripe(7, false).first, SdlHarness::argb({171, 76, 62, 255}));
    EXPECT_EQ(stripe(0, false).second, SdlHarness::argb({77, 94, 91, 255}));
    EXPECT_EQ(stripe(0, true).second, SdlHarness::argb({240, 194, 99, 255}));
    EXPECT_EQ(stripe(0, true).first, stripe(0, false).first);
}

TEST(Primitives, TerrainColoursAndLabels)
{
    EXPECT_EQ(label(Terrain::Ice), "EIS / SCHNEE");
    EXPECT_EQ(label(Terrain::Wetland), "SUMPF");
    EXPECT_EQ(SdlHarness::argb(color(Terrain::Water)), SdlHarness::argb({56, 108, 139, 255}));
    // Values outside the enumeration are answered too, with an empty label or a fallback colour.
    EXPECT_EQ(label(static_cast<Terrain>(11)), "");
    EXPECT_EQ(SdlHarness::argb(color(static_cast<Terrain>(-1))), SdlHarness::argb({220, 229, 224, 255}));
    EXPECT_EQ(nearest(2.5), 3);
    EXPECT_EQ(nearest(-2.5), -3);
}

// The library's rounding within the range of int, at halves and the doubles beside them; beyond
// it the range's ends, and 0 for no number.
TEST(Primitives, NearestIsTheLibraryRoundingHeldToInt)
{
    std::mt19937_64 random(31);
    for (int i = 0; i < 100000; ++i) {
        // The remainder keeps the halves between -2147483646.5 and 2147483646.5, whose rounded
        // values still fit into an int, so the cast in the expected value is defined.
        const double half = static_cast<double>(static_cast<std::int64_t>(random() % 4294967294u) - 2147483647) + 0.5;
        for (const double x : {half, std::nextafter(half, -1e300), std::nextafter(half, 1e300),
                               std::ldexp(static_cast<double>(random() >> 11), -22 - static_cast<int>(random() % 60))})
            ASSERT_EQ(nearest(x), static_cast<int>(std::round(x))) << std::hexfloat << x;
    }
    // The first value is the largest double below 0.5. Adding 0.5 and cutting off the fraction
    // would give 1, where the right answer is 0.
    for (const double x : {0.49999999999999994, -0.49999999999999994, 2147483646.4999998, -2147483646.4999998})
        EXPECT_EQ(nearest(x), static_cast<int>(std::round(x))) << std::hexfloat << x;
    EXPECT_EQ(nearest(2147483647.0), 2147483647);
    // The lower end is -2147483647, one above the smallest int, so the range is symmetric.
    EXPECT_EQ(nearest(-1e300), -2147483647);
    EXPECT_EQ(nearest(std::nan("")), 0);
}

}  // namespace
}  // namespace kelmar
