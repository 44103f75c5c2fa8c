#include "CityGraphics.h"

#include "CityPictures.h"
#include "SdlHarness.h"
#include "TempFolder.h"

#include <gtest/gtest.h>

namespace kelmar {
namespace {

using test::SdlHarness;

TEST(CityGraphics, SizeStyleByPopulation)
{
    const std::pair<std::int64_t, int> cases[] = {
        {0, 0}, {19'999, 0}, {20'000, 1}, {99'999, 1}, {100'000, 2}, {999'999, 2}, {1'000'000, 3}, {30'000'000, 3}};
    for (const auto& [population, style] : cases)
        EXPECT_EQ(sizeStyle(population), style) << population;
}

TEST(CityGraphics, DrawsTheStylePictureOrTheMarker)
{
    const SdlHarness h;
    test::TempFolder folder;
    test::writeCityPictures(folder.path());
    CityGraphics graphics;
    graphics.load(h.renderer(), folder.path(), "city-marker.bmp");
    const auto centreAfter = [&](int style) {
        h.clear();
        graphics.draw(h.renderer(), {100.5, 60.5}, 20, style);
        const auto pixels = h.read();
        // The picture covers 90.5 .. 110.5: pixel 91 is in, pixel 89 is not.
        EXPECT_EQ(h.pixel(pixels, 89, 60), 0xff000000u) << style;
        EXPECT_EQ(h.pixel(pixels, 91, 52), h.pixel(pixels, 100, 60)) << style;
        return h.pixel(pixels, 100, 60);
    };
    // Without the sheet every style falls back to the marker.
    EXPECT_EQ(centreAfter(2), SdlHarness::argb(test::markerColour));
    graphics.loadSizes(h.renderer(), folder.path(), "city-size-markers.bmp");
    for (int style = 0; style < CityGraphics::sizeStyles; ++style)
        EXPECT_EQ(centreAfter(style), SdlHarness::argb(test::styleColours[style]));
    EXPECT_EQ(centreAfter(-1), SdlHarness::argb(test::markerColour));
    EXPECT_EQ(centreAfter(4), SdlHarness::argb(test::markerColour));
}

TEST(CityGraphics, RefusesPicturesOfTheWrongShape)
{
    const SdlHarness h;
    test::TempFolder folder;
    const SDL_Color colours[4] = {test::markerColour, test::markerColour, test::markerColour, test::markerColour};
    test::writePicture(folder.path() / "small.bmp", 256, 255, colours);
    test::writePicture(folder.path() / "marker.bmp", 256, 256, colours);
    test::writePicture(folder.path() / "opaque.bmp", 1024, 256, colours, SDL_PIXELFORMAT_RGB888);
    folder.write("broken.bmp", "BM no picture");
    struct Case {
        bool sheet;
        std::string file;
        std::string message;
    };
    const Case cases[] = {
        {false, "small.bmp", "Ungueltige Stadtgrafik"},
        {true, "marker.bmp", "Ungueltige Stadtgroessen-Grafik"},
        {true, "opaque.bmp", "Ungueltige Stadtgroessen-Grafik"},
    };
    CityGraphics graphics;
    for (const Case& c : cases) {
        try {
            if (c.sheet)
                graphics.loadSizes(h.renderer(), folder.path(), c.file);
            else
                graphics.load(h.renderer(), folder.path(), c.file);
            ADD_FAILURE() << c.file << " loaded";
        } catch (const std::runtime_error& e) {
            EXPECT_EQ(std::string(e.what()), c.message) << c.file;
        }
    }
    // Unreadable files carry SDL's own text.
    for (const char* file : {"broken.bmp", "missing.bmp"})
        EXPECT_THROW(graphics.load(h.renderer(), folder.path(), file), std::runtime_error) << file;
    EXPECT_FALSE(graphics.texture);
    EXPECT_FALSE(graphics.sizes);
}

}  // namespace
}  // namespace kelmar
