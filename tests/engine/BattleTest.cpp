/*
 * Plays small scenarios and checks what a battle allows, what it changes and which German text it
 * reports. Tests build a map and an army, construct the battle from them and pass both in again
 * later: strength, ammunition and the moved and attacked flags live in the army, while side,
 * round, objectives and log belong to the battle. Gauge units make a loss reveal the number drawn,
 * so the seed settles a fight beforehand, and tests that need a survivor depend on it. Cells are
 * axial pairs {q, r}, which differ from column and row from row 2 on.
 */
#include "Battle.h"
#include "BattleRules.h"
#include "BattleTestSupport.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace kelmar {
namespace {

using nlohmann::json;
using test::gaugeArmy;
using test::mapFromRows;
using test::objective;
using test::unitEntry;

// Three rows of open ground with a forest at (2, 0) and water at (7, 2).
Map battleMap()
{
    // Units and objectives are placed by axial q, and column = q + r / 2 with the fraction
    // dropped. The water in column 7 of row 2 is therefore addressed as {6, 2}, the cell used for
    // the refused objective on water.
    return mapFromRows({"ppfppppp", "pppppppp", "pppppppw"});
}

// Takes the objectives by value, so moving them into the constructor leaves the caller's table
// intact. The battle is a temporary that ends at once, since only the constructor's checks matter
// here. An exception that is not a std::runtime_error escapes and fails the calling test.
std::string constructionError(const Map& map, const Army& army, std::vector<Objective> objectives, int limit)
{
    try {
        Battle(map, army, std::move(objectives), limit, 1);
    } catch (const std::runtime_error& error) {
        return error.what();
    }
    return "no error";
}

// The table holds values just outside the limits and the last check holds values on them: 1001
// rounds and a 29-letter name are refused, 1000 rounds and 28 letters pass. The nine objectives
// are copies on one cell, yet they give the general scenario message and not the one for a shared
// cell, so the count is checked before the single objectives.
TEST(BattleConstruction, RefusesBadScenarios)
{
    const Map map = battleMap();
    const Army army = gaugeArmy(map, {unitEntry(1, 0, "messer", {0, 0}), unitEntry(2, 1, "messer", {5, 0})});
    const Objective ok = objective("Bruecke 1", {3, 1});
    const struct {
        std::vector<Objective> objectives;
        int limit;
        const char* message;
    } cases[] = {
        {{ok}, 0, "Ungueltiges Szenario"},
        {{ok}, 1001, "Ungueltiges Szenario"},
        {{}, 10, "Ungueltiges Szenario"},
        {std::vector<Objective>(9, ok), 10, "Ungueltiges Szenario"},
        {{objective("", {3, 1})}, 10, "Ungueltiges Szenarioziel"},
        {{objective(std::string(29, 'a'), {3, 1})}, 10, "Ungueltiges Szenarioziel"},
        {{objective("Ziel_1", {3, 1})}, 10, "Ungueltiges Szenarioziel"},
        {{objective("Ziel", {3, 1}, 2)}, 10, "Ungueltiges Szenarioziel"},
        {{objective("Ziel", {8, 0})}, 10, "Ungueltiges Szenarioziel"},
        {{objective("Ziel", {6, 2})}, 10, "Ungueltiges Szenarioziel"},
        {{ok, objective("Zweites", {3, 1})}, 10, "Ungueltiges Szenarioziel"},
        {{ok, objective("Blau", {0, 0})}, 10, "Startbelegung widerspricht Zielbesitzer"},
        {{objective("Rot", {5, 0}, 0)}, 10, "Startbelegung widerspricht Zielbesitzer"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(constructionError(map, army, c.objectives, c.limit), c.message) << c.limit;
    // The objective at {5, 0} lies under the red unit and belongs to Red, so owner and occupant
    // agree; the same cell with owner 0 is refused in the table.
    EXPECT_EQ(constructionError(map, army, {objective(std::string(28, 'a'), {5, 0}), ok}, 1000), "no error");
}

TEST(BattleConstruction, StartsWithBlueInRoundOne)
{
    const Map map = battleMap();
    const Army army = gaugeArmy(map, {unitEntry(1, 0, "messer", {0, 0}), unitEntry(2, 1, "messer", {5, 0})});
    const Battle battle(map, army, {objective("Ziel", {3, 1})}, 12, 7);
    EXPECT_EQ(battle.activeSide(), 0);
    EXPECT_EQ(battle.round(), 1);
    EXPECT_EQ(battle.roundLimit(), 12);
    EXPECT_EQ(battle.outcome(), Outcome::Ongoing);
    EXPECT_EQ(battle.objectives()[0].owner, 1);
    EXPECT_EQ(battle.status(), "RUNDE 1/12 - BLAU");
    EXPECT_EQ(battle.log(), (std::vector<std::string>{"Operation begonnen. Blau am Zug."}));

    // Without a red unit the constructor itself ends the game, even though the objective still
    // belongs to Red.
    const Army blueOnly = gaugeArmy(map, {unitEntry(1, 0, "messer", {0, 0})});
    const Battle won(map, blueOnly, {objective("Ziel", {3, 1})}, 12, 7);
    EXPECT_EQ(won.outcome(), Outcome::BlueVictory);
    EXPECT_EQ(won.log().back(), "SIEG BLAU");
}

// From {2, 0} to {5, 1} q grows by 3 and r by 1; with both growing, no diagonal step saves
// anything and the distance is 4. Round the seam it would be 5, so the direct way counts. From {7,
// 1} to {0, 0} the seam turns the change of q into +1 while r falls by 1, which is a single
// diagonal step.
TEST(BattleRules, SeparationWrapsAroundTheSeam)
{
    const Map flat = mapFromRows({"pppppppp", "pppppppp"});
    const Map wrapping = mapFromRows({"pppppppp", "pppppppp"}, {}, test::MapKind::Wrapping);
    EXPECT_EQ(separation(flat, {0, 0}, {7, 0}), 7);
    EXPECT_EQ(separation(wrapping, {0, 0}, {7, 0}), 1);
    EXPECT_EQ(separation(wrapping, {7, 1}, {0, 0}), 1);
    EXPECT_EQ(separation(wrapping, {2, 0}, {5, 1}), 4);
}

// Columns 0 and 7 are neighbours here, so range 1 is enough. An attacker loss above zero shows
// that the counterfire measures its distance across the seam as well.
TEST(BattlePreview, ReachesAcrossTheSeam)
{
    const Map map = mapFromRows({"pppppppp", "pppppppp"}, {}, test::MapKind::Wrapping);
    const Army army = gaugeArmy(map, {unitEntry(1, 0, "messer", {0, 0}), unitEntry(2, 1, "messer", {7, 0})});
    const Battle battle(map, army, {objective("Ziel", {4, 1})}, 12, 1);
    EXPECT_TRUE(battle.preview(map, army, 1, 2).legal);
    EXPECT_GT(battle.preview(map, army, 1, 2).attackerMin, 0);
}

TEST(BattleRules, CoverByTerrain)
{
    // The index is the numeric value of Terrain, so reordering the enum shifts these expectations.
    // A terrain added at the end gets an implicit 0 from the array initialisation and passes only
    // while it gives no cover.
    const int expected[terrainCount] = {0, 2, 2, 4, 4, 0, 0, 0, 0, 0, 0};
    for (int t = 0; t < terrainCount; ++t)
        EXPECT_EQ(cover(static_cast<Terrain>(t)), expected[t]) << t;
}

// The variation and the tile are arguments, so no battle or generator is needed and the units' own
// cells play no part. Sides are not looked at either: the weak unit and the tank it hits both
// belong to side 0.
TEST(BattleRules, DamageScalesAndClamps)
{
    const Map map = battleMap();
    json rifles = test::tankType("schuetzen");
    // The target's class selects which attack value of the firing unit counts. Infantry is hit
    // with attack_soft, so that is the value raised for the strong type below.
    rifles["class"] = "infantry";
    json weak = test::tankType("schwach");
    weak["attack_hard"] = 1;
    json strong = test::tankType("stark");
    strong["attack_soft"] = 50;
    const Army army = test::armyFrom(map, test::unitFile({test::tankType(), rifles, weak, strong},
        {unitEntry(1, 0, "panzer", {0, 0}), unitEntry(2, 1, "schuetzen", {1, 0}),
         unitEntry(3, 0, "schwach", {0, 1}), unitEntry(4, 0, "stark", {1, 1})}));
    // The indices follow the unit entries above: 0 is the panzer, 1 the schuetzen, 2 the schwach
    // and 3 the stark.
    const std::vector<Unit>& u = army.units();
    const Tile plain{Terrain::Plain, false, false};
    const Tile forest{Terrain::Forest, false, false};
    // Attack 7 at strength 10 against defence 6.
    EXPECT_EQ(damage(army, u[0], u[1], plain, 0), 2);
    EXPECT_EQ(damage(army, u[0], u[1], plain, 4), 4);
    EXPECT_EQ(damage(army, u[0], u[1], forest, 0), 2);
    EXPECT_EQ(damage(army, u[0], u[1], forest, 4), 3);
    // Against a tank the hard attack counts.
    EXPECT_EQ(damage(army, u[2], u[0], plain, 4), 1);
    // Attack 7 already takes 4 points at this variation, so attack 50 would take far more than the
    // target has; the result stops at 10.
    EXPECT_EQ(damage(army, u[3], u[1], plain, 4), 10);
}

// The refused pairs share one battle and one army, so a refusal must leave both unchanged or a
// later row would meet a different state. In the last row the units are six cells apart while the
// attacker reaches one.
TEST(BattlePreview, ChecksInOrder)
{
    const Map map = battleMap();
    Army army = gaugeArmy(map, {unitEntry(1, 0, "messer", {0, 1}), unitEntry(2, 1, "messer", {1, 1}),
                                unitEntry(3, 0, "messer", {0, 0}), unitEntry(4, 1, "messer", {6, 1}),
                                {{"id", 5}, {"side", 0}, {"name", "Leer"}, {"type", "messer"}, {"q", 2},
                                 {"r", 1}, {"ammo", 0}}});
    // This seed draws 0 and then 2, so in the attack that succeeds unit 2 loses 6 and unit 1 loses
    // 8, and both survive. With seed 1 they would destroy each other, and the two messages about
    // unit 1 after its attack could not appear.
    Battle battle(map, army, {objective("Ziel", {6, 0})}, 12, 12345);
    const struct {
        int attacker;
        int defender;
        const char* message;
    } cases[] = {
        {9, 2, "Einheit nicht gefunden"},
        {1, 9, "Einheit nicht gefunden"},
        {2, 1, "Andere Seite am Zug"},
        {1, 3, "Kein feindliches Ziel"},
        {5, 2, "Keine Munition"},
        {1, 4, "Ziel ausser Reichweite"},
    };
    for (const auto& c : cases) {
        const AttackPreview p = battle.preview(map, army, c.attacker, c.defender);
        EXPECT_FALSE(p.legal);
        EXPECT_EQ(p.message, c.message);
        EXPECT_EQ(p.defenderMin + p.defenderMax + p.attackerMin + p.attackerMax, 0);
        EXPECT_EQ(battle.attack(map, army, c.attacker, c.defender).message, c.message);
    }
    ASSERT_TRUE(battle.attack(map, army, 1, 2).success);
    EXPECT_EQ(battle.preview(map, army, 1, 2).message, "Bereits angegriffen");
    // Called on the army directly: the ban on moving after an attack is kept there too, not just
    // in the battle.
    EXPECT_EQ(army.move(map, 1, {0, 2}).message, "Nach Angriff keine Bewegung");
}

// The seed leaves unit 1 with 2 points, so it is still there to be asked. Moving away and moving
// onto its own cell get the same refusal, so the finished attack takes precedence over anything to
// say about the target cell.
TEST(BattleMove, AUnitThatMovedAndAttackedIsToldItAttacked)
{
    const Map map = battleMap();
    Army army = gaugeArmy(map, {unitEntry(1, 0, "messer", {0, 1}), unitEntry(2, 1, "messer", {2, 1})});
    Battle battle(map, army, {objective("Ziel", {6, 0})}, 12, 12345);
    ASSERT_TRUE(battle.move(map, army, 1, {1, 1}).success);
    ASSERT_TRUE(battle.attack(map, army, 1, 2).success);
    EXPECT_EQ(battle.move(map, army, 1, {0, 1}).message, "Nach Angriff keine Bewegung");
    EXPECT_EQ(battle.move(map, army, 1, {1, 1}).message, "Nach Angriff keine Bewegung");
    EXPECT_EQ(army.reachable(map, 1).size(), 1u);
}

// At full strength the attack takes 200 * 8 / 240 = 6 points at variation 0 and 200 * 12 / 240 =
// 10 at variation 4. A defender with 8 points can't lose more than 8, which gives 6 to 8. The
// counterfire is reckoned from the strength before the hit, so the attacker's range starts above
// zero even though the defender may be destroyed.
TEST(BattlePreview, GivesTheLossRangeCappedAtStrength)
{
    const Map map = battleMap();
    const Army army = gaugeArmy(map, {unitEntry(1, 0, "messer", {1, 1}),
                                      {{"id", 2}, {"side", 1}, {"name", "Rot"}, {"type", "messer"}, {"q", 2},
                                       {"r", 1}, {"strength", 8}},
                                      unitEntry(3, 1, "kanone", {3, 1})});
    const Battle battle(map, army, {objective("Ziel", {6, 0})}, 12, 1);
    const AttackPreview p = battle.preview(map, army, 1, 2);
    EXPECT_TRUE(p.legal);
    EXPECT_EQ(p.message, "Angriff moeglich");
    EXPECT_EQ(p.defenderMin, 6);
    EXPECT_EQ(p.defenderMax, 8);
    // The defender fires back at strength 8: 160 * 8 / 240 and 160 * 12 / 240.
    EXPECT_EQ(p.attackerMin, 5);
    EXPECT_EQ(p.attackerMax, 8);
    // Out of the attacker's reach the gun is no target; the attacker is out of its reach too.
    EXPECT_FALSE(battle.preview(map, army, 1, 3).legal);
}

// Carries both losses out of attackOnce, whose army and battle end with the call.
struct Exchange {
    int defenderLoss;
    int attackerLoss;
};

// Fights the first attack of a fresh battle, so the result depends on the first numbers of the
// seed alone. The defender entry must have id 2, belong to side 1 and stand next to {1, 1};
// otherwise the attack is refused and the losses say nothing about the generator.
Exchange attackOnce(std::uint32_t seed, json defender)
{
    const Map map = battleMap();
    Army army = gaugeArmy(map, {unitEntry(1, 0, "messer", {1, 1}), std::move(defender)});
    Battle battle(map, army, {objective("Ziel", {6, 0})}, 12, seed);
    const CombatResult result = battle.attack(map, army, 1, 2);
    return {result.defenderLoss, result.attackerLoss};
}

// Seed 12345 is the one that shows the order: its 0 and 2 give losses of 6 and 8, and swapped
// draws would give 8 and 6. Seed 1 starts with two equal numbers and would pass either way.
TEST(BattleAttack, DrawsTheDefenderRollFirstAndTheCounterfireSecond)
{
    // xorshift from 1 gives 4, 4, 1, 0, ... mod 5; from 12345 it gives 0, 2, 4, ...
    const Exchange one = attackOnce(1, unitEntry(2, 1, "messer", {2, 1}));
    EXPECT_EQ(one.defenderLoss, 10);
    EXPECT_EQ(one.attackerLoss, 10);
    const Exchange other = attackOnce(12345, unitEntry(2, 1, "messer", {2, 1}));
    EXPECT_EQ(other.defenderLoss, 6);
    EXPECT_EQ(other.attackerLoss, 8);
    // A xorshift state of zero stays zero for good, so seed 0 can't be used as it is. The losses
    // expected here are those of seed 1.
    const Exchange zero = attackOnce(0, unitEntry(2, 1, "messer", {2, 1}));
    EXPECT_EQ(zero.defenderLoss, one.defenderLoss);
    EXPECT_EQ(zero.attackerLoss, one.attackerLoss);
}

// The second attack tells how many numbers the first one took. Its defender loses 8, which comes
// from the number 2; had the first attack also drawn for the missing counterfire, the 4 would be
// next and the loss would be 10.
TEST(BattleAttack, WithoutCounterfireDrawsOneNumber)
{
    const Map map = battleMap();
    Army army = gaugeArmy(map, {unitEntry(1, 0, "kanone", {0, 1}), unitEntry(2, 0, "messer", {1, 0}),
                                unitEntry(3, 1, "messer", {2, 1}), unitEntry(4, 1, "messer", {0, 0})});
    Battle battle(map, army, {objective("Ziel", {6, 0})}, 12, 12345);
    // The gun fires from two cells away: no answer, one number (0).
    const CombatResult first = battle.attack(map, army, 1, 3);
    EXPECT_EQ(first.defenderLoss, 6);
    EXPECT_EQ(first.attackerLoss, 0);
    EXPECT_EQ(first.message, "Einheit 1 -> Einheit 3: -6 / Gegenfeuer -0");
    // The target could not answer and keeps its 8 rounds, while the gun has paid one for its shot.
    EXPECT_EQ(army.find(3)->ammo, 8);
    EXPECT_EQ(army.find(1)->ammo, 7);
    EXPECT_TRUE(army.find(1)->attacked);
    // Next numbers: 2 for the defender, 4 for the counterfire.
    const CombatResult second = battle.attack(map, army, 2, 4);
    EXPECT_EQ(second.defenderLoss, 8);
    // Unit 4 answers with the ten points it had before it was hit. With the 2 points left to it,
    // 40 * 12 / 240 would take only 2 and unit 2 would survive.
    EXPECT_EQ(second.attackerLoss, 10);
    EXPECT_TRUE(second.attackerDestroyed);
    EXPECT_FALSE(second.defenderDestroyed);
    EXPECT_EQ(army.find(2), nullptr);
    EXPECT_EQ(army.find(4)->strength, 2);
    EXPECT_EQ(army.find(4)->ammo, 7);
    EXPECT_EQ(battle.log().back(), "Einheit 2 -> Einheit 4: -8 / Gegenfeuer -10");
}

// The final attack reads the generator. A loss of 6 needs the first number, 0; had the refused
// attack used that up, the 2 would follow and the loss would be 8.
TEST(BattleAttack, ARefusedAttackDrawsNothing)
{
    const Map map = battleMap();
    Army army = gaugeArmy(map, {unitEntry(1, 0, "messer", {1, 1}), unitEntry(2, 1, "messer", {2, 1}),
                                unitEntry(3, 1, "messer", {6, 1})});
    Battle battle(map, army, {objective("Ziel", {6, 0})}, 12, 12345);
    // A copy is needed here, since a reference would compare the army with itself.
    const std::vector<Unit> before = army.units();
    EXPECT_FALSE(battle.attack(map, army, 1, 3).success);
    EXPECT_EQ(army.units()[0].ammo, before[0].ammo);
    EXPECT_FALSE(army.units()[0].attacked);
    // The one line is the opening message, so a refusal is not logged.
    EXPECT_EQ(battle.log().size(), 1u);
    EXPECT_EQ(battle.attack(map, army, 1, 2).defenderLoss, 6);
}

// Both sides lose ten of ten points in the same exchange. The outcome has to be judged after both
// losses are taken, because stopping at the first side without units would give a victory instead
// of a draw.
TEST(BattleAttack, MutualDestructionOfTheLastUnitsIsADraw)
{
    const Map map = battleMap();
    Army army = gaugeArmy(map, {unitEntry(1, 0, "messer", {1, 1}), unitEntry(2, 1, "messer", {2, 1})});
    Battle battle(map, army, {objective("Ziel", {6, 0})}, 12, 1);
    const CombatResult result = battle.attack(map, army, 1, 2);
    EXPECT_TRUE(result.attackerDestroyed);
    EXPECT_TRUE(result.defenderDestroyed);
    EXPECT_TRUE(army.units().empty());
    EXPECT_EQ(battle.outcome(), Outcome::Draw);
    EXPECT_EQ(battle.log().back(), "UNENTSCHIEDEN");
    EXPECT_EQ(battle.status(), "UNENTSCHIEDEN");
    // Neither unit exists any more, yet the message speaks of the finished game, so that check
    // comes before the lookup of the units.
    EXPECT_EQ(battle.preview(map, army, 1, 2).message, "Partie beendet");
    EXPECT_FALSE(battle.endTurn(army, 0));
}

// One point of strength with attack 1 works out far below one point of damage and is raised to 1.
// The counterfire then removes Blue's last unit, which decides the game for Red in the middle of
// Blue's turn.
TEST(BattleAttack, ADamageBelowOneStillCostsAPoint)
{
    const Map map = battleMap();
    json weak = test::gaugeType("schwach");
    weak["attack_hard"] = 1;
    Army army = test::armyFrom(map, test::unitFile({test::gaugeType(), weak},
        {{{"id", 1}, {"side", 0}, {"name", "Blau"}, {"type", "schwach"}, {"q", 1}, {"r", 1}, {"strength", 1}},
         unitEntry(2, 1, "messer", {2, 1})}));
    Battle battle(map, army, {objective("Ziel", {6, 0})}, 12, 1);
    EXPECT_EQ(battle.attack(map, army, 1, 2).defenderLoss, 1);
    EXPECT_EQ(army.find(2)->strength, 9);
    EXPECT_EQ(battle.outcome(), Outcome::RedVictory);
    EXPECT_EQ(battle.log().back(), "SIEG ROT");
}

// Holding both objectives wins for Blue although the red unit still stands. The refused moves at
// the start must not use up unit 1's move, or the first capture would fail.
TEST(BattleMove, CapturesObjectivesAndWinsWhenAllAreBlue)
{
    const Map map = battleMap();
    Army army = gaugeArmy(map, {unitEntry(1, 0, "messer", {0, 1}), unitEntry(2, 1, "messer", {6, 1}),
                                unitEntry(3, 0, "messer", {0, 2})});
    Battle battle(map, army, {objective("Nordhof", {2, 1}), objective("Suedhof", {1, 2})}, 12, 1);
    EXPECT_EQ(battle.move(map, army, 2, {5, 1}).message, "Andere Seite am Zug");
    // There is no unit 9. A move answers as if it belonged to the other side, whereas a preview
    // says that the unit was not found.
    EXPECT_EQ(battle.move(map, army, 9, {5, 1}).message, "Andere Seite am Zug");
    EXPECT_EQ(battle.move(map, army, 1, {9, 1}).message, "Ziel ausserhalb der Karte");

    EXPECT_TRUE(battle.move(map, army, 1, {2, 1}).success);
    EXPECT_EQ(battle.objectives()[0].owner, 0);
    EXPECT_EQ(battle.log().back(), "Nordhof: Blau erobert");
    EXPECT_EQ(battle.outcome(), Outcome::Ongoing);

    EXPECT_TRUE(battle.move(map, army, 3, {1, 2}).success);
    EXPECT_EQ(battle.outcome(), Outcome::BlueVictory);
    EXPECT_EQ(battle.log().back(), "SIEG BLAU");
    // The capture is logged before the victory it brings about, which makes it the last line but
    // one.
    EXPECT_EQ(battle.log()[battle.log().size() - 2], "Suedhof: Blau erobert");
    EXPECT_EQ(battle.move(map, army, 1, {3, 1}).message, "Partie beendet");
}

// A line is logged only when the owner changes, so Red entering its own Dorf leaves the log as
// long as before. The length is read after the turn change because endTurn adds a line of its own.
TEST(BattleMove, RecapturesForRedAndSilentlyKeepsOwnObjectives)
{
    const Map map = battleMap();
    Army army = gaugeArmy(map, {unitEntry(1, 0, "messer", {0, 1}), unitEntry(2, 1, "messer", {5, 1})});
    Battle battle(map, army, {objective("Nordhof", {2, 1}), objective("Dorf", {4, 1})}, 12, 1);
    ASSERT_TRUE(battle.move(map, army, 1, {2, 1}).success);
    ASSERT_TRUE(battle.endTurn(army, 0));
    const std::size_t lines = battle.log().size();
    ASSERT_TRUE(battle.move(map, army, 2, {4, 1}).success);
    EXPECT_EQ(battle.log().size(), lines);
    ASSERT_TRUE(battle.endTurn(army, 1));
    // Blue steps off Nordhof to free the cell. The objective stays blue with no unit on it,
    // otherwise Red's arrival would not be logged as a capture.
    ASSERT_TRUE(battle.move(map, army, 1, {3, 1}).success);
    ASSERT_TRUE(battle.endTurn(army, 0));
    // Blue now stands at {3, 1} on the straight way. Going round, for example over {4, 0} and {3,
    // 0}, takes three steps, as many as a gauge unit has movement points.
    ASSERT_TRUE(battle.move(map, army, 2, {2, 1}).success);
    EXPECT_EQ(battle.log().back(), "Nordhof: Rot erobert");
    EXPECT_EQ(battle.objectives()[0].owner, 1);
}

// A round consists of Blue's turn and then Red's, so the number rises when Red finishes. With a
// limit of 2 the fourth accepted endTurn ends the game, and the round stays at 2 instead of
// passing the limit.
TEST(BattleTurns, AlternateSidesAndEndAtTheLimit)
{
    const Map map = battleMap();
    Army army = gaugeArmy(map, {unitEntry(1, 0, "messer", {0, 1}), unitEntry(2, 1, "messer", {6, 1})});
    Battle battle(map, army, {objective("Ziel", {6, 0})}, 2, 1);
    ASSERT_TRUE(battle.move(map, army, 1, {1, 1}).success);

    // The caller names the side that wants to finish. The side that is not on turn is refused, and
    // neither the active side nor the log changes.
    EXPECT_FALSE(battle.endTurn(army, 1));
    EXPECT_EQ(battle.activeSide(), 0);
    EXPECT_EQ(battle.log().size(), 1u);

    EXPECT_TRUE(battle.endTurn(army, 0));
    EXPECT_EQ(battle.log().back(), "RUNDE 1/2 - ROT");
    EXPECT_EQ(battle.status(), "RUNDE 1/2 - ROT");
    // Blue's flags stay until Blue's next turn.
    EXPECT_TRUE(army.find(1)->moved);

    EXPECT_TRUE(battle.endTurn(army, 1));
    EXPECT_EQ(battle.round(), 2);
    EXPECT_EQ(battle.log().back(), "RUNDE 2/2 - BLAU");
    EXPECT_FALSE(army.find(1)->moved);
    EXPECT_EQ(army.find(1)->remaining, 3);

    EXPECT_TRUE(battle.endTurn(army, 0));
    EXPECT_TRUE(battle.endTurn(army, 1));
    EXPECT_EQ(battle.outcome(), Outcome::RedVictory);
    EXPECT_EQ(battle.log().back(), "Zeitlimit: Rot haelt mindestens ein Ziel.");
    EXPECT_EQ(battle.status(), "SIEG ROT");
    EXPECT_EQ(battle.round(), 2);
    EXPECT_FALSE(battle.endTurn(army, 1));
    EXPECT_FALSE(battle.endTurn(army, 0));
}

// The opening line and one line for each of 199 turns make exactly 200, so nothing is dropped yet.
// The next turn adds one more and pushes the opening line out. As two turns make a round, 200
// turns lead to round 101 with Blue to move, well within the limit of 1000.
TEST(BattleLog, KeepsTheLatest200Lines)
{
    const Map map = battleMap();
    Army army = gaugeArmy(map, {unitEntry(1, 0, "messer", {0, 1}), unitEntry(2, 1, "messer", {6, 1})});
    Battle battle(map, army, {objective("Ziel", {6, 0})}, 1000, 1);
    for (int turn = 0; turn < 199; ++turn)
        battle.endTurn(army, battle.activeSide());
    EXPECT_EQ(battle.log().size(), 200u);
    EXPECT_EQ(battle.log().front(), "Operation begonnen. Blau am Zug.");
    battle.endTurn(army, battle.activeSide());
    EXPECT_EQ(battle.log().size(), 200u);
    EXPECT_EQ(battle.log().front(), "RUNDE 1/1000 - ROT");
    EXPECT_EQ(battle.log().back(), "RUNDE 101/1000 - BLAU");
}

}  // namespace
}  // namespace kelmar
