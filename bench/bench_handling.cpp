// The test track lap and the handling trials as a benchmark: CPU time of a whole headless lap, and
// the handling figures (lock to lock, turning circle, 0-50 km/h, stop from 50 km/h) as counters, so
// a change to the bus or its controls shows up beside its cost.
#include <benchmark/benchmark.h>

#include <unistd.h>
#include <filesystem>
#include <sstream>
#include <string>

#include "scenes/testtrack/HandlingTrial.h"
#include "scenes/testtrack/TestTrackLap.h"

namespace {

std::string scratchDir(const char* name) {
    auto dir = std::filesystem::temp_directory_path() /
               ("busdrive-bench-" + std::string(name) + "-" + std::to_string(getpid()));
    std::filesystem::create_directories(dir);
    return dir.string();
}

void TestTrackLap(benchmark::State& state) {
    const std::string dir = scratchDir("lap");
    int rc = 0;
    for (auto _ : state) {
        std::ostringstream out;
        rc = scenes::runTestTrackLap(out, dir);
        benchmark::DoNotOptimize(rc);
    }
    state.counters["lapOk"] = rc == 0 ? 1 : 0;
    std::filesystem::remove_all(dir);
}
BENCHMARK(TestTrackLap)->Unit(benchmark::kMillisecond)->Iterations(3);

void HandlingFigures(benchmark::State& state) {
    const std::string dir = scratchDir("handling");
    scenes::HandlingFigures f;
    for (auto _ : state) f = scenes::measureHandling(dir);
    state.counters["lockToLockStanding_s"] = f.lockToLockStanding;
    state.counters["lockToLock50_s"] = f.lockToLock50;
    state.counters["turningCircleKerb_m"] = f.turningCircleKerb;
    state.counters["turningCircleWall_m"] = f.turningCircleWall;
    state.counters["zeroTo50_s"] = f.zeroTo50;
    state.counters["brakePedalFrom50_m"] = f.brakePedalFrom50;
    state.counters["handBrakeFrom50_m"] = f.handBrakeFrom50;
    std::filesystem::remove_all(dir);
}
BENCHMARK(HandlingFigures)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

BENCHMARK_MAIN();
