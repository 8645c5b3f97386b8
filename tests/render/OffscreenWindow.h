// The offscreen window every render test draws into: the engine it needs (with GL, quiet, its
// store in a folder of the test's), and the window opened at a given size on it and installed as
// its window service.
#pragma once

#include <memory>
#include <string>

#include "platform/core/Engine.h"
#include "platform/gl/Window.h"

namespace rendertest {

// An engine set up to draw: not headless, no log copied to stderr, its data in `dataDir`.
inline bd::EngineConfig drawingEngineConfig(const std::string& dataDir) {
    bd::EngineConfig config;
    config.dataDir = dataDir;
    config.headless = false;
    config.echoLog = false;
    return config;
}

// The installed window, or null with `error` saying why it could not be opened.
inline bd::Window* openOffscreenWindow(bd::Engine& engine, int width, int height, std::string& error) {
    bd::WindowConfig wc;
    wc.width = width;
    wc.height = height;
    wc.offscreen = true;
    auto w = bd::Window::open(engine, wc, error);
    if (!w) return nullptr;
    return &engine.installService(std::move(w));
}

}  // namespace rendertest
