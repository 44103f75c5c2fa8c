// Map::load on a world-sized schema 3 document against the bare JSON parse of the same text.
#include "Map.h"
#include "WorldGenerator.h"

#include <benchmark/benchmark.h>
#include <nlohmann/json.hpp>
#include <sys/resource.h>

#include <sstream>

namespace {

// Generated on first use and shared by both benchmarks, which fetch it before their loops, so they
// read identical text and generation is not timed.
const std::string& worldText()
{
    static const std::string text = kelmar::bench::WorldGenerator(8000, 4000, 20261220, 1000000).json();
    return text;
}

// The peak covers the whole process and never falls, so the benchmark that runs later reports at
// least the peak of the earlier one. Linux gives it in kilobytes.
void reportMemory(benchmark::State& state)
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    state.counters["peak_rss_MB"] = static_cast<double>(usage.ru_maxrss) / 1024.0;
    state.counters["document_MB"] = static_cast<double>(worldText().size()) / 1e6;
}

void bareParse(benchmark::State& state)
{
    const std::string& text = worldText();
    for (auto _ : state)
        benchmark::DoNotOptimize(nlohmann::json::parse(text));
    reportMemory(state);
}

void mapLoad(benchmark::State& state)
{
    const std::string& text = worldText();
    std::size_t edges = 0;
    for (auto _ : state) {
        // The stream takes its own copy of the text, and that copy is part of each timed
        // iteration.
        std::istringstream in(text);
        const kelmar::Map map = kelmar::Map::load(in);
        edges = map.rivers().size();
        benchmark::DoNotOptimize(edges);
    }
    state.counters["river_edges"] = static_cast<double>(edges);
    reportMemory(state);
}

}  // namespace

BENCHMARK(bareParse)->Unit(benchmark::kMillisecond)->MinTime(3.0);
BENCHMARK(mapLoad)->Unit(benchmark::kMillisecond)->MinTime(3.0);
BENCHMARK_MAIN();
