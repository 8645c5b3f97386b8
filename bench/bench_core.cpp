// Engine core costs: preference store writes (durable) and reads, and the frame overhead of many
// idle components.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/store/PrefStore.h"

namespace {

// Times preference writes, preference reads and whole engine frames, each against its own folder
// under the system's temporary directory. The folder is emptied before use, so values left by an
// earlier run cannot affect the result. Stores and engines are built ahead of the timed loops,
// with log echo off.
std::string freshDir(const char* name) {
    auto dir = std::filesystem::temp_directory_path() / name;
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    return dir.string();
}

void BM_StoreWriteFloat(benchmark::State& state) {
    bd::Log log;
    log.setEcho(false);
    bd::PrefStore store(freshDir("busdrive-bench-store") + "/prefs.sqlite", log);
    float v = 0.0f;
    // The value grows so that each write differs from the last, which holds up to 16777216, where
    // adding 1 no longer changes a float.
    for (auto _ : state) store.setFloat("moneycoun", v += 1.0f);
}
BENCHMARK(BM_StoreWriteFloat)->Unit(benchmark::kMicrosecond);

void BM_StoreReadFloat(benchmark::State& state) {
    bd::Log log;
    log.setEcho(false);
    bd::PrefStore store(freshDir("busdrive-bench-store-read") + "/prefs.sqlite", log);
    // A hundred other keys keep the lookup from running on a store with a single entry.
    for (int i = 0; i < 100; ++i) store.setInt("key" + std::to_string(i), i);
    store.setFloat("moneycoun", 27000.0f);
    for (auto _ : state) benchmark::DoNotOptimize(store.getFloat("moneycoun"));
}
BENCHMARK(BM_StoreReadFloat)->Unit(benchmark::kNanosecond);

// Empty overrides leave only the engine's cost of calling them.
struct Idle : bd::Component {
    void update() override {}
    void fixedUpdate() override {}
};

void BM_FrameWithIdleComponents(benchmark::State& state) {
    bd::Engine engine(bd::EngineConfig{.dataDir = freshDir("busdrive-bench-frame"), .echoLog = false});
    for (int i = 0; i < state.range(0); ++i) engine.scene().createObject("idle").addComponent<Idle>();
    for (auto _ : state) engine.frame(1.0 / 60.0);
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
// The run with 0 components is the baseline: subtract it from the run with 1000 and divide by 1000
// for the cost of one.
BENCHMARK(BM_FrameWithIdleComponents)->Arg(0)->Arg(1000)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
