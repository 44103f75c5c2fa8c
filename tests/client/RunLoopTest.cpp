#include "MapJson.h"
#include "RunLoop.h"
#include "SdlHarness.h"
#include "TempFolder.h"

#include <gtest/gtest.h>

#include <limits>

namespace kelmar {
namespace {

using test::SdlHarness;

SDL_Event motion(int x, int y, int dx, int dy)
{
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.x = x;
    e.motion.y = y;
    e.motion.xrel = dx;
    e.motion.yrel = dy;
    e.motion.state = SDL_BUTTON_RMASK;
    return e;
}

TEST(RunLoop, MergesABurstOfMouseMotion)
{
    const SdlHarness h;
    Client client(test::loadJson(test::tileMap(12, 9, "odd-r")), {});
    RunLoop loop(client, h.renderer(), false, "", "", 0, "");
    SDL_PumpEvents();
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    client.dragging = true;
    const Camera before = client.camera;
    for (SDL_Event e : {motion(402, 300, 2, 0), motion(405, 301, 3, 1), motion(404, 301, -1, 0)})
        ASSERT_EQ(SDL_PushEvent(&e), 1);
    loop.tick();
    EXPECT_EQ(loop.exitCode(), 0);
    EXPECT_EQ(client.mouse, (Point{404, 301}));
    EXPECT_DOUBLE_EQ(client.camera.x, before.x + 4);
    EXPECT_DOUBLE_EQ(client.camera.y, before.y + 1);
    EXPECT_EQ(loop.frame(), 1);
}

TEST(RunLoop, SavesTheFourthFrameAndStops)
{
    const SdlHarness h;
    const test::TempFolder folder;
    const auto image = folder.path() / "frame.bmp";
    Client client(test::loadJson(test::tileMap(12, 9, "odd-r")), {});
    RunLoop loop(client, h.renderer(), false, image.string(), "", 0, "");
    for (int i = 0; i < 3; ++i) {
        loop.tick();
        ASSERT_TRUE(client.running);
        ASSERT_FALSE(std::filesystem::exists(image));
    }
    loop.tick();
    EXPECT_FALSE(client.running);
    EXPECT_EQ(loop.exitCode(), 0);
    SDL_Surface* saved = SDL_LoadBMP(image.string().c_str());
    ASSERT_NE(saved, nullptr);
    EXPECT_EQ(saved->w, 1280);
    EXPECT_EQ(saved->h, 850);
    SDL_FreeSurface(saved);
}

TEST(RunLoop, AnErrorInATickEndsTheRunWithExitCodeOne)
{
    const SdlHarness h;
    const test::TempFolder folder;
    Client client(test::loadJson(test::tileMap(12, 9, "odd-r")), {});
    RunLoop loop(client, h.renderer(), false, (folder.path() / "missing" / "x.bmp").string(), "", 0, "");
    for (int i = 0; i < 4; ++i)
        loop.tick();
    EXPECT_FALSE(client.running);
    EXPECT_EQ(loop.exitCode(), 1);
    EXPECT_FALSE(loop.error().empty());
    EXPECT_EQ(loop.frame(), 3);
}

// A stop is held for 2500 ms / speed: any speed, even one no option lets through, gives a hold
// within the clock's range, from holding the first stop for good to one stop per tick.
TEST(RunLoop, TheTourHoldsEachStopForItsSpeed)
{
    const SdlHarness h;
    for (const double speed : {1e-300, 0.0, -1.0, std::numeric_limits<double>::quiet_NaN(),
                               std::numeric_limits<double>::infinity()}) {
        SCOPED_TRACE(speed);
        Client client(test::loadJson(test::tileMap(12, 9, "odd-r")), {});
        RunLoop loop(client, h.renderer(), true, "", "", 0, "");
        loop.tour = true;
        loop.tourSpeed = speed;
        for (int i = 0; i < 12 && client.running; ++i)
            loop.tick();
        if (speed == std::numeric_limits<double>::infinity()) {
            // One stop a tick (a tile map shows itself whole at the geographic stops) to the tour's end.
            EXPECT_EQ(loop.error(), "");
            EXPECT_FALSE(client.running);
            EXPECT_EQ(loop.frame(), 12);
        } else {
            EXPECT_TRUE(client.running) << loop.error();
            EXPECT_EQ(loop.frame(), 12);
        }
    }
}

}  // namespace
}  // namespace kelmar
