// Cost of drawing the route map and the minimap: one redraw of each in the driving scene on r2g
// (land rows, roads, the route, marks and buses into their pools of on-screen elements).
#include <benchmark/benchmark.h>

#include <unistd.h>
#include <filesystem>
#include <memory>
#include <string>

#include "platform/core/Engine.h"
#include "platform/core/Scene.h"
#include "progress/ProgressKeys.h"
#include "scenes/SceneList.h"
#include "scenes/driving/RouteMapView.h"

namespace {

struct Trip {
    std::string dir;
    std::unique_ptr<bd::Engine> engine;
    Trip() {
        dir = (std::filesystem::temp_directory_path() / ("busdrive-bench-map-" + std::to_string(getpid()))).string();
        std::filesystem::create_directories(dir);
        engine = std::make_unique<bd::Engine>(bd::EngineConfig{.dataDir = dir, .echoLog = false});
        scenes::registerScenes(engine->scenes());
        progress::set(engine->prefs(), progress::keys::routeName, "r2g");
        engine->loadSceneNow(scenes::kDrivingScene);
        for (int i = 0; i < 5; ++i) engine->frame(0.02);
    }
    ~Trip() {
        engine.reset();
        std::filesystem::remove_all(dir);
    }
    RouteMapView& view(const char* name) { return *engine->scene().find(name)->getComponent<RouteMapView>(); }
};

void Redraw(benchmark::State& state, const char* name) {
    Trip trip;
    RouteMapView& view = trip.view(name);
    for (auto _ : state) view.redraw();
    state.counters["elements"] = view.drawnCount();
}
BENCHMARK_CAPTURE(Redraw, routeMap, "mapPanel")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(Redraw, minimap, "mapHint")->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
