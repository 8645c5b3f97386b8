// busdrive: parses the command line, then runs one mode: the route table, a headless drive or
// lap, the chosen scene headless, or the scene (or a drive) in a window, live or offscreen for a
// screenshot, until the window closes or the frame count is reached.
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
#include "scenes/SceneList.h"
#include "scenes/driving/DriveRun.h"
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
    return scenes::DriveOptions{
        .code = o.drive, .night = o.night, .autopilot = o.autopilot, .timeLimit = double(o.timeLimit)};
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

// `--lap`, and a window start with no display to open it on: the test track lap, headless.
int driveLap(const app::Options& options) {
    if (!options.lap)
        std::fputs("busdrive: no display to open a window on; driving a headless demo lap instead\n", stderr);
    const std::string dataDir = options.dataDir.empty() ? bd::DataPaths::resolve().dataDir + "/lap" : options.dataDir;
    return scenes::runTestTrackLap(std::cout, dataDir);
}

// `--headless` without a drive: the chosen scene for a number of frames on a simulated clock.
int runHeadlessScene(bd::Engine& engine, const app::Options& options) {
    if (!engine.loadSceneNow(options.scene)) return 1;
    const int frames = options.frames < 0 ? 600 : options.frames;
    bd::HeadlessRunner(engine).run(frames);
    engine.log().line("busdrive: headless run finished after " + std::to_string(frames) + " frames");
    return 0;
}

// What a window run plays: the chosen scene, or with --drive the trip, whose report is printed at
// the end and whose screenshots (--shots) are taken at a stop, a filling station, the terminal and
// the moments ShotMoments watches for.
class WindowRun {
public:
    WindowRun(bd::Engine& engine, bd::Window& window, const app::Options& options)
        : engine_(engine), window_(window), options_(options) {}

    // Loads the scene or starts the drive; false when it cannot.
    bool start() {
        const bool started = options_.drive.empty() ? engine_.loadSceneNow(options_.scene) : startDrive();
        began_ = Clock::now();  // the trip's wall time runs from here
        return started;
    }
    // After every frame: the drive watched, and its screenshots asked for.
    void afterFrame() {
        if (!drive_) return;
        drive_->watch();
        if (options_.shots.empty()) return;
        // A drive watched for its screenshots ends with the trip, once the last picture is drawn.
        if (drive_->finished() && ++framesFinished_ > 30) engine_.quitNow();
        for (auto [now, name] :
             {std::pair{drive_->atStopWithDoorOpen(), "stop-door-open"},
              std::pair{drive_->atFillingStation(), "filling-station"}, std::pair{drive_->atTerminal(), "terminal"}})
            if (now) shoot(name);
        if (!drive_->shotDue().empty()) shoot(drive_->shotDue());
    }
    // At the end: the drive's screenshots written and its trip report printed.
    void finish() {
        if (!drive_) return;
        window_.finishScreenshots();
        for (const std::string& name : drive_->shotsMissing()) std::cout << "shots: the drive showed no " << name << "\n";
        scenes::printTripReport(drive_->report(std::chrono::duration<double>(Clock::now() - began_).count()), std::cout,
                                &engine_);
    }

private:
    bool startDrive() {
        drive_ = std::make_unique<scenes::DriveSession>(engine_, driveOptions(options_));
        if (!drive_->start()) return false;
        if (!options_.shots.empty()) drive_->watchForShots();
        return true;
    }
    void shoot(const std::string& name) {
        window_.requestScreenshot(options_.shots + "/" + std::to_string(++shotNumber_) + "-" + name + ".png");
    }

    bd::Engine& engine_;
    bd::Window& window_;
    const app::Options& options_;
    std::unique_ptr<scenes::DriveSession> drive_;
    Clock::time_point began_ = Clock::now();
    int shotNumber_ = 0;
    int framesFinished_ = 0;
};

// `--screenshot FILE`: a fixed clock, so the same arguments give the same picture, then the PNG.
int runScreenshot(bd::Engine& engine, bd::Window& window, WindowRun& run, const app::Options& options) {
    const int frames = std::max(1, options.frames < 0 ? kScreenshotFrames : options.frames);
    for (int i = 0; i < frames && !engine.quitRequested(); ++i) {
        if (i == frames - 1) window.requestScreenshot(options.screenshot);
        engine.frame(1.0 / 60.0);
        run.afterFrame();
    }
    run.finish();
    if (!window.finishScreenshots()) {
        engine.log().error("busdrive: cannot write screenshot " + options.screenshot);
        return 1;
    }
    engine.log().line("busdrive: screenshot saved to " + options.screenshot);
    return 0;
}

// Play in the window on the real clock until it closes (or --frames are done).
int runLive(bd::Engine& engine, WindowRun& run, const app::Options& options) {
    Clock::time_point last = Clock::now();
    for (int frame = 0; !engine.quitRequested() && (options.frames < 0 || frame < options.frames); ++frame) {
        const Clock::time_point now = Clock::now();
        const double seconds = std::min(std::chrono::duration<double>(now - last).count(), kMaxFrameSeconds);
        last = now;
        engine.frame(seconds);
        run.afterFrame();
    }
    run.finish();
    return 0;
}

// A window (offscreen for a screenshot) on the engine, then the screenshot or the live run.
int runInWindow(bd::Engine& engine, const app::Options& options) {
    bd::WindowConfig wc;
    wc.width = options.width;
    wc.height = options.height;
    wc.fullscreen = options.fullscreen;
    wc.offscreen = !options.screenshot.empty();
    wc.controls = busControls();
    std::string error;
    auto opened = bd::Window::open(engine, wc, error);
    if (!opened) {
        engine.log().error("busdrive: " + error);
        return 1;
    }
    bd::Window& window = engine.installService(std::move(opened));
    WindowRun run(engine, window, options);
    if (!run.start()) return 1;
    return options.screenshot.empty() ? runLive(engine, run, options) : runScreenshot(engine, window, run, options);
}

}  // namespace

// The run modes, by the command line: help, the route table, headless drives, the lap, a headless
// scene, or a window (live or for a screenshot).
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
    if (options.lap || (!options.headless && options.screenshot.empty() && !haveDisplay())) return driveLap(options);

    bd::EngineConfig config;
    config.dataDir = options.dataDir;
    config.headless = options.headless && options.screenshot.empty();
    // A headless scene run shows nobody its frames: what is only ever seen may be skipped.
    config.nobodyWatches = config.headless;
    config.screenWidth = options.width;
    config.screenHeight = options.height;
    bd::Engine engine(config);
    scenes::registerScenes(engine.scenes());
    auto& quality = engine.service<bd::QualitySettings>();
    quality.keepIn(progress::keys::settingsQuality.name);
    if (options.quality >= 0) quality.setLevel(options.quality);
    return config.headless ? runHeadlessScene(engine, options) : runInWindow(engine, options);
}
