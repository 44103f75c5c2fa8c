/*
 * Compares GoalDistances with referenceField on random maps, one cell at a time.
 * compareOnRandomStarts builds one field per map and puts several starts to it, so answers must
 * stay right whatever was asked before, while the reference is searched afresh for every start.
 * Coverage counts how the searches ended, which lets the tests demand that the endings they aim at
 * really occurred.
 */
#include "BattleDistanceField.h"
#include "AiReference.h"
#include "ArmyRandomMaps.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <queue>
#include <random>
#include <set>
#include <tuple>

namespace kelmar {
namespace {

Hex randomCell(std::mt19937& random, const Map& map)
{
    return map.hexAt(static_cast<int>(random() % map.width()), static_cast<int>(random() % map.height()));
}

struct Coverage {
    int capped = 0;
    int stoppedEarly = 0;
};

void compareOnRandomStarts(std::mt19937& random, const Map& map, int goalCount, int starts, Coverage& coverage)
{
    const UnitType type = test::randomType(random);
    std::vector<Hex> goals;
    // A repeated goal is drawn again, so the map needs at least goalCount different cells or this
    // loop would not end.
    while (static_cast<int>(goals.size()) < goalCount) {
        const Hex goal = randomCell(random, map);
        if (std::find(goals.begin(), goals.end(), goal) == goals.end())
            goals.push_back(goal);
    }
    const RiverCells rivers(map);
    GoalDistances field(map, rivers, type, goals);
    for (int s = 0; s < starts; ++s) {
        // Some units stand next to a goal, so that their search stops early.
        const Hex start = s % 3 == 0 ? map.canonical(neighbors(goals[0])[random() % 6]).value_or(goals[0])
                                     : randomCell(random, map);
        // The same stop goes into every distance call below, because a cell's value depends on
        // where the search for this start ended.
        const int stop = field.stopFor(start);
        coverage.capped += stop == GoalDistances::popLimit;
        coverage.stoppedEarly += stop < GoalDistances::popLimit;
        const std::map<Hex, int, HexLess> expected = test::referenceField(map, type, goals, start);
        for (int r = 0; r < map.height(); ++r) {
            for (int c = 0; c < map.width(); ++c) {
                const Hex cell = map.hexAt(c, r);
                const auto found = expected.find(cell);
                const int want = found == expected.end() ? GoalDistances::unreached : found->second;
                // A failed ASSERT leaves only this helper; the calling test goes on with its next
                // seed.
                ASSERT_EQ(field.distance(cell, stop), want)
                    << "cell " << cell.q << "," << cell.r << " start " << start.q << "," << start.r;
            }
        }
    }
}

TEST(GoalDistances, MatchesTheWrittenSearchOnSmallMaps)
{
    Coverage coverage;
    for (unsigned seed = 1; seed <= 40; ++seed) {
        std::mt19937 random(seed);
        const Map map = test::randomMap(random, 12 + static_cast<int>(random() % 30), 8 + static_cast<int>(random() % 20),
                                  seed % 2 == 0);
        compareOnRandomStarts(random, map, 1 + static_cast<int>(random() % 8), 6, coverage);
    }
    EXPECT_GT(coverage.stoppedEarly, 100);
}

TEST(GoalDistances, MatchesTheWrittenSearchWhenThePopLimitEndsIt)
{
    Coverage coverage;
    for (unsigned seed = 100; seed < 104; ++seed) {
        std::mt19937 random(seed);
        // 230 by 150 gives 34500 cells, more than the 25000 pops of the written search, so a
        // distant start may stay unreached.
        const Map map = test::randomMap(random, 230, 150, seed % 2 == 0);
        compareOnRandomStarts(random, map, 1 + static_cast<int>(random() % 3), 4, coverage);
    }
    EXPECT_GT(coverage.capped, 0);
    EXPECT_GT(coverage.stoppedEarly, 0);
}

}  // namespace
}  // namespace kelmar
