#include "Client.h"
#include "MapJson.h"
#include "SdlHarness.h"

#include <gtest/gtest.h>

#include <cmath>

namespace kelmar {
namespace {

using test::SdlHarness;

Client operationalClient()
{
    return Client(test::loadJson(test::tileMap(12, 9, "odd-r")), {});
}

TEST(Client, OperationalMapsTranslateByIdentity)
{
    const Client client = operationalClient();
    EXPECT_EQ(&client.gameMap(), &client.map);
    EXPECT_EQ(client.gameCamera(), client.camera);
    EXPECT_EQ(client.worldMap(), nullptr);
    EXPECT_EQ(client.worldArmy(), nullptr);
    EXPECT_FALSE(client.regularMap);
    for (Hex h : {Hex{0, 0}, Hex{11, 0}, Hex{-4, 8}, Hex{7, 8}})
        EXPECT_EQ(client.gameAt(client.gameWorld(h)), h);
    EXPECT_EQ(client.riverSourceOf(3), 3u);
}

TEST(Client, MapViewBounds)
{
    const Client client = operationalClient();
    EXPECT_TRUE(client.onMap({0, 82}));
    EXPECT_TRUE(client.onMap({1009.9, 815.9}));
    EXPECT_FALSE(client.onMap({1010, 400}));
    EXPECT_FALSE(client.onMap({400, 81.9}));
    EXPECT_FALSE(client.onMap({400, 816}));
    EXPECT_FALSE(client.onMap({-0.1, 400}));
    const SDL_Rect view = client.viewport();
    EXPECT_EQ(view.x, 0);
    EXPECT_EQ(view.y, 82);
    EXPECT_EQ(view.w, 1010);
    EXPECT_EQ(view.h, 734);
}

TEST(Client, FitCentresTheMapInTheView)
{
    Client client = operationalClient();
    client.camera = Camera{};
    client.fit();
    const Point e = client.map.worldExtent();
    EXPECT_DOUBLE_EQ(client.camera.scale, std::min((850.0 - 180) / e.y, (1280.0 - 334) / e.x));
    // The middle of all cell centres lands in the middle of the view.
    const Point middle = client.camera.toScreen({(e.x - sqrt3) * 0.5, (e.y - 2) * 0.5});
    EXPECT_NEAR(middle.x, 505.0, 1e-9);
    EXPECT_NEAR(middle.y, 449.0, 1e-9);
}

TEST(Client, ZoomStopsAtTheLimits)
{
    Client client = operationalClient();
    client.camera.scale = 84.0;
    client.zoom(1.15, {300, 300});
    EXPECT_DOUBLE_EQ(client.camera.scale, 85.0);
    const Camera atLimit = client.camera;
    client.zoom(1.15, {10, 500});
    EXPECT_EQ(client.camera, atLimit);
}

TEST(Client, CenterOnDoesNotClampButFocusDoes)
{
    Client client = operationalClient();
    client.centerOn({3, 4}, 200.0);
    EXPECT_DOUBLE_EQ(client.camera.scale, 200.0);
    const Point centre = client.camera.toScreen({3, 4});
    EXPECT_DOUBLE_EQ(centre.x, 505.0);
    EXPECT_DOUBLE_EQ(centre.y, 449.0);
    EXPECT_THROW(client.focusGeography({16, 48}, 200.0), std::invalid_argument);
}

TEST(Client, WindowResizeKeepsTheCentre)
{
    Client client = operationalClient();
    const Point before = client.camera.toWorld({505, 449});
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = SDL_WINDOWEVENT_SIZE_CHANGED;
    e.window.data1 = 1480;
    e.window.data2 = 950;
    client.event(e);
    EXPECT_EQ(client.width, 1480);
    EXPECT_EQ(client.height, 950);
    const Point after = client.camera.toWorld({605, 499});
    EXPECT_NEAR(after.x, before.x, 1e-9);
    EXPECT_NEAR(after.y, before.y, 1e-9);
}

TEST(Client, DraggingMovesTheCameraByTheMotion)
{
    Client client = operationalClient();
    SDL_Event press{};
    press.type = SDL_MOUSEBUTTONDOWN;
    press.button.button = SDL_BUTTON_RIGHT;
    press.button.x = 400;
    press.button.y = 300;
    client.event(press);
    ASSERT_TRUE(client.dragging);
    const Camera before = client.camera;
    SDL_Event motion{};
    motion.type = SDL_MOUSEMOTION;
    motion.motion.x = 430;
    motion.motion.y = 290;
    motion.motion.xrel = 30;
    motion.motion.yrel = -10;
    client.event(motion);
    EXPECT_DOUBLE_EQ(client.camera.x, before.x + 30);
    EXPECT_DOUBLE_EQ(client.camera.y, before.y - 10);
    SDL_Event release = press;
    release.type = SDL_MOUSEBUTTONUP;
    client.event(release);
    EXPECT_FALSE(client.dragging);
}

TEST(Client, HighlightBelowTheOutlineZoomDrawsACross)
{
    const SdlHarness h;
    Client client = operationalClient();
    client.camera = Camera{200, 300, 1.5, 1, 1};
    h.clear();
    const SDL_Color cursor{159, 222, 235, 255};
    client.highlight(h.renderer(), {2, 2}, cursor);
    const auto pixels = h.read();
    const Point centre = client.camera.toScreen(hexToWorld({2, 2}));
    const int x = static_cast<int>(std::lround(centre.x));
    const int y = static_cast<int>(std::lround(centre.y));
    int lit = 0;
    for (int py = 0; py < h.height(); ++py)
        for (int px = 0; px < h.width(); ++px)
            lit += h.pixel(pixels, px, py) == SdlHarness::argb(cursor);
    EXPECT_EQ(lit, 13);
    for (int d = -3; d <= 3; ++d) {
        EXPECT_EQ(h.pixel(pixels, x + d, y), SdlHarness::argb(cursor));
        EXPECT_EQ(h.pixel(pixels, x, y + d), SdlHarness::argb(cursor));
    }
}

TEST(Client, OutlineAtTheDetailZoomTracesTheHexSides)
{
    const SdlHarness h;
    Client client = operationalClient();
    client.camera = Camera{200, 300, 30, 1, 1};
    h.clear();
    const SDL_Color gold{240, 194, 99, 255};
    client.outline(h.renderer(), {1, 1}, gold, false, false);
    const auto pixels = h.read();
    const auto corners = kelmar::corners({1, 1});
    for (const Point& corner : corners) {
        const Point p = client.camera.toScreen(corner);
        EXPECT_EQ(h.pixel(pixels, static_cast<int>(std::lround(p.x)), static_cast<int>(std::lround(p.y))),
                  SdlHarness::argb(gold));
    }
    const Point centre = client.camera.toScreen(hexToWorld({1, 1}));
    EXPECT_EQ(h.pixel(pixels, static_cast<int>(centre.x), static_cast<int>(centre.y)), SdlHarness::argb({0, 0, 0, 255}));
}

}  // namespace
}  // namespace kelmar
