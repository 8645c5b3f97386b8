// busdrive: parses the command line, then plays the chosen scene in a window (or offscreen for a
// screenshot, or headless) until the window closes or the frame count is reached.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <memory>
#include <string>

#include "app/CommandLine.h"
#include "driving/BusControls.h"
#include "platform/core/Engine.h"
#include "platform/core/HeadlessRunner.h"
#include "platform/gl/Window.h"
#include "platform/render/QualitySettings.h"
#include "progress/ProgressKeys.h"
#include "scenes/driving/DriveRun.h"
#include "scenes/SceneList.h"
#include "scenes/testtrack/TestTrackLap.h"
#include "world/RouteTable.h"
#include "world/WorldLoader.h"

namespace {
using Clock = std::chrono::steady_clock;
// Longest real time one frame may account for, seconds (a stall does not launch the bus).
constexpr double kMaxFrameSeconds = 0.25;
// Frames run before a screenshot when --frames is not given.
constexpr int kScreenshotFrames = 60;

// Prints the island's route table; the exit status says whether every route can be driven.
int printRoutes() {
    try {
        return world::printRouteTable(world::loadDefaultWorld(), std::cout) ? 0 : 1;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "busdrive: %s\n", e.what());
        return 1;
    }
}

scenes::DriveOptions driveOptions(const app::Options& o) {
    return scenes::DriveOptions{.code = o.drive, .night = o.night, .autopilot = o.autopilot, .timeLimit = double(o.timeLimit)};
}

// `--drive CODE --headless` and `--drive all`: as fast as the machine allows, then the report.
int driveHeadless(const app::Options& options) {
    const std::string dataDir = bd::DataPaths::resolve(options.dataDir).dataDir;
    if (options.drive == "all") return scenes::driveAll(driveOptions(options), dataDir, std::cout);
    return scenes::driveHeadless(driveOptions(options), dataDir, std::cout).ok() ? 0 : 1;
}

bool haveDisplay() {
    const char* x = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    return (x && *x) || (wayland && *wayland);
}
}  // namespace

int main(int argc, char** argv) {
    app::Options options;
    std::string error;
    if (!app::parseCommandLine(argc, argv, options, error)) {
        std::fprintf(stderr, "busdrive: %s\n\n%s", error.c_str(), app::usage().c_str());
        return 2;
    }
    if (options.help) {
        std::fputs(app::usage().c_str(), stdout);
        return 0;
    }
    if (options.routes) return printRoutes();
    if (options.drive == "all" && !options.autopilot) {
        std::fputs("busdrive: --drive all is driven by the autopilot; add --autopilot\n", stderr);
        return 2;
    }
    if (!options.drive.empty() && (options.drive == "all" || (options.headless && options.screenshot.empty())))
        return driveHeadless(options);
    if (options.lap || (!options.headless && options.screenshot.empty() && !haveDisplay())) {
        if (!options.lap)
            std::fputs("busdrive: no display to open a window on; driving a headless demo lap instead\n", stderr);
        std::string dataDir = options.dataDir.empty() ? bd::DataPaths::resolve().dataDir + "/lap" : options.dataDir;
        return scenes::runTestTrackLap(std::cout, dataDir);
    }

    bd::EngineConfig config;
    config.dataDir = options.dataDir;
    config.headless = options.headless && options.screenshot.empty();
    config.screenWidth = options.width;
    config.screenHeight = options.height;
    bd::Engine engine(config);
    scenes::registerScenes(engine.scenes());
    auto& quality = engine.service<bd::QualitySettings>();
    quality.keepIn(progress::keys::settingsQuality.name);
    if (options.quality >= 0) quality.setLevel(options.quality);

    if (config.headless) {
        if (!engine.loadSceneNow(options.scene)) return 1;
        int frames = options.frames < 0 ? 600 : options.frames;
        bd::HeadlessRunner(engine).run(frames);
        engine.log().line("busdrive: headless run finished after " + std::to_string(frames) + " frames");
        return 0;
    }

    bd::WindowConfig wc;
    wc.width = options.width;
    wc.height = options.height;
    wc.fullscreen = options.fullscreen;
    wc.offscreen = !options.screenshot.empty();
    wc.controls = busControls();
    auto window = bd::Window::open(engine, wc, error);
    if (!window) {
        engine.log().error("busdrive: " + error);
        return 1;
    }
    bd::Window& win = engine.installService(std::move(window));
    std::unique_ptr<scenes::DriveSession> drive;
    if (!options.drive.empty()) {
        drive = std::make_unique<scenes::DriveSession>(engine, driveOptions(options));
        if (!drive->start()) return 1;
    } else if (!engine.loadSceneNow(options.scene)) {
        return 1;
    }
    // With --drive: the trip report when the window closes, and the screenshots asked for.
    const Clock::time_point began = Clock::now();
    int shotNumber = 0;
    auto afterFrame = [&] {
        if (!drive) return;
        drive->watch();
        if (options.shots.empty()) return;
        for (auto [now, name] : {std::pair{drive->atStopWithDoorOpen(), "stop-door-open"},
                                 std::pair{drive->atFillingStation(), "filling-station"},
                                 std::pair{drive->atTerminal(), "terminal"}})
            if (now) win.requestScreenshot(options.shots + "/" + std::to_string(++shotNumber) + "-" + name + ".png");
    };
    auto reportDrive = [&] {
        if (!drive) return;
        win.finishScreenshots();
        scenes::printTripReport(drive->report(std::chrono::duration<double>(Clock::now() - began).count()), std::cout, &engine);
    };

    if (!options.screenshot.empty()) {
        // A screenshot run plays a fixed clock, so the same arguments give the same picture.
        int frames = std::max(1, options.frames < 0 ? kScreenshotFrames : options.frames);
        for (int i = 0; i < frames && !engine.quitRequested(); ++i) {
            if (i == frames - 1) win.requestScreenshot(options.screenshot);
            engine.frame(1.0 / 60.0);
            afterFrame();
        }
        reportDrive();
        if (!win.finishScreenshots()) {
            engine.log().error("busdrive: cannot write screenshot " + options.screenshot);
            return 1;
        }
        engine.log().line("busdrive: screenshot saved to " + options.screenshot);
        return 0;
    }

    Clock::time_point last = Clock::now();
    for (int frame = 0; !engine.quitRequested() && (options.frames < 0 || frame < options.frames); ++frame) {
        Clock::time_point now = Clock::now();
        double seconds = std::min(std::chrono::duration<double>(now - last).count(), kMaxFrameSeconds);
        last = now;
        engine.frame(seconds);
        afterFrame();
    }
    reportDrive();
    return 0;
}
