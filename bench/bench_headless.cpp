// How many times faster than real time the island driving scene runs headless (no window, no GL):
// the player bus pressed along by its accelerator from Colombo, the rival buses on their routes,
// every component's update and every physics step. Also the start-up parts of a headless run: the
// first island build (no cache) and a scene build after it. Then the cost of traffic: the autopilot
// drives r2g out of Colombo for two minutes of game time with traffic off and on normal, and the
// cost of a fixed step (everything a headless frame does, shared over its steps) is compared by
// the thread's CPU time (goal: with traffic at most 1.5x the step without).
// Run pinned to two cores as CI has them: taskset -c 0,1 bench_headless
// `bench_headless traffic [rounds] [density]` runs only the traffic comparison (or, with a density,
// only drives at that density: what a profiler is pointed at; under
// `valgrind --tool=callgrind --instr-atstart=no` only the measured steps are counted).
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>

#include "driving/BusControls.h"
#include "driving/TrafficSpawner.h"
#include "platform/core/Engine.h"
#include "platform/input/ControlPresser.h"
#include "progress/ProgressKeys.h"
#include "scenes/SceneList.h"
#include "scenes/driving/DriveRun.h"

#if __has_include(<valgrind/callgrind.h>)
#include <valgrind/callgrind.h>
#else
#define CALLGRIND_START_INSTRUMENTATION
#define CALLGRIND_STOP_INSTRUMENTATION
#endif

namespace {
using Clock = std::chrono::steady_clock;
double secondsSince(Clock::time_point t0) { return std::chrono::duration<double>(Clock::now() - t0).count(); }
constexpr int kFrames = 3600;  // one minute of play at 60 frames a second
constexpr int kRounds = 3;

double threadCpuSeconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
}

struct StepCost {
    double cpuPerStep = 1e9;    // seconds
    double vehiclesNear = 0.0;  // traffic within 1 km of the bus, mean over the drive
};

// The autopilot on r2g for `gameSeconds` after the scene is built, frames of five fixed steps as
// the headless drives run them.
StepCost driveSteps(const std::filesystem::path& dir, int density, double gameSeconds) {
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    // As the headless drives run it: nobody watches the frames.
    bd::Engine engine(bd::EngineConfig{.dataDir = dir.string(), .echoLog = false, .nobodyWatches = true});
    scenes::registerScenes(engine.scenes());
    progress::set(engine.prefs(), progress::keys::trafficDensity, density);
    scenes::DriveSession session(engine, {.code = "r2g", .autopilot = true, .timeLimit = gameSeconds});
    if (!session.start()) return {};
    const TrafficSpawner* traffic = engine.scene().findFirstActive<TrafficSpawner>();
    const double frame = 5.0 * engine.time().fixedDeltaTime();
    const int frames = int(gameSeconds / frame);
    double near = 0.0;
    const double c0 = threadCpuSeconds();
    CALLGRIND_START_INSTRUMENTATION;
    for (int i = 0; i < frames && !session.finished(); ++i) {
        engine.frame(frame);
        session.watch();
        near += traffic ? traffic->nearCount() : 0;
    }
    CALLGRIND_STOP_INSTRUMENTATION;
    const double cpu = threadCpuSeconds() - c0;
    return {cpu / (frames * 5.0), near / frames};
}
}  // namespace

int main(int argc, char** argv) {
    auto dir = std::filesystem::temp_directory_path() / ("busdrive-bench-headless-" + std::to_string(getpid()));
    const bool trafficOnly = argc > 1 && std::strcmp(argv[1], "traffic") == 0;
    const int rounds = trafficOnly && argc > 2 ? std::max(1, std::atoi(argv[2])) : kRounds;
    const int onlyDensity = trafficOnly && argc > 3 ? std::atoi(argv[3]) : -1;
    if (onlyDensity >= 0) {
        for (int round = 0; round < rounds; ++round) {
            const StepCost c = driveSteps(dir, onlyDensity, 120.0);
            std::printf("  density %d: %6.1f us CPU/step, %.1f vehicles within 1 km\n", onlyDensity, c.cpuPerStep * 1e6,
                        c.vehiclesNear);
        }
        std::filesystem::remove_all(dir);
        return 0;
    }
    double best = 0, firstBuild = 0, laterBuild = 1e9;
    for (int round = 0; round < (trafficOnly ? 0 : kRounds); ++round) {
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        // As `busdrive --headless` runs a scene: nobody watches the frames.
        bd::Engine engine(bd::EngineConfig{.dataDir = dir.string(), .echoLog = false, .nobodyWatches = true});
        scenes::registerScenes(engine.scenes());
        progress::set(engine.prefs(), progress::keys::routeName, "r2g");
        auto t0 = Clock::now();
        engine.loadSceneNow(scenes::kDrivingScene);
        engine.frame(0.0);
        double build = secondsSince(t0);
        if (round == 0)
            firstBuild = build;
        else
            laterBuild = std::min(laterBuild, build);
        bd::ControlPresser presser{busControls().bindings};
        presser.inputDown(engine.scene(), "W");
        auto t1 = Clock::now();
        for (int i = 0; i < kFrames; ++i) engine.frame(1.0 / 60.0);
        double wall = secondsSince(t1);
        best = std::max(best, (kFrames / 60.0) / wall);
    }
    if (!trafficOnly) {
        std::printf("bench_headless: driving scene, %d frames of 1/60 s, best of %d rounds\n", kFrames, kRounds);
        std::printf("  first scene build (island built): %7.0f ms\n", firstBuild * 1e3);
        std::printf("  later scene build (island kept):  %7.0f ms\n", laterBuild * 1e3);
        std::printf("  headless driving: %.0fx real time (goal >= 500x)\n", best);
    }

    // Traffic off and on normal, interleaved so that drift on the machine hits both alike.
    StepCost off, normal;
    for (int round = 0; round < rounds; ++round)
        for (int density : {0, 2}) {
            const StepCost c = driveSteps(dir, density, 120.0);
            StepCost& kept = density == 0 ? off : normal;
            if (c.cpuPerStep < kept.cpuPerStep) kept = c;
        }
    std::printf("bench_headless: autopilot on r2g, 120 s of game time, fixed steps of 1/50 s, best of %d rounds\n",
                rounds);
    std::printf("  traffic off:    %6.1f us CPU/step\n", off.cpuPerStep * 1e6);
    std::printf("  traffic normal: %6.1f us CPU/step, %.1f vehicles within 1 km\n", normal.cpuPerStep * 1e6,
                normal.vehiclesNear);
    std::printf("  step with traffic / without: %.2fx (goal <= 1.5x)\n", normal.cpuPerStep / off.cpuPerStep);
    std::filesystem::remove_all(dir);
    return 0;
}
