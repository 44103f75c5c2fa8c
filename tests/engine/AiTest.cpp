/*
 * Pins down single decisions of playAi on small hand-made positions: which target is shot at,
 * which goal is approached, and when nothing more happens. The usual path is to build a map and an
 * army, let redToMove pass the turn to side 1, call playAi once, and read the result from
 * positions, flags and the log. Log lines are mostly checked by their beginning, so that rolled
 * losses can stay open.
 */
#include "Battle.h"
#include "BattleTestSupport.h"

#include <gtest/gtest.h>

namespace kelmar {
namespace {

using nlohmann::json;
using test::gaugeArmy;
using test::mapFromRows;
using test::objective;
using test::unitEntry;

json withField(json unit, const char* key, json value)
{
    unit[key] = std::move(value);
    return unit;
}

Map openMap(int width, int height)
{
    return mapFromRows(std::vector<std::string>(height, std::string(width, 'p')));
}

// Hands the turn to Red. The first numbers drawn are 0 and 2, so a first exchange of fire at
// full strength leaves both units standing.
Battle redToMove(const Map& map, Army& army, std::vector<Objective> objectives)
{
    Battle battle(map, army, std::move(objectives), 12, 12345);
    // The battle starts with side 0 to move, so its turn has to be ended before playAi can act for
    // Red.
    EXPECT_TRUE(battle.endTurn(army, 0));
    return battle;
}

TEST(Ai, StopsAtOnceWhenTheGameIsWon)
{
    const Map map = openMap(8, 3);
    // With strength 1 the only Blue unit falls to the first shot, which decides the game before
    // unit 3 gets its turn.
    Army army = gaugeArmy(map, {withField(unitEntry(1, 0, "messer", {2, 1}), "strength", 1),
                                unitEntry(2, 1, "messer", {3, 1}), unitEntry(3, 1, "messer", {6, 1})});
    Battle battle = redToMove(map, army, {objective("Ziel", {7, 0})});
    battle.playAi(map, army);
    EXPECT_EQ(battle.outcome(), Outcome::RedVictory);
    EXPECT_EQ(battle.log().back(), "SIEG ROT");
    EXPECT_EQ(army.find(3)->position, (Hex{6, 1}));
    // The side and round stay as they were, because a finished game skips the end of the turn.
    EXPECT_EQ(battle.activeSide(), 1);
    EXPECT_EQ(battle.round(), 1);
}

TEST(Ai, MovesTowardsNearBlueUnitsAndFiresFromTheNewCell)
{
    const Map map = openMap(12, 3);
    // The units are 4 cells apart: too far to fire at once, but within the 8 cells in which enemy
    // units become goals. Three steps bring Red to (3,1), next to its target, where it can still
    // fire in the same turn.
    Army army = gaugeArmy(map, {unitEntry(1, 0, "messer", {4, 1}), unitEntry(2, 1, "messer", {0, 1})});
    Battle battle = redToMove(map, army, {objective("Ziel", {10, 1})});
    battle.playAi(map, army);
    ASSERT_NE(army.find(2), nullptr);
    const Unit& red = *army.find(2);
    EXPECT_EQ(red.position, (Hex{3, 1}));
    EXPECT_TRUE(red.moved);
    EXPECT_TRUE(red.attacked);
    // The last line announces the next round, so the shot is the one before it. rfind with
    // position 0 tests for a prefix.
    EXPECT_EQ(battle.log()[battle.log().size() - 2].rfind("Einheit 2 -> Einheit 1: -", 0), 0u);
    EXPECT_EQ(battle.log().back(), "RUNDE 2/12 - BLAU");
    EXPECT_EQ(battle.activeSide(), 0);
}

TEST(Ai, WithoutNearBlueUnitsHeadsForItsOwnObjectivesAndStaysOnThem)
{
    const Map map = openMap(20, 3);
    // Blue stands 16 and 9 cells from the Red units, both beyond 8, so Red's own objective at
    // (7,1) is the goal. Unit 2 moves three cells from column 0 to 3, while unit 3 is already at
    // distance 0 and gets no move order.
    Army army = gaugeArmy(map, {unitEntry(1, 0, "messer", {16, 1}), unitEntry(2, 1, "messer", {0, 1}),
                                unitEntry(3, 1, "messer", {7, 1})});
    Battle battle = redToMove(map, army, {objective("Dorf", {7, 1})});
    battle.playAi(map, army);
    EXPECT_EQ(army.find(2)->position, (Hex{3, 1}));
    EXPECT_EQ(army.find(3)->position, (Hex{7, 1}));
    EXPECT_FALSE(army.find(3)->moved);
}

TEST(Ai, HeadsForObjectivesBlueHolds)
{
    const Map map = openMap(20, 3);
    // Blue is 7 cells to the left and the Blue objective 7 to the right, so ending at 13 rather
    // than 7 shows which goal was taken.
    Army army = gaugeArmy(map, {unitEntry(1, 0, "messer", {3, 1}), unitEntry(2, 1, "messer", {10, 1})});
    // The Blue unit is within reach, but the objective Blue holds comes first.
    Battle battle = redToMove(map, army, {objective("Dorf", {17, 1}, 0), objective("Burg", {0, 0})});
    battle.playAi(map, army);
    EXPECT_EQ(army.find(2)->position, (Hex{13, 1}));
}

TEST(Ai, GoesAroundRiversWithoutBridges)
{
    // A river between columns 2 and 3 from the top down to row 4; only row 5 is open.
    const int width = 7;
    const int height = 6;
    std::vector<test::TestRiver> rivers;
    for (int r = 0; r < height; ++r) {
        for (int c = 0; c < width; ++c) {
            // Turns column and row into axial q: each two rows shift q by one, so column 2 in row
            // 3 is q = 1. The line for nc below reverses this.
            const Hex cell{c - r / 2, r};
            for (Hex n : neighbors(cell)) {
                const int nc = n.q + n.r / 2;
                // True for neighbours on opposite sides of the border between columns 2 and 3.
                // Asking for c <= 2 as well lists each such edge once, from its left cell, and the
                // row limit leaves every edge touching row 5 open.
                const bool crosses = (c <= 2) != (nc <= 2);
                if (n.r >= 0 && n.r < height && nc >= 0 && nc < width && crosses && c <= 2 &&
                    std::max(r, n.r) < 5)
                    rivers.push_back({cell, n});
            }
        }
    }
    const Map map = mapFromRows(std::vector<std::string>(height, std::string(width, 'p')), rivers);
    Army army = gaugeArmy(map, {unitEntry(1, 0, "messer", {6 - 5 / 2, 5}), unitEntry(2, 1, "messer", {2, 0})});
    // The Blue objective is directly across the river from Red at (2,0), so a search that ignored
    // rivers would send the unit straight over.
    Battle battle = redToMove(map, army, {objective("Dorf", {3, 0}, 0), objective("Burg", {0, 0})});
    battle.playAi(map, army);
    // Three steps straight down the river bank, towards the open row.
    EXPECT_EQ(army.find(2)->position.r, 3);
    // 3 / 2 is 1, the column shift of row 3, so this says that the unit is still in column 2 or
    // further left.
    EXPECT_LE(army.find(2)->position.q + 3 / 2, 2);
}

TEST(Ai, StaysWhenTheSearchEndsBeforeReachingIt)
{
    // 37500 cells are more than the 25000 pops of the search, so from the goal at (0,0) it ends
    // before the opposite corner. Unit 2 then sees no cell better than its own, whereas unit 3 is
    // reached in time and moves.
    const Map map = openMap(250, 150);
    const Hex farCorner = map.hexAt(249, 149);
    const Hex nearer = map.hexAt(40, 30);
    Army army = gaugeArmy(map, {unitEntry(1, 0, "messer", map.hexAt(0, 149)), unitEntry(2, 1, "messer", farCorner),
                                unitEntry(3, 1, "messer", nearer)});
    Battle battle = redToMove(map, army, {objective("Dorf", {0, 0}, 0), objective("Burg", map.hexAt(249, 0))});
    battle.playAi(map, army);
    EXPECT_EQ(army.find(2)->position, farCorner);
    EXPECT_NE(army.find(3)->position, nearer);
    EXPECT_LT(distance(army.find(3)->position, {0, 0}), distance(nearer, {0, 0}));
}

// Gives the earliest shot in the log, which is the choice the tests ask about; later shots do not
// matter.
std::string firstAttackLine(const Battle& battle)
{
    for (const std::string& line : battle.log())
        if (line.find(" -> ") != std::string::npos)
            return line;
    return "";
}

TEST(Ai, PrefersACertainKill)
{
    const Map map = openMap(8, 3);
    // Unit 3 is listed after unit 1, so the order of the list cannot explain its choice; the bonus
    // for a certain kill does.
    Army army = gaugeArmy(map, {unitEntry(1, 0, "messer", {2, 1}), withField(unitEntry(3, 0, "messer", {3, 0}), "strength", 2),
                                unitEntry(2, 1, "messer", {3, 1})});
    Battle battle = redToMove(map, army, {objective("Ziel", {7, 0})});
    battle.playAi(map, army);
    EXPECT_EQ(firstAttackLine(battle).rfind("Einheit 2 -> Einheit 3: -2 / Gegenfeuer -", 0), 0u);
}

TEST(Ai, AvoidsCounterfireAndOtherwiseTakesTheFirstTarget)
{
    const Map map = openMap(8, 3);
    // Without ammunition unit 3 cannot return fire, so shooting at it costs Red nothing and scores
    // higher, although unit 1 is listed first.
    Army quiet = gaugeArmy(map, {unitEntry(1, 0, "messer", {2, 1}), withField(unitEntry(3, 0, "messer", {3, 0}), "ammo", 0),
                                 unitEntry(2, 1, "messer", {3, 1})});
    Battle battle = redToMove(map, quiet, {objective("Ziel", {7, 0})});
    battle.playAi(map, quiet);
    EXPECT_EQ(firstAttackLine(battle).rfind("Einheit 2 -> Einheit 3: ", 0), 0u);

    // Now both targets are equal and equally near, so the scores tie and the first in the list
    // wins.
    Army even = gaugeArmy(map, {unitEntry(1, 0, "messer", {2, 1}), unitEntry(3, 0, "messer", {3, 0}),
                                unitEntry(2, 1, "messer", {3, 1})});
    Battle tie = redToMove(map, even, {objective("Ziel", {7, 0})});
    tie.playAi(map, even);
    EXPECT_EQ(firstAttackLine(tie).rfind("Einheit 2 -> Einheit 1: ", 0), 0u);
}

TEST(Ai, DoesNothingWhenTheGameIsOver)
{
    const Map map = openMap(8, 3);
    Army army = gaugeArmy(map, {unitEntry(2, 1, "messer", {3, 1})});
    Battle battle(map, army, {objective("Ziel", {7, 0})}, 12, 1);
    ASSERT_TRUE(battle.finished());
    // A copy, so that it still holds the old lines after playAi.
    const std::vector<std::string> log = battle.log();
    battle.playAi(map, army);
    EXPECT_EQ(battle.log(), log);
    EXPECT_EQ(army.find(2)->position, (Hex{3, 1}));
}

}  // namespace
}  // namespace kelmar
