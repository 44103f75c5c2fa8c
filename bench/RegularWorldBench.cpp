// Time and heap of Map::regularWorld on generated worlds of three widths, at the client's
// ratio, with a bare pass over the same cells as the baseline of the same run.
// KELMAR_BENCH_DATA=<data directory> adds the grid of the real world map.

#include "Map.h"
#include "WorldGenerator.h"

#include <benchmark/benchmark.h>

#include <malloc.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <new>
#include <sstream>
#include <vector>

namespace {

std::atomic<std::size_t> liveBytes{0};
std::atomic<std::size_t> peakBytes{0};

void* allocate(std::size_t size)
{
    void* p = std::malloc(size ? size : 1);
    if (!p)
        throw std::bad_alloc();
    const std::size_t now = liveBytes += malloc_usable_size(p);
    std::size_t peak = peakBytes.load();
    while (now > peak && !peakBytes.compare_exchange_weak(peak, now)) {
    }
    return p;
}

void release(void* p)
{
    if (!p)
        return;
    liveBytes -= malloc_usable_size(p);
    std::free(p);
}

}  // namespace

void* operator new(std::size_t size) { return allocate(size); }
void* operator new[](std::size_t size) { return allocate(size); }
void operator delete(void* p) noexcept { release(p); }
void operator delete[](void* p) noexcept { release(p); }
void operator delete(void* p, std::size_t) noexcept { release(p); }
void operator delete[](void* p, std::size_t) noexcept { release(p); }

namespace {

using kelmar::Map;

// One generated world per width, height half the width, loaded once.
const Map& source(int width)
{
    static std::map<int, std::unique_ptr<Map>> worlds;
    std::unique_ptr<Map>& world = worlds[width];
    if (!world) {
        std::istringstream in(kelmar::bench::WorldGenerator(width, width / 2, 20261220).json());
        world = std::make_unique<Map>(Map::load(in));
    }
    return *world;
}

double clientRatio(const Map& map)
{
    return (1 / 0.666425773136049) / (map.height() * kelmar::sqrt3 / map.width());
}

void perSourceCell(benchmark::State& state, const Map& map)
{
    const double cells = static_cast<double>(map.width()) * map.height();
    state.counters["per_source_cell"] = benchmark::Counter(
        cells, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void measureGrid(benchmark::State& state, const Map& map)
{
    const double ratio = clientRatio(map);
    std::size_t peak = 0;
    std::size_t gridEdges = 0;
    for (auto _ : state) {
        const std::size_t before = liveBytes;
        peakBytes = before;
        auto grid = std::make_unique<Map>(Map::regularWorld(map, ratio));
        peak = std::max(peak, peakBytes - before);
        gridEdges = grid->rivers().size();
        benchmark::DoNotOptimize(grid.get());
        // The client keeps its grid for the whole run, so freeing it is not part of the cost.
        state.PauseTiming();
        grid.reset();
        state.ResumeTiming();
    }
    perSourceCell(state, map);
    state.counters["peak_heap_MB"] = static_cast<double>(peak) / 1e6;
    state.counters["source_edges"] = static_cast<double>(map.rivers().size());
    state.counters["grid_edges"] = static_cast<double>(gridEdges);
}

void RegularWorld(benchmark::State& state)
{
    measureGrid(state, source(static_cast<int>(state.range(0))));
}

void RealWorld(benchmark::State& state)
{
    static const Map world = Map::load(std::filesystem::path(std::getenv("KELMAR_BENCH_DATA")) / "world.json");
    measureGrid(state, world);
}

// Baseline: allocate the grid's tile bytes and fill them from the source bytes in order.
void BareCellPass(benchmark::State& state)
{
    const Map& map = source(static_cast<int>(state.range(0)));
    const std::size_t sourceCells = static_cast<std::size_t>(map.width()) * map.height();
    const double rows = (map.height() - 1) * clientRatio(map) * (map.width() + 1.0) / map.width() + 1;
    const std::size_t gridCells = static_cast<std::size_t>((map.width() + 1) * rows);
    std::vector<std::uint8_t> bytes(sourceCells);
    for (std::size_t i = 0; i < sourceCells; ++i)
        bytes[i] = static_cast<std::uint8_t>(i * 2654435761u >> 24);
    for (auto _ : state) {
        std::vector<std::uint8_t> grid(gridCells);
        for (std::size_t i = 0; i < gridCells; ++i)
            grid[i] = bytes[i * sourceCells / gridCells];
        benchmark::DoNotOptimize(grid.data());
    }
    perSourceCell(state, map);
}

// The machines are shared: with --benchmark_repetitions the minimum is the figure to read.
double minimum(const std::vector<double>& values)
{
    return *std::min_element(values.begin(), values.end());
}

const bool realWorldRegistered = [] {
    const char* data = std::getenv("KELMAR_BENCH_DATA");
    if (data && std::filesystem::exists(std::filesystem::path(data) / "world.json"))
        benchmark::RegisterBenchmark("RealWorld", RealWorld)->Unit(benchmark::kMillisecond)
            ->ComputeStatistics("min", minimum);
    return true;
}();

}  // namespace

BENCHMARK(BareCellPass)->Arg(2000)->Arg(4000)->Arg(8000)->Unit(benchmark::kMillisecond)
    ->ComputeStatistics("min", minimum);
BENCHMARK(RegularWorld)->Arg(2000)->Arg(4000)->Arg(8000)->Unit(benchmark::kMillisecond)
    ->ComputeStatistics("min", minimum);

BENCHMARK_MAIN();
