// The game window: an SDL2 window with an OpenGL 3.3 core context, installed into the engine as a
// service. Its event hook turns mouse, finger, keyboard and gamepad input into pointer events of
// the scene's ui, touches and text typing; its render hook draws the world, the ui and the help
// overlay and swaps. Without a display it runs on SDL's offscreen driver over EGL.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/core/Services.h"
#include "platform/input/ControlPresser.h"

struct SDL_Window;
union SDL_Event;
typedef void* SDL_GLContext;
struct _SDL_GameController;

namespace bd {

class Engine;
class Scene;

namespace gl {
class Font;
class QuadBatch;
class SceneRenderer;
class UiRenderer;
class ScreenshotWriter;
struct FrameStats;
}  // namespace gl

struct WindowConfig {
    int width = 1280;
    int height = 720;
    bool fullscreen = false;
    // Render without showing anything (screenshots, tests, benchmarks); also chosen when no
    // display is reachable.
    bool offscreen = false;
    // Wait for the display's refresh at the swap.
    bool vsync = true;
    std::string title = "busdrive";
    // The game's keyboard and gamepad map, pressed by the window's presser and listed by F1.
    ControlScheme controls;
};

class Window : public EngineService {
public:
    // Opens the window and its renderer; null with `error` set when that fails.
    static std::unique_ptr<Window> open(Engine& engine, const WindowConfig& config, std::string& error);
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;
    ~Window() override;

    void pollEvents(Engine& engine) override;
    void render(Engine& engine) override;

    // Saves the next rendered frame to `path` (PNG).
    void requestScreenshot(std::string path);
    // Draws the current scene once more and returns the pixels (RGB, top row first) without
    // swapping; tests and tools look at frames this way.
    std::vector<std::uint8_t> capture();
    // Waits for screenshots being written; true when every one was written.
    bool finishScreenshots();
    // Switches between a window and the full screen.
    void setFullscreen(bool on);
    bool fullscreen() const { return fullscreen_; }
    // Shows or hides the controls help overlay.
    void setHelpVisible(bool on) { help_ = on; }
    bool helpVisible() const { return help_; }
    // Shows or hides the frame-rate readout (F3; off at start).
    void setFrameRateVisible(bool on) { frameRate_ = on; }
    bool frameRateVisible() const { return frameRate_; }
    bool offscreen() const { return offscreen_; }
    // Draws the interface over the 3D view (on unless switched off: the render benchmark measures
    // the world on its own this way).
    void setInterfaceDrawn(bool on) { interfaceDrawn_ = on; }
    // Drawable size in pixels.
    int width() const { return width_; }
    int height() const { return height_; }
    // The keyboard and gamepad presser.
    ControlPresser& presser() { return presser_; }
    // Waits until every drawing command sent so far has finished (for honest frame timings).
    void waitForGpu();
    // Draw calls and triangles of the last frame (world and ui).
    int lastDrawCalls() const;
    std::size_t lastTriangles() const;
    // The world's share of them by pass, and the interface's draws.
    const gl::FrameStats& lastWorldStats() const;
    int lastUiDrawCalls() const { return uiDrawCalls_; }

private:
    explicit Window(Engine& engine);
    void handleKey(Engine& engine, int keycode, bool down, bool repeat);
    // The parts of pollEvents, one kind of event each.
    void handleWindowEvent(Engine& engine, const ::SDL_Event& e);
    void handleMouse(Engine& engine, const ::SDL_Event& e);
    void handleFinger(Engine& engine, const ::SDL_Event& e);
    void handlePad(Engine& engine, const ::SDL_Event& e);
    // Window pixels (origin top-left) to screen pixels (origin bottom-left, the picture's size).
    Vec2 toScreen(int x, int y) const;
    void updateSize(Engine& engine);
    void drawFrame(Engine& engine);
    // Blocks until the driver has finished the frame before this one.
    void waitForPreviousFrame();

    Engine& engine_;
    SDL_Window* window_ = nullptr;
    SDL_GLContext context_ = nullptr;
    std::unique_ptr<gl::Font> font_;
    const Scene* lastScene_ = nullptr;  // the scene drawn last, to know a scene's first frame
    std::unique_ptr<gl::QuadBatch> quads_;
    std::unique_ptr<gl::SceneRenderer> scene_;
    std::unique_ptr<gl::UiRenderer> ui_;
    std::unique_ptr<gl::ScreenshotWriter> screenshots_;
    ControlPresser presser_;
    // Shown under the bindings in the help overlay.
    std::string pointerHelp_;
    std::unordered_map<long long, int> fingers_;  // SDL finger id -> pointer id
    std::unordered_map<int, _SDL_GameController*> pads_;
    std::string pendingScreenshot_;
    bool mouseDown_ = false;
    bool fullscreen_ = false;
    bool offscreen_ = false;
    bool help_ = false;
    bool frameRate_ = false;
    bool interfaceDrawn_ = true;
    int width_ = 0, height_ = 0;
    int uiDrawCalls_ = 0;
    double startSeconds_ = 0;
    // Fence (GLsync) set after the last swap.
    void* previousFrame_ = nullptr;
};

}  // namespace bd
