/*
 * Renders whole client frames into a test window and compares single pixels with the expected
 * terrain colours, from flat and textured fields to the world raster and the minimap. Most tests
 * build a map document, load it into a Client, set the camera, render and only then read the
 * pixels back. The sampled positions come from the client's own camera or minimap geometry, so
 * they follow the view. The raster test compares complete pictures instead, and the WorldOverview
 * test checks plain arithmetic without drawing.
 */
#include "Client.h"
#include "MapJson.h"
#include "Primitives.h"
#include "SdlHarness.h"

#include <gtest/gtest.h>

#include <cmath>

namespace kelmar {
namespace {

using test::SdlHarness;

// Rounds to the nearest pixel without checking bounds, so the point has to lie inside the window.
std::uint32_t at(const SdlHarness& h, const std::vector<std::uint32_t>& pixels, Point p)
{
    return h.pixel(pixels, static_cast<int>(std::lround(p.x)), static_cast<int>(std::lround(p.y)));
}

TEST(TerrainLayer, OperationalFieldsInTheirFlatColours)
{
    const SdlHarness h;
    auto doc = test::tileMap(6, 5, "odd-r");
    // Tiles are stored row by row, six to a row: index 7 is column 1 of row 1 and index 8 is
    // column 2, the fields looked up below with hexAt.
    doc["tiles"][7]["terrain"] = "city";
    doc["tiles"][8]["terrain"] = "water";
    Client client(test::loadJson(doc), {});
    client.centerOn({4, 3}, 10.0);
    client.render(h.renderer());
    const auto pixels = h.read();
    const Hex city = client.map.hexAt(1, 1);
    const Hex water = client.map.hexAt(2, 1);
    EXPECT_EQ(at(h, pixels, client.camera.toScreen(hexToWorld(city))), SdlHarness::argb(color(Terrain::City)));
    EXPECT_EQ(at(h, pixels, client.camera.toScreen(hexToWorld(water))), SdlHarness::argb(color(Terrain::Water)));
    EXPECT_EQ(at(h, pixels, client.camera.toScreen(hexToWorld({0, 0}))), SdlHarness::argb(color(Terrain::Plain)));
    // Outside the map the background shows.
    EXPECT_EQ(h.pixel(pixels, 3, 90), SdlHarness::argb({19, 31, 34, 255}));
}

TEST(TerrainLayer, DetailZoomTexturesAllButCityFields)
{
    const SdlHarness h;
    auto doc = test::tileMap(6, 5, "odd-r");
    doc["tiles"][7]["terrain"] = "city";
    Client client(test::loadJson(doc), {});
    client.terrainArt.load(h.renderer(), KELMAR_DATA_DIR);
    client.cityGraphics.load(h.renderer(), KELMAR_DATA_DIR, "city-marker.bmp");
    client.centerOn({4, 3}, 40.0);
    client.render(h.renderer());
    const auto pixels = h.read();
    // Below the city marker, which covers 64 of the field's 80 pixels.
    const Point city = client.camera.toScreen(hexToWorld(client.map.hexAt(1, 1)));
    // At scale 40 the field reaches 40 pixels below its centre and the marker 32, so 36 lies on
    // bare ground between them.
    EXPECT_EQ(at(h, pixels, {city.x, city.y + 36}), SdlHarness::argb(color(Terrain::City)));
    // Textured plain fields are not all one flat colour.
    int flat = 0;
    int samples = 0;
    const Point centre = client.camera.toScreen(hexToWorld(client.map.hexAt(3, 2)));
    // Takes 7 by 7 samples, 49 in all. Some texels may happen to equal the flat colour, so one
    // that differs is enough.
    for (int dy = -15; dy <= 15; dy += 5)
        for (int dx = -15; dx <= 15; dx += 5, ++samples)
            flat += at(h, pixels, {centre.x + dx, centre.y + dy}) == SdlHarness::argb(color(Terrain::Plain));
    EXPECT_LT(flat, samples);
}

// A small world: water on the left half of every row, plain and forest on the right.
Client smallWorld()
{
    // Each of the 16 rows has 16 water, 8 plain and 8 forest fields: columns 0 to 15, 16 to 23 and
    // 24 to 31. The tests choose their sample columns by these ranges.
    return Client(test::loadJson(test::worldMap(32, std::vector<std::string>(16, "w16p8f8"))), {});
}

TEST(TerrainLayer, WorldRasterShowsWaterAndLand)
{
    const SdlHarness h;
    Client client = smallWorld();
    client.centerOn({30, 12}, 5.0);
    client.render(h.renderer());
    const auto pixels = h.read();
    EXPECT_EQ(at(h, pixels, client.camera.toScreen(hexToWorld(client.map.hexAt(8, 8)))),
              SdlHarness::argb(color(Terrain::Water)));
    EXPECT_EQ(at(h, pixels, client.camera.toScreen(hexToWorld(client.map.hexAt(28, 8)))),
              SdlHarness::argb(color(Terrain::Forest)));
}

TEST(TerrainLayer, RasterReusedAfterAWholePixelPanMatchesAFreshOne)
{
    const SdlHarness h;
    // Two whole shifts and a fractional one; each must end in the picture a new client draws.
    for (const double shift : {3.0, -7.0, 2.5}) {
        Client panned = smallWorld();
        panned.camera.scale = 3.0;
        // This first frame gives the client a raster to reuse. Without it the second render would
        // itself start fresh and the comparison would prove nothing.
        panned.render(h.renderer());
        panned.camera.x += shift;
        panned.camera.y -= 2.0;
        panned.render(h.renderer());
        const auto reused = h.read();

        Client fresh = smallWorld();
        fresh.camera = panned.camera;
        // Wipes the panned picture, so that pixels left over from it cannot make the two agree.
        h.clear();
        fresh.render(h.renderer());
        EXPECT_EQ(reused, h.read()) << shift;
    }
}

TEST(WorldOverview, ViewFramesSplitAtTheSeam)
{
    WorldOverview mini;
    // A world of 100 by 50 on an area of 200 by 100 gives two minimap pixels per world unit. World
    // y starts at -1, the top corner of the first row, so y = -1 lands on the area's top at 20.
    mini.period = 100;
    mini.height = 50;
    mini.area = {10, 20, 200, 100};
    // The view is 160 wide, more than the period of 100, so it gives one frame over the full width
    // instead of overlapping pieces.
    ASSERT_EQ(mini.viewport({-10, 0}, {150, 20}).size(), 1u);
    EXPECT_DOUBLE_EQ(mini.viewport({-10, 0}, {150, 20})[0].w, 200);
    // 90 to 120 crosses the seam at 100. The part 90 to 100 starts at 10 + 180 = 190 and is 20
    // wide; the rest wraps to 0 to 20, at 10 and 40 wide.
    const auto across = mini.viewport({90, -1}, {120, 24});
    ASSERT_EQ(across.size(), 2u);
    EXPECT_DOUBLE_EQ(across[0].x, 190);
    EXPECT_DOUBLE_EQ(across[0].w, 20);
    EXPECT_DOUBLE_EQ(across[1].x, 10);
    EXPECT_DOUBLE_EQ(across[1].w, 40);
    EXPECT_DOUBLE_EQ(across[0].y, 20);
    EXPECT_DOUBLE_EQ(across[0].h, 50);
    EXPECT_TRUE(mini.viewport({0, -30}, {10, -5}).empty());
    EXPECT_TRUE(mini.viewport({0, 60}, {10, 80}).empty());
    // x = -25 wraps to 75, so 10 + 150 = 160, and y gives 20 + (24 + 1) * 2 = 70. The way back
    // yields 75, not the -25 put in.
    const Point p = mini.toMini({-25, 24});
    EXPECT_DOUBLE_EQ(p.x, 160);
    EXPECT_DOUBLE_EQ(p.y, 70);
    EXPECT_DOUBLE_EQ(mini.toWorld(p).x, 75);
    EXPECT_TRUE(mini.contains({10, 20}));
    // The right edge, 10 + 200, no longer belongs to the area, while the left and top edges do.
    EXPECT_FALSE(mini.contains({210, 20}));
}

TEST(TerrainLayer, MinimapShowsTheWorldAndTheViewFrame)
{
    const SdlHarness h;
    Client client = smallWorld();
    client.render(h.renderer());
    const auto pixels = h.read();
    const WorldOverview mini = client.miniGeometry();
    EXPECT_EQ(at(h, pixels, mini.toMini(hexToWorld(client.map.hexAt(6, 8)))), SdlHarness::argb(color(Terrain::Water)));
    EXPECT_EQ(at(h, pixels, mini.toMini(hexToWorld(client.map.hexAt(20, 8)))), SdlHarness::argb(color(Terrain::Plain)));
    // The whole world is in view: the frame runs along the minimap's top edge.
    EXPECT_EQ(h.pixel(pixels, 1280 - 256 + 100, 125), SdlHarness::argb({240, 194, 99, 255}));
}

}  // namespace
}  // namespace kelmar
