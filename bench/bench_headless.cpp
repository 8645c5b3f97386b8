// How many times faster than real time the island driving scene runs headless (no window, no GL):
// the player bus pressed along by its accelerator from Colombo, the rival buses on their routes,
// every component's update and every physics step. Also the start-up parts of a headless run: the
// first island build (no cache) and a scene build after it.
// Run pinned to two cores as CI has them: taskset -c 0,1 bench_headless
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <memory>

#include "driving/BusControls.h"
#include "platform/core/Engine.h"
#include "platform/input/ControlPresser.h"
#include "progress/ProgressKeys.h"
#include "scenes/SceneList.h"

namespace {
using Clock = std::chrono::steady_clock;
double secondsSince(Clock::time_point t0) { return std::chrono::duration<double>(Clock::now() - t0).count(); }
constexpr int kFrames = 3600;  // one minute of play at 60 frames a second
constexpr int kRounds = 3;
}  // namespace

int main() {
    auto dir = std::filesystem::temp_directory_path() / ("busdrive-bench-headless-" + std::to_string(getpid()));
    double best = 0, firstBuild = 0, laterBuild = 1e9;
    for (int round = 0; round < kRounds; ++round) {
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        bd::Engine engine(bd::EngineConfig{.dataDir = dir.string(), .echoLog = false});
        scenes::registerScenes(engine.scenes());
        progress::set(engine.prefs(), progress::keys::routeName, "r2g");
        auto t0 = Clock::now();
        engine.loadSceneNow(scenes::kDrivingScene);
        engine.frame(0.0);
        double build = secondsSince(t0);
        if (round == 0) firstBuild = build;
        else laterBuild = std::min(laterBuild, build);
        bd::ControlPresser presser{busControls().bindings};
        presser.inputDown(engine.scene(), "W");
        auto t1 = Clock::now();
        for (int i = 0; i < kFrames; ++i) engine.frame(1.0 / 60.0);
        double wall = secondsSince(t1);
        best = std::max(best, (kFrames / 60.0) / wall);
    }
    std::printf("bench_headless: driving scene, %d frames of 1/60 s, best of %d rounds\n", kFrames, kRounds);
    std::printf("  first scene build (island built): %7.0f ms\n", firstBuild * 1e3);
    std::printf("  later scene build (island kept):  %7.0f ms\n", laterBuild * 1e3);
    std::printf("  headless driving: %.0fx real time (goal >= 500x)\n", best);
    return 0;
}
