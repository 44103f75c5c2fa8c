#include "ArmyBenchWorld.h"
#include "Battle.h"
#include "BattleDistanceField.h"

#include <benchmark/benchmark.h>

namespace kelmar {
namespace {

using nlohmann::json;

constexpr int redUnits = 128;

struct FarGoals {
    const Map& world = bench::generatedWorld();
    Army army;
    Battle battle;

    // 128 Red units of three types in a block; the objective Blue holds and the Blue unit
    // lie a thousand columns away, so every distance field runs into its pop limit.
    FarGoals()
    {
        json units = json::array();
        const char* types[] = {"schwer", "mittel", "leicht"};
        for (int i = 0, column = 4000, row = 2000; i < redUnits; column += 2) {
            if (column >= 4040) {
                column = 4000;
                row += 2;
            }
            const Hex cell = world.hexAt(column, row);
            if (world.at(cell).terrain == Terrain::Water)
                continue;
            units.push_back(bench::worldUnit(world, i + 1, 1, types[i % 3], cell));
            ++i;
        }
        units.push_back(bench::worldUnit(world, 1000, 0, "leicht", bench::landNear(world, world.hexAt(5200, 2400))));
        army = bench::loadArmy(world, json::array({bench::benchType("schwer", 6), bench::benchType("mittel", 10),
                                                   bench::benchType("leicht", 14)}),
                               units);
        const Hex blueHeld = bench::landNear(world, world.hexAt(5000, 2200));
        const Hex redHeld = bench::landNear(world, world.hexAt(3000, 1800));
        battle = Battle(world, army, {{"Fernziel", blueHeld, 0}, {"Heimat", redHeld, 1}}, 100, 1);
        battle.endTurn(army, 0);
    }
};

void BM_RedTurn128(benchmark::State& state)
{
    const FarGoals setup;
    for (auto _ : state) {
        state.PauseTiming();
        Army army = setup.army;
        Battle battle = setup.battle;
        state.ResumeTiming();
        battle.playAi(setup.world, army);
        benchmark::DoNotOptimize(battle.activeSide());
    }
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
    for (auto _ : state) {
        GoalDistances field(setup.world, setup.army.type(unit), {goal});
        benchmark::DoNotOptimize(field.stopFor(unit.position));
    }
}
BENCHMARK(BM_OneCappedField)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace kelmar

BENCHMARK_MAIN();
