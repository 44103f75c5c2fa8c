/*
 * Plays whole random games and checks after every turn that playAi and referenceTurn reached the
 * same state. Each turn starts from two copies of one Game, so a difference shows in the turn that
 * caused it instead of growing over later ones. The map is not part of the copy, as both sides of
 * the comparison only read it.
 */
#include "AiReference.h"
#include "ArmyRandomMaps.h"
#include "Battle.h"

#include <gtest/gtest.h>

#include <random>

namespace kelmar {
namespace {

using nlohmann::json;

// Army and battle are copied together, because the battle's calls take the army as an argument and
// the two must describe the same moment.
struct Game {
    Army army;
    Battle battle;
};

// Random types and units of both sides on a random map, with objectives held by whoever
// stands on them.
Game randomGame(std::mt19937& random, const Map& map)
{
    json types = json::array();
    std::vector<UnitType> kinds;
    const char* classes[] = {"tank", "infantry", "recon"};
    for (int t = 0; t < 3; ++t) {
        kinds.push_back(test::randomType(random));
        json type = test::typeJson(kinds.back(), "typ" + std::to_string(t), 2 + static_cast<int>(random() % 9));
        type["class"] = classes[t];
        type["range"] = 1 + static_cast<int>(random() % 3);
        type["attack_soft"] = 3 + static_cast<int>(random() % 12);
        type["attack_hard"] = 3 + static_cast<int>(random() % 12);
        type["ammo"] = 1 + static_cast<int>(random() % 6);
        types.push_back(type);
    }
    json units = json::array();
    std::vector<Hex> taken;
    // The limit on attempts ends the loop on maps with little passable ground, which then simply
    // get fewer than 24 units.
    for (int attempt = 0; attempt < 2000 && units.size() < 24; ++attempt) {
        const Hex cell = map.hexAt(static_cast<int>(random() % map.width()), static_cast<int>(random() % map.height()));
        const int type = static_cast<int>(random() % 3);
        // Loading an army refuses shared cells and cells its type cannot enter, so such draws are
        // dropped here.
        if (std::find(taken.begin(), taken.end(), cell) != taken.end() ||
            Army::terrainCost(kinds[static_cast<std::size_t>(type)], map.at(cell)) < 0)
            continue;
        taken.push_back(cell);
        // Ids start at 1, because the reader refuses 0, and sides alternate: unit 1 goes to side
        // 0, unit 2 to side 1.
        units.push_back(test::unitEntry(static_cast<int>(units.size()) + 1, static_cast<int>(units.size() % 2),
                                        "typ" + std::to_string(type), cell));
    }
    Army army = test::armyFrom(map, test::unitFile(types, units));
    std::vector<Objective> objectives;
    // The bound is drawn anew on each check. It lies between 1 and 4, so there is at least one
    // objective and never more than four.
    while (objectives.size() < 1 + random() % 4) {
        const Hex cell = map.hexAt(static_cast<int>(random() % map.width()), static_cast<int>(random() % map.height()));
        const bool repeated = std::any_of(objectives.begin(), objectives.end(),
                                          [&](const Objective& o) { return o.position == cell; });
        if (repeated || map.at(cell).terrain == Terrain::Water)
            continue;
        const Unit* occupant = army.at(cell);
        objectives.push_back({"Ziel " + std::to_string(objectives.size()), cell,
                              occupant ? occupant->side : static_cast<int>(random() % 2)});
    }
    // The battle is built while army is still intact; only afterwards may army be moved into the
    // result.
    Battle battle(map, army, std::move(objectives), 15, static_cast<std::uint32_t>(random()));
    return {std::move(army), std::move(battle)};
}

void expectSameUnits(const Army& a, const Army& b)
{
    // Sizes are compared first so that the index below is valid in both lists. Units are matched
    // by index, so their order must agree as well.
    ASSERT_EQ(a.units().size(), b.units().size());
    for (std::size_t i = 0; i < a.units().size(); ++i) {
        const Unit& x = a.units()[i];
        const Unit& y = b.units()[i];
        ASSERT_EQ(x.id, y.id);
        ASSERT_EQ(x.position, y.position);
        ASSERT_EQ(x.strength, y.strength);
        ASSERT_EQ(x.ammo, y.ammo);
        ASSERT_EQ(x.remaining, y.remaining);
    }
}

TEST(AiReference, PlaysExactlyTheWrittenTurn)
{
    int moves = 0;
    int fights = 0;
    for (unsigned seed = 1; seed <= 12; ++seed) {
        std::mt19937 random(seed);
        const Map map = test::randomMap(random, 30 + static_cast<int>(random() % 20), 20 + static_cast<int>(random() % 10),
                                        seed % 2 == 0);
        Game game = randomGame(random, map);
        while (!game.battle.finished()) {
            // Taken before either version plays, so that both begin the turn with equal armies and
            // battles.
            Game reference = game;
            // Plays whichever side is active, so the loop covers both sides in turn.
            game.battle.playAi(map, game.army);
            test::referenceTurn(map, reference.army, reference.battle);
            ASSERT_EQ(game.battle.log(), reference.battle.log()) << "seed " << seed;
            // A failed ASSERT in the helper returns only from the helper, and the checks after it
            // still run.
            expectSameUnits(game.army, reference.army);
            ASSERT_EQ(game.battle.activeSide(), reference.battle.activeSide());
            ASSERT_EQ(game.battle.round(), reference.battle.round());
        }
        for (const std::string& line : game.battle.log()) {
            fights += line.find(" -> ") != std::string::npos;
            moves += line.find(" erobert") != std::string::npos;
        }
    }
    // Two versions that do nothing would also agree, so the games must contain a fair number of
    // shots and captures.
    EXPECT_GT(fights, 50);
    EXPECT_GT(moves, 3);
}

}  // namespace
}  // namespace kelmar
