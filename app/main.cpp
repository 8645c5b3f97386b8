// busdrive: parses the command line, then plays the chosen scene in a window (or offscreen for a
// screenshot, or headless) until the window closes or the frame count is reached.
#include <SDL2/SDL.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <string>

#include "app/CommandLine.h"
#include "platform/core/Engine.h"
#include "platform/core/HeadlessRunner.h"
#include "platform/gl/Window.h"
#include "scenes/SceneList.h"

namespace {
// Longest real time one frame may account for, seconds (a stall does not launch the bus).
constexpr double kMaxFrameSeconds = 0.25;
// Frames run before a screenshot when --frames is not given.
constexpr int kScreenshotFrames = 60;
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

    bd::EngineConfig config;
    config.dataDir = options.dataDir;
    config.headless = options.headless && options.screenshot.empty();
    config.screenWidth = options.width;
    config.screenHeight = options.height;
    bd::Engine engine(config);
    scenes::registerScenes(engine.scenes());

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
    auto window = bd::Window::open(engine, wc, error);
    if (!window) {
        engine.log().error("busdrive: " + error);
        return 1;
    }
    bd::Window& win = engine.installService(std::move(window));
    if (!engine.loadSceneNow(options.scene)) return 1;

    if (!options.screenshot.empty()) {
        // A screenshot run plays a fixed clock, so the same arguments give the same picture.
        int frames = std::max(1, options.frames < 0 ? kScreenshotFrames : options.frames);
        for (int i = 0; i < frames && !engine.quitRequested(); ++i) {
            if (i == frames - 1) win.requestScreenshot(options.screenshot);
            engine.frame(1.0 / 60.0);
        }
        if (!win.finishScreenshots()) {
            engine.log().error("busdrive: cannot write screenshot " + options.screenshot);
            return 1;
        }
        engine.log().line("busdrive: screenshot saved to " + options.screenshot);
        return 0;
    }

    Uint64 last = SDL_GetPerformanceCounter();
    const double ticks = double(SDL_GetPerformanceFrequency());
    for (int frame = 0; !engine.quitRequested() && (options.frames < 0 || frame < options.frames); ++frame) {
        Uint64 now = SDL_GetPerformanceCounter();
        double seconds = std::min(double(now - last) / ticks, kMaxFrameSeconds);
        last = now;
        engine.frame(seconds);
    }
    return 0;
}
