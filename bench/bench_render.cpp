// Frames per second of the test track at 1280x720 on the offscreen driver, beside an empty
// scene's, each the median over a few hundred frames (simulation, drawing and swap included).
// Beside the wall time, the processor time of all the process's threads per frame (the renderer's
// own threads included), which stays put when other work shares the machine.
// Run pinned to two cores as CI has them: taskset -c 0,1 bench_render
#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/gl/Window.h"
#include "platform/render/QualitySettings.h"
#include "scenes/SceneList.h"

namespace {

constexpr int kWarmUpFrames = 30;
constexpr int kMeasuredFrames = 300;

struct Result {
    double medianMs = 0;
    double cpuMs = 0;
    int drawCalls = 0;
    std::size_t triangles = 0;
};

// Plays `sceneIndex` (-1 for an empty scene) at `quality` and times every frame.
Result measure(int sceneIndex, int quality) {
    auto dir = std::filesystem::temp_directory_path() / "busdrive-bench-render";
    std::filesystem::create_directories(dir);
    bd::EngineConfig config;
    config.dataDir = dir.string();
    config.headless = false;
    config.echoLog = false;
    bd::Engine engine(config);
    bd::WindowConfig wc;
    wc.offscreen = true;
    std::string error;
    auto opened = bd::Window::open(engine, wc, error);
    if (!opened) {
        std::fprintf(stderr, "bench_render: %s\n", error.c_str());
        std::exit(1);
    }
    bd::Window& window = engine.installService(std::move(opened));
    engine.service<bd::QualitySettings>().setLevel(quality);
    scenes::registerScenes(engine.scenes());
    if (sceneIndex >= 0) engine.loadSceneNow(sceneIndex);
    // Processor time of every thread of the process so far, milliseconds.
    auto cpuNow = [] {
        rusage u{};
        getrusage(RUSAGE_SELF, &u);
        return (double(u.ru_utime.tv_sec + u.ru_stime.tv_sec) * 1e3 + double(u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e3);
    };
    std::vector<double> ms;
    double cpu0 = 0;
    for (int i = 0; i < kWarmUpFrames + kMeasuredFrames; ++i) {
        if (i == kWarmUpFrames) cpu0 = cpuNow();
        auto t0 = std::chrono::steady_clock::now();
        engine.frame(1.0 / 60.0);
        window.waitForGpu();
        auto t1 = std::chrono::steady_clock::now();
        if (i >= kWarmUpFrames) ms.push_back(std::chrono::duration<double, std::milli>(t1 - t0).count());
    }
    double cpuMs = (cpuNow() - cpu0) / kMeasuredFrames;
    std::nth_element(ms.begin(), ms.begin() + long(ms.size() / 2), ms.end());
    return {ms[ms.size() / 2], cpuMs, window.lastDrawCalls(), window.lastTriangles()};
}

}  // namespace

// Optional arguments pick cases by a word of their name (empty, Low, Medium, High).
int main(int argc, char** argv) {
    std::printf("bench_render: 1280x720 offscreen, median of %d frames after %d warm-up frames\n", kMeasuredFrames,
                kWarmUpFrames);
    std::printf("%-26s %9s %8s %8s %7s %10s\n", "scene", "ms/frame", "fps", "cpu ms", "draws", "triangles");
    struct Case {
        const char* name;
        int scene;
        int quality;
    };
    const Case cases[] = {{"empty scene", -1, 1},
                          {"test track (Low)", scenes::kTestTrackScene, 0},
                          {"test track (Medium)", scenes::kTestTrackScene, 1},
                          {"test track (High)", scenes::kTestTrackScene, 2}};
    for (const Case& c : cases) {
        bool wanted = argc < 2;
        for (int a = 1; a < argc; ++a) wanted = wanted || std::string(c.name).find(argv[a]) != std::string::npos;
        if (!wanted) continue;
        Result r = measure(c.scene, c.quality);
        std::printf("%-26s %9.2f %8.1f %8.2f %7d %10zu\n", c.name, r.medianMs, 1000.0 / r.medianMs, r.cpuMs, r.drawCalls,
                    r.triangles);
    }
    return 0;
}
