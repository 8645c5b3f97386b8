// The offscreen window every render test draws into: opened at a given size on the engine and
// installed as its window service.
#pragma once

#include <memory>
#include <string>

#include "platform/core/Engine.h"
#include "platform/gl/Window.h"

namespace rendertest {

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
