// World file loading: the game's own island, and islands grown with many places and roads to show
// that the load time grows in proportion to the file's size (the name checks use hash look-ups).
#include <benchmark/benchmark.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>

#include "world/WorldLoader.h"

namespace {

std::string gameWorldText() {
    std::ifstream in(world::defaultWorldPath());
    std::ostringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// The game's island with `count` more places, 200 to a row, joined in each row by short roads.
std::string grownWorldText(int count) {
    nlohmann::json j = nlohmann::json::parse(gameWorldText());
    for (int i = 0; i < count; ++i)
        j["places"].push_back({{"id", "x" + std::to_string(i)},
                               {"name", "Extra " + std::to_string(i)},
                               {"kind", "junction"},
                               {"lat", 7.5 + 0.002 * (i / 200)},
                               {"lon", 80.5 + 0.002 * (i % 200)},
                               {"elev", 100}});
    for (int i = 0; i + 1 < count; ++i)
        if ((i + 1) % 200 != 0)
            j["roads"].push_back({{"id", "y" + std::to_string(i)},
                                  {"name", "Lane " + std::to_string(i)},
                                  {"section", nullptr},
                                  {"path", {"x" + std::to_string(i), "x" + std::to_string(i + 1)}}});
    return j.dump();
}

void BM_LoadGameWorld(benchmark::State& state) {
    const std::string text = gameWorldText();
    for (auto _ : state) benchmark::DoNotOptimize(world::loadWorldFromString(text, "world.json"));
}
BENCHMARK(BM_LoadGameWorld)->Unit(benchmark::kMillisecond);

void BM_LoadGrownWorld(benchmark::State& state) {
    const std::string text = grownWorldText(static_cast<int>(state.range(0)));
    for (auto _ : state) benchmark::DoNotOptimize(world::loadWorldFromString(text, "grown.json"));
    state.SetComplexityN(state.range(0));
    state.counters["bytes"] = static_cast<double>(text.size());
}
BENCHMARK(BM_LoadGrownWorld)
    ->Arg(5000)
    ->Arg(10000)
    ->Arg(20000)
    ->Arg(40000)
    ->Complexity()
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
