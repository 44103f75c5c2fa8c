/*
 * Plays the scenario files in tools/scenario through the real loaders and the computer opponent.
 * The first tests pin down features of the map, such as its bridges, that the scenario depends on.
 * The others let the computer play whole games and compare the logs: equal seeds must give equal
 * games, and another seed a different one.
 */
#include "Army.h"
#include "Battle.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace kelmar {
namespace {

// Three steps up from this source file, past tests/engine and tests, lead to the project root, so
// the folder doesn't have to be passed in.
const std::filesystem::path scenarioFolder =
    std::filesystem::path(__FILE__).parent_path().parent_path().parent_path() / "tools" / "scenario";

// The parts are loaded in this order, since the army is read against the map and the battle
// against both.
struct Scenario {
    Map map;
    Army army;
    Battle battle;
};

// The operation file carries the seed, so a replay with another seed rewrites it.
Scenario loadScenario(std::uint32_t seed = 0, const std::filesystem::path& folder = {})
{
    Scenario s{Map::load(scenarioFolder / "operational-map.json"), {}, {}};
    s.army = Army::load(s.map, scenarioFolder / "units.json");
    std::filesystem::path battles = scenarioFolder / "battles.json";
    // Seed 0 stands for the file as it is. With another seed the caller must pass an existing
    // folder for the changed copy.
    if (seed != 0) {
        std::ifstream in(battles);
        std::stringstream text;
        text << in.rdbuf();
        std::string content = text.str();
        const std::string key = "\"seed\": 20261220";
        // The text must match the file exactly, including the space. If it isn't found, replace()
        // throws std::out_of_range, so a changed seed in the file can't go unnoticed.
        content.replace(content.find(key), key.size(), "\"seed\": " + std::to_string(seed));
        battles = folder / "battles.json";
        std::ofstream(battles) << content;
    }
    s.battle = Battle::load(s.map, s.army, battles);
    return s;
}

TEST(OperationalScenario, LoadsAMapWithRiverBridgesRoadsAndCities)
{
    const Scenario s = loadScenario();
    EXPECT_FALSE(s.map.isWorld());
    EXPECT_GE(s.map.width() * s.map.height(), 300);
    EXPECT_TRUE(s.map.hasRoads());
    EXPECT_FALSE(s.map.rivers().empty());
    const auto bridges = std::count_if(s.map.rivers().begin(), s.map.rivers().end(),
                                       [](const RiverEdge& e) { return e.bridge; });
    EXPECT_EQ(bridges, 2);
    EXPECT_EQ(s.map.at({16, 4}).terrain, Terrain::City);
    // This bridge is a flag on a water cell, while the two counted above belong to river edges.
    const Tile lakeBridge = s.map.at({4, 7});
    EXPECT_EQ(lakeBridge.terrain, Terrain::Water);
    EXPECT_TRUE(lakeBridge.bridge);

    EXPECT_EQ(s.army.units().size(), 12u);
    EXPECT_EQ(s.battle.objectives().size(), 3u);
    EXPECT_EQ(s.battle.roundLimit(), 12);
    EXPECT_EQ(s.battle.status(), "RUNDE 1/12 - BLAU");
}

TEST(OperationalScenario, TheRiverIsCrossedOnlyAtItsBridges)
{
    Scenario s = loadScenario();
    // Panzer 1 on the road west of the northern bridge.
    const MovementRange range = s.army.reachable(s.map, 1);
    for (const auto& [cell, node] : range) {
        // Column 12 is the first one east of the river. The unit starts at (1, 4), which is column
        // 1 + 4 / 2 = 3.
        const int column = s.map.column(cell);
        if (column < 12)
            continue;
        // Every path to the east bank crosses on row 4.
        const std::vector<Hex> path = movementPath(range, {1, 4}, cell);
        // Finds the first step that leaves column 11 or lower and lands in column 12 or higher.
        // The assertion below must come before the iterator is used, as an empty path would give
        // end().
        const auto crossing = std::adjacent_find(path.begin(), path.end(), [&](Hex a, Hex b) {
            return s.map.column(a) <= 11 && s.map.column(b) >= 12;
        });
        ASSERT_NE(crossing, path.end());
        EXPECT_EQ(crossing->r, 4);
        EXPECT_TRUE(s.map.bridgeBetween(*crossing, *(crossing + 1)));
    }
}

// Both sides are played by the opponent's rules, round after round, until the game ends.
std::vector<std::string> playOut(Scenario& s)
{
    // Two turns make a round, so 12 rounds allow 24 calls. The limit ends the loop even if the
    // game never reports that it is finished.
    for (int turn = 0; turn < 2 * s.battle.roundLimit() && !s.battle.finished(); ++turn)
        s.battle.playAi(s.map, s.army);
    return s.battle.log();
}

TEST(OperationalScenario, AReplayWithTheSameSeedGivesTheSameLog)
{
    // Playing changes the scenario, so each replay needs a freshly loaded one.
    Scenario first = loadScenario();
    Scenario second = loadScenario();
    const std::vector<std::string> log = playOut(first);
    EXPECT_EQ(playOut(second), log);

    const auto fights = std::count_if(log.begin(), log.end(),
                                      [](const std::string& line) { return line.find(" -> ") != std::string::npos; });
    // Equal logs would prove little if nothing happened, so the game must contain at least five
    // fights and reach round 3.
    EXPECT_GE(fights, 5);
    EXPECT_NE(std::find(log.begin(), log.end(), "RUNDE 3/12 - BLAU"), log.end());
    EXPECT_TRUE(first.battle.finished());
}

TEST(OperationalScenario, AnotherSeedGivesAnotherGame)
{
    const std::filesystem::path folder = std::filesystem::temp_directory_path() / "kelmar-scenario-seed";
    std::filesystem::create_directories(folder);
    Scenario first = loadScenario();
    // The seed goes into a rewritten copy in the temporary folder, which leaves the scenario's own
    // file untouched.
    Scenario other = loadScenario(7, folder);
    EXPECT_NE(playOut(other), playOut(first));
    std::filesystem::remove_all(folder);
}

}  // namespace
}  // namespace kelmar
