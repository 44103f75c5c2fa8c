/*
 * Times the movement range search of a single unit with 20 movement points on the game grid, once
 * with nothing but the world passed in and once with river cells prepared beforehand, and times
 * that preparation by itself. The grid is a shared static that the first caller builds, and each
 * benchmark sets up its grid, start cell and army ahead of its loop, so only the calls inside the
 * loops are measured.
 */
#include "ArmyBenchWorld.h"

#include <benchmark/benchmark.h>

namespace kelmar {
namespace {

void BM_Reachable20(benchmark::State& state)
{
    const Map& world = bench::gameGrid();
    const Hex start = bench::landFrom(world, world.width() / 2, world.height() / 2);
    const Army army = bench::loadArmy(world, nlohmann::json::array({bench::benchType("schnell", 20)}),
                                      nlohmann::json::array({bench::worldUnit(world, 1, 0, "schnell", start)}));
    std::size_t cells = 0;
    for (auto _ : state) {
        // The range is a local of the loop body, so releasing it is timed along with the search.
        const MovementRange range = army.reachable(world, 1);
        cells = range.size();
        benchmark::DoNotOptimize(cells);
    }
    state.counters["cells"] = static_cast<double>(cells);
}
BENCHMARK(BM_Reachable20)->Unit(benchmark::kMicrosecond);

// The same search with the river cells prepared once, as the computer opponent does per turn.
void BM_Reachable20Prepared(benchmark::State& state)
{
    const Map& world = bench::gameGrid();
    const Hex start = bench::landFrom(world, world.width() / 2, world.height() / 2);
    const Army army = bench::loadArmy(world, nlohmann::json::array({bench::benchType("schnell", 20)}),
                                      nlohmann::json::array({bench::worldUnit(world, 1, 0, "schnell", start)}));
    // Built once before the loop, so its cost shows up only in BM_RiverCells.
    const RiverCells rivers(world);
    for (auto _ : state)
        benchmark::DoNotOptimize(army.reachable(world, 1, rivers).size());
}
BENCHMARK(BM_Reachable20Prepared)->Unit(benchmark::kMicrosecond);

// What preparing the river cells costs.
void BM_RiverCells(benchmark::State& state)
{
    const Map& world = bench::gameGrid();
    for (auto _ : state)
        benchmark::DoNotOptimize(RiverCells(world));
}
BENCHMARK(BM_RiverCells)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace kelmar

BENCHMARK_MAIN();
