// A game played through the client's event handling, as a player would.
#include "Client.h"
#include "MapJson.h"
#include "SdlHarness.h"
#include "SyntheticInput.h"
#include "TempFolder.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace kelmar {
namespace {

using nlohmann::json;
using test::SdlHarness;

// Plain fields 10 x 6 split by a river between q 4 and q 5 from top to bottom; Blue's tank
// faces a Red infantry unit across open ground west of it.
json fieldMap()
{
    json doc = test::tileMap(10, 6, "odd-r");
    doc["name"] = "Uebungsplatz";
    for (int r = 0; r < 6; ++r) {
        doc["river_edges"].push_back({{"a", test::cell(4, r)}, {"b", test::cell(5, r)}});
        if (r < 5)
            doc["river_edges"].push_back({{"a", test::cell(5, r)}, {"b", test::cell(4, r + 1)}});
    }
    return doc;
}

json unitFile()
{
    const json costs = {{"plain", 1}, {"forest", 2}, {"hills", 2}, {"mountain", nullptr}, {"city", 1},
                        {"water", nullptr}, {"farmland", 1}, {"wetland", 2}, {"desert", 1}, {"ice", 2},
                        {"scrub", 1}};
    return {{"schema_version", 1},
            {"types", {{{"id", "panzer"}, {"name", "Panzer"}, {"class", "tank"}, {"movement", 6}, {"road_cost", 1}, {"costs", costs}},
                       {{"id", "jaeger"}, {"name", "Jaeger"}, {"class", "infantry"}, {"movement", 3}, {"road_cost", 1}, {"costs", costs}}}},
            {"operation_units",
             {{{"id", 1}, {"side", 0}, {"name", "Panzer 1"}, {"type", "panzer"}, {"q", 1}, {"r", 2}},
              {{"id", 2}, {"side", 0}, {"name", "Panzer 2"}, {"type", "panzer"}, {"q", 0}, {"r", 4}},
              {{"id", 7}, {"side", 1}, {"name", "Jaeger 7"}, {"type", "jaeger"}, {"q", 3}, {"r", 2}}}}};
}

json battleFile()
{
    return {{"schema_version", 1},
            {"operation", {{"round_limit", 6}, {"seed", 7}, {"objectives", {{{"name", "Furt"}, {"q", 7}, {"r", 2}}}}}}};
}

class Play : public testing::Test {
protected:
    Play()
    {
        folder_.write("world.json", fieldMap().dump());
        folder_.write("units.json", unitFile().dump());
        folder_.write("battles.json", battleFile().dump());
        client_.army = Army::load(client_.gameMap(), folder_.path() / "units.json");
        client_.battle = Battle::load(client_.gameMap(), client_.army, folder_.path() / "battles.json");
        client_.keepOperationStart();
        client_.updateHover();
    }

    void click(Point p, Uint8 button = SDL_BUTTON_LEFT) { test::click(client_, p, button); }
    void key(SDL_Keycode symbol, bool repeat = false) { test::press(client_, symbol, repeat); }

    Point screenOf(Hex h) const { return client_.camera.toScreen(client_.gameWorld(h)); }

    void clickCell(Hex h) { click(screenOf(h)); }

    const Unit& unit(int id) const { return *client_.army.find(id); }

