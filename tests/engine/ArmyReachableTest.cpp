/*
 * Compares the engine's reachability search and its river lookup with plain versions of the same
 * rules on random maps. referenceRange() is a Dijkstra search, and both overloads of reachable()
 * must match it in cells, costs and predecessors. Each seed fixes its random engine, and failed
 * size checks print seed and unit. Counters at the end of both tests make sure that the maps gave
 * them enough to compare.
 */
#include "Army.h"
#include "ArmyRandomMaps.h"

#include <gtest/gtest.h>

#include <functional>
#include <queue>
#include <random>
#include <tuple>

namespace kelmar {
namespace {

using nlohmann::json;

// The search as written, straight on the ordered range.
MovementRange referenceRange(const Map& map, const Army& army, const Unit& unit)
{
    MovementRange range;
    // The start costs 0 and is its own predecessor, which marks the end of a path walked
    // backwards.
    range[unit.position] = {0, unit.position};
    using Entry = std::tuple<int, int, int>;
    // std::greater turns the queue into a min-heap on (cost, q, r). The tie order matters because
    // the test compares predecessors as well as costs.
    std::priority_queue<Entry, std::vector<Entry>, std::greater<>> open;
    open.emplace(0, unit.position.q, unit.position.r);
    while (!open.empty()) {
        const auto [cost, q, r] = open.top();
        open.pop();
        const Hex cell{q, r};
        // Lowering a cell's cost would leave its older entry in the queue, so an entry that no
        // longer matches the range is skipped.
        if (range.at(cell).cost != cost)
            continue;
        for (Hex n : map.adjacent(cell)) {
            // Units of both sides block. The moving unit is recognised by its address, so the
            // caller passes a reference to the army's own element.
            const Unit* other = army.at(n);
            if (other && other != &unit)
                continue;
            const int step = Army::terrainCost(army.type(unit), map.at(n));
            if (step < 0 || cost + step > unit.remaining || !map.riverCrossingOpen(cell, n))
                continue;
            const auto found = range.find(n);
            // The step depends only on the entered cell and entries pop in rising cost, so a later
            // neighbour can tie but not win. The strict comparison then keeps the first
            // predecessor.
            if (found == range.end() || cost + step < found->second.cost) {
                range[n] = {cost + step, cell};
                open.emplace(cost + step, n.q, n.r);
            }
        }
    }
    return range;
}

TEST(Reachable, MatchesTheWrittenSearchOnRandomMaps)
{
    int compared = 0;
    for (unsigned seed = 1; seed <= 30; ++seed) {
        std::mt19937 random(seed);
        // Maps are 20 to 49 cells wide and 15 to 34 high, and those with even seeds wrap.
        const Map map = test::randomMap(random, 20 + static_cast<int>(random() % 30), 15 + static_cast<int>(random() % 20),
                                        seed % 2 == 0);
        const UnitType type = test::randomType(random);
        json units = json::array();
        // The limit on attempts ends the loop even when the random type can enter few cells; the
        // map then gets fewer than 12 units.
        for (int attempt = 0; attempt < 400 && units.size() < 12; ++attempt) {
            const Hex cell = map.hexAt(static_cast<int>(random() % map.width()), static_cast<int>(random() % map.height()));
            bool taken = false;
            for (const json& unit : units)
                taken = taken || (unit["q"] == cell.q && unit["r"] == cell.r);
            if (!taken && Army::terrainCost(type, map.at(cell)) >= 0)
                units.push_back(test::unitEntry(static_cast<int>(units.size()) + 1, static_cast<int>(random() % 2),
                                                "zufall", cell));
        }
        const Army army = test::armyFrom(map, test::unitFile({test::typeJson(type, "zufall", 1 + static_cast<int>(random() % 20))}, units));
        const RiverCells rivers(map);
        for (const Unit& unit : army.units()) {
            const MovementRange expected = referenceRange(map, army, unit);
            for (const MovementRange& actual : {army.reachable(map, unit.id), army.reachable(map, unit.id, rivers)}) {
                // The sizes must agree first, because the loop below tests only one of its two
                // iterators for the end.
                ASSERT_EQ(actual.size(), expected.size()) << "seed " << seed << " unit " << unit.id;
                for (auto a = actual.begin(), e = expected.begin(); a != actual.end(); ++a, ++e) {
                    ASSERT_EQ(a->first, e->first);
                    ASSERT_EQ(a->second.cost, e->second.cost);
                    ASSERT_EQ(a->second.previous, e->second.previous);
                }
            }
            compared += expected.size() > 10;
        }
    }
    // There are at most 30 * 12 = 360 units. Requiring over 100 ranges of more than ten cells
    // keeps the test from passing on units that can hardly move.
    EXPECT_GT(compared, 100);
}

TEST(RiverCells, AnswersLikeTheMap)
{
    int closed = 0;
    for (unsigned seed = 1; seed <= 10; ++seed) {
        std::mt19937 random(seed);
        const Map map = test::randomMap(random, 30, 20, seed % 2 == 0);
        const RiverCells rivers(map);
        for (int r = 0; r < map.height(); ++r) {
            for (int c = 0; c < map.width(); ++c) {
                const Hex cell = map.hexAt(c, r);
                for (Hex n : map.adjacent(cell)) {
                    ASSERT_EQ(rivers.crossingOpen(cell, n), map.riverCrossingOpen(cell, n));
                    closed += !map.riverCrossingOpen(cell, n);
                }
            }
        }
    }
    // randomMap makes 30 * 20 / 6 = 100 attempts per map, so ten maps hold at most 1000 rivers.
    // The count can pass 1000 because the loops ask about an edge from both of its cells.
    EXPECT_GT(closed, 1000);
}

}  // namespace
}  // namespace kelmar
