/*
 * Times a whole computer turn for 128 units whose goals lie far away, and next to it one distance
 * field of the same situation as a yardstick. Both benchmarks build the same FarGoals scene before
 * their loops. The turn changes army and battle, so it runs on fresh copies, while the field
 * search only reads the scene.
 */
#include "ArmyBenchWorld.h"
#include "Battle.h"
#include "BattleDistanceField.h"

#include <benchmark/benchmark.h>

namespace kelmar {
namespace {

using nlohmann::json;

constexpr int redUnits = 128;

struct FarGoals {
    const Map& world = bench::gameGrid();
    Army army;
    Battle battle;

    // 128 Red units of three types on land around Vienna; the objective Blue holds and the
    // Blue unit lie some 35 degrees east, so every distance field runs into its pop limit
    // before it reaches a Red unit.
    FarGoals()
    {
        const Hex centre = bench::landAt(world, {16.4, 48.2});
        const int firstColumn = world.column(centre);
        json units = json::array();
        const char* types[] = {"schwer", "mittel", "leicht"};
        // The column moves on for water too, but i only for a placed unit, so ids run 1 to 128
        // without gaps and the three types take turns (43, 43 and 42 units). A row offers 20
        // candidates, every second column of 40, so at least seven rows are used.
        for (int i = 0, column = firstColumn, row = centre.r; i < redUnits; column += 2) {
            if (column >= firstColumn + 40) {
                column = firstColumn;
                row += 2;
            }
            const Hex cell = world.hexAt(column, row);
            if (world.at(cell).terrain == Terrain::Water)
                continue;
            units.push_back(bench::worldUnit(world, i + 1, 1, types[i % 3], cell));
            ++i;
        }
        const Hex blue = bench::landAt(world, {52.0, 50.0});
        units.push_back(bench::worldUnit(world, 1000, 0, "leicht", blue));
        army = bench::loadArmy(world, json::array({bench::benchType("schwer", 6), bench::benchType("mittel", 10),
                                                   bench::benchType("leicht", 14)}),
                               units);
        const Hex blueHeld = bench::landAt(world, {51.0, 52.0});
        const Hex redHeld = bench::landAt(world, {-3.7, 40.4});
        battle = Battle(world, army, {{"Fernziel", blueHeld, 0}, {"Heimat", redHeld, 1}}, 100, 1);
        // Side 0 ends its turn here once, outside the timing, and every iteration copies the
        // resulting state.
        battle.endTurn(army, 0);
    }
};

void BM_RedTurn128(benchmark::State& state)
{
    const FarGoals setup;
    for (auto _ : state) {
        // Copying the scene is setup and must stay out of the measured turn.
        state.PauseTiming();
        Army army = setup.army;
        Battle battle = setup.battle;
        state.ResumeTiming();
        battle.playAi(setup.world, army);
        benchmark::DoNotOptimize(battle.activeSide());
    }
    // The inverted rate is time divided by units: a turn of 64 ms reads as 0.5 ms per unit.
    state.counters["perUnit"] =
        benchmark::Counter(redUnits, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_RedTurn128)->Unit(benchmark::kMillisecond);

// Baseline: one capped distance field of the turn above, searched for a single unit.
void BM_OneCappedField(benchmark::State& state)
{
    const FarGoals setup;
    const Unit& unit = setup.army.units().front();
    const Hex goal = setup.battle.objectives().front().position;
    const RiverCells rivers(setup.world);
    int pops = 0;
    for (auto _ : state) {
        // Constructed inside the loop, so its setup is timed with the search; the river cells are
        // prepared outside it.
        GoalDistances field(setup.world, rivers, setup.army.type(unit), {goal});
        pops = field.stopFor(unit.position);
        benchmark::DoNotOptimize(pops);
    }
    state.counters["pops"] = pops;
}
BENCHMARK(BM_OneCappedField)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace kelmar

BENCHMARK_MAIN();