    const test::TempFolder folder_;
    Client client_{test::loadJson(fieldMap()), {}};
};

TEST_F(Play, SelectFromTheListShowsTheRange)
{
    click({1280 - 200.0, 285 + 14.0});
    ASSERT_EQ(client_.selectedUnit, 1);
    EXPECT_DOUBLE_EQ(client_.camera.scale, 18.0);
    EXPECT_TRUE(client_.range.count({3, 1}));
    // The river blocks the way east beyond the enemy's row.
    EXPECT_FALSE(client_.range.count({5, 2}));
    EXPECT_TRUE(client_.movementPreviewVisible());
}

TEST_F(Play, MoveAlongThePathThenTheRangeIsSpent)
{
    client_.selectUnit(1, true);
    clickCell({1, 1});
    EXPECT_EQ(client_.movementMessage, "Bewegung ausgefuehrt");
    EXPECT_EQ(unit(1).position, (Hex{1, 1}));
    EXPECT_EQ(client_.selected, (Hex{1, 1}));
    EXPECT_FALSE(client_.movementPreviewVisible());
}

TEST_F(Play, ClickingAnEnemyAttacksAndRedPlaysAfterEnter)
{
    client_.selectUnit(1, true);
    const int before = unit(7).strength;
    clickCell({2, 2});
    ASSERT_EQ(unit(1).position, (Hex{2, 2}));
    clickCell({3, 2});
    EXPECT_TRUE(unit(1).attacked);
    EXPECT_FALSE(client_.battle->log().empty());
    EXPECT_EQ(client_.movementMessage, client_.battle->log().back());
    EXPECT_LT(client_.army.find(7) ? unit(7).strength : 0, before);

    const std::size_t logLines = client_.battle->log().size();
    key(SDLK_RETURN);
    EXPECT_EQ(client_.movementMessage, "KI-Zug beendet. Blau am Zug.");
    EXPECT_FALSE(client_.selectedUnit);
    EXPECT_EQ(client_.battle->activeSide(), 0);
    EXPECT_EQ(client_.battle->round(), 2);
    EXPECT_GE(client_.battle->log().size(), logLines);
    // Holding Enter ends only one turn.
    key(SDLK_RETURN, true);
    EXPECT_EQ(client_.battle->round(), 2);
}

TEST_F(Play, RedUnitsCanBeInspectedButNotMoved)
{
    client_.camera.scale = 20.0;
    client_.panTo(client_.gameWorld({3, 2}));
    clickCell({3, 2});
    ASSERT_EQ(client_.selectedUnit, 7);
    EXPECT_TRUE(client_.range.empty());
    client_.moveTo({3, 3});
    EXPECT_EQ(client_.movementMessage, "Rot wird von der KI gesteuert");
    EXPECT_EQ(unit(7).position, (Hex{3, 2}));
}

TEST_F(Play, RightClickPansInsteadOfSelecting)
{
    client_.camera.scale = 20.0;
    client_.panTo(client_.gameWorld({1, 2}));
    click(screenOf({1, 2}), SDL_BUTTON_RIGHT);
    EXPECT_FALSE(client_.selectedUnit);
    client_.selectUnit(1, false);
    click(screenOf({1, 2}), SDL_BUTTON_MIDDLE);
    EXPECT_FALSE(client_.selectedUnit);
    EXPECT_FALSE(client_.dragging);
}

TEST_F(Play, TheRoundLimitEndsTheGameWithItsBanner)
{
    for (int turn = 0; turn < 6; ++turn)
        key(SDLK_RETURN);
    ASSERT_TRUE(client_.battle->finished());
    EXPECT_EQ(client_.movementMessage, client_.battle->status());
    // Ending a turn after the end only shows the final status.
    key(SDLK_RETURN);
    EXPECT_EQ(client_.movementMessage, client_.battle->status());
    const SdlHarness h;
    client_.render(h.renderer());
    const auto pixels = h.read();
    int gold = 0;
    for (int y = 112; y < 126; ++y)
        for (int x = 505 - 170; x < 505; ++x)
            gold += h.pixel(pixels, x, y) == SdlHarness::argb({240, 194, 99, 255});
    EXPECT_GT(gold, 40);
    // The turn button now starts a new game.
    click({1280 - 100.0, 850 - 60.0});
    EXPECT_FALSE(client_.battle->finished());
    EXPECT_EQ(client_.battle->round(), 1);
}

TEST_F(Play, TabOnAnOperationalMapChangesNothing)
{
    const Camera before = client_.camera;
    key(SDLK_TAB);
    EXPECT_EQ(client_.camera, before);
}

// The files are gone or broken by then: the new game comes from what was loaded.
TEST_F(Play, NewGameStartsAfreshFromTheLoadedOperation)
{
    const std::vector<std::string> startLog = client_.battle->log();
    client_.selectUnit(1, true);
    clickCell({2, 2});
    clickCell({3, 2});
    ASSERT_NE(client_.battle->log(), startLog);
    ASSERT_TRUE(client_.map.setBridge({4, 2}, {5, 2}, true));
    key(SDLK_h);
    std::filesystem::remove(folder_.path() / "world.json");
    folder_.write("units.json", "{");
    folder_.write("battles.json", "");
    const std::uint32_t generation = client_.mapGeneration;
    key(SDLK_n);
    EXPECT_EQ(client_.movementMessage, "Neue Partie");
    EXPECT_EQ(unit(1).position, (Hex{1, 2}));
    EXPECT_EQ(client_.selectedUnit, 1);
    EXPECT_EQ(client_.mapGeneration, generation + 1);
    EXPECT_FALSE(unit(1).moved);
    EXPECT_FALSE(unit(1).attacked);
    EXPECT_FALSE(client_.map.bridgeBetween({4, 2}, {5, 2}));
    EXPECT_FALSE(client_.showLog);
    EXPECT_EQ(client_.battle->log(), startLog);

    // Nothing changed the maps since: the drawn layers stay.
    key(SDLK_n);
    EXPECT_EQ(client_.movementMessage, "Neue Partie");
    EXPECT_EQ(client_.mapGeneration, generation + 1);
}

TEST_F(Play, ABridgeOpensTheRiverAtOnce)
{
    client_.selectUnit(1, false);
    key(SDLK_b);
    ASSERT_TRUE(client_.bridgeMode);
    client_.camera.scale = 5.0;
    client_.panTo(client_.gameWorld({4, 2}));
    click(screenOf({4, 2}));
    EXPECT_EQ(client_.movementMessage, "Bitte naeher heranzoomen. B/ESC: Baumodus beenden");

    // The middle of the side between (4, 2) and (5, 2).
    client_.centerOn({(client_.gameWorld({4, 2}).x + client_.gameWorld({5, 2}).x) / 2, client_.gameWorld({4, 2}).y},
                     20.0);
    client_.selectUnit(1, false);
    ASSERT_FALSE(client_.range.count({5, 2}));
    const std::uint32_t generation = client_.mapGeneration;
    click({505, 449});
    EXPECT_EQ(client_.movementMessage, "Bruecke gebaut - Flusssperre aufgehoben. B/ESC: Beenden");
    EXPECT_TRUE(client_.map.bridgeBetween({4, 2}, {5, 2}));
    EXPECT_EQ(client_.mapGeneration, generation + 1);
    EXPECT_TRUE(client_.range.count({5, 2}));
    EXPECT_EQ(client_.selectedUnit, 1);
    click({505, 449});
    EXPECT_EQ(client_.movementMessage, "Hier steht bereits eine Bruecke. B/ESC: Beenden");
    key(SDLK_ESCAPE);
    EXPECT_FALSE(client_.bridgeMode);
}

TEST_F(Play, UnitsAndTheRangeAreDrawn)
{
    const SdlHarness h;
    client_.selectUnit(1, true);
    client_.render(h.renderer());
    const auto pixels = h.read();
    // The blue stripe on top of the tank's icon.
    const Point tank = screenOf({1, 2});
    EXPECT_EQ(h.pixel(pixels, static_cast<int>(tank.x) - 13, static_cast<int>(tank.y) - 19),
              SdlHarness::argb({64, 132, 176, 255}));
    // The title bar shows the round.
    const auto lit = [&](int x0, int y0, int w, int hgt, SDL_Color c) {
        int n = 0;
        for (int y = y0; y < y0 + hgt; ++y)
            for (int x = x0; x < x0 + w; ++x)
                n += h.pixel(pixels, x, y) == SdlHarness::argb(c);
        return n;
    };
    EXPECT_GT(lit(27, 53, 300, 14, {139, 160, 155, 255}), 50);
    // The selection block names the unit in light text.
    EXPECT_GT(lit(1280 - 248, 527, 120, 14, {220, 229, 224, 255}), 40);
}

TEST_F(Play, RangeAndPathPreviewAreDrawnOverTheMap)
{
    const SdlHarness h;
    client_.selectUnit(1, true);
    const Point target = screenOf({1, 4});
    client_.mouse = target;
    client_.render(h.renderer());
    const auto shown = h.read();
    client_.range.clear();
    client_.render(h.renderer());
    const auto bare = h.read();
    // The range tints the reachable field next to the path.
    const Point side = screenOf({2, 1});
    EXPECT_NE(h.pixel(shown, static_cast<int>(side.x), static_cast<int>(side.y)),
              h.pixel(bare, static_cast<int>(side.x), static_cast<int>(side.y)));
    // The path runs in yellow from the tank towards the target below it.
    const Point start = screenOf({1, 2});
    int yellow = 0;
    for (int y = static_cast<int>(start.y) + 30; y < static_cast<int>(target.y) - 20; ++y)
        for (int x = static_cast<int>(start.x) - 30; x < static_cast<int>(start.x) + 30; ++x)
            yellow += h.pixel(shown, x, y) == SdlHarness::argb({255, 194, 48, 255});
    EXPECT_GT(yellow, 20);
}

}  // namespace
}  // namespace kelmar
