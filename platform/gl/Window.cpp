// SDL window, GL context, input events and the frame's drawing.
#include "platform/gl/Window.h"

#include <SDL2/SDL.h>
#include <epoxy/gl.h>

#include <cstdlib>
#include <ctime>
#include <thread>

#include "platform/app/SceneLoader.h"
#include "platform/core/DataPaths.h"
#include "platform/core/Engine.h"
#include "platform/core/FrameClock.h"
#include "platform/gl/Font.h"
#include "platform/gl/QuadBatch.h"
#include "platform/gl/SceneRenderer.h"
#include "platform/gl/Screenshot.h"
#include "platform/gl/UiRenderer.h"
#include "platform/gl/WorkCounters.h"
#include "platform/input/TouchInput.h"
#include "platform/render/QualitySettings.h"
#include "platform/render/TextMesh.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/InputField.h"
#include "platform/ui/ScreenCover.h"

namespace bd {

namespace {
// Seconds the "F1 controls" hint stays on screen after the start.
constexpr double kHintSeconds = 12.0;

bool displayReachable() {
    const char* x = std::getenv("DISPLAY");
    const char* wl = std::getenv("WAYLAND_DISPLAY");
    return (x && *x) || (wl && *wl);
}
}  // namespace

Window::Window(Engine& engine) : engine_(engine) {}

std::unique_ptr<Window> Window::open(Engine& engine, const WindowConfig& config, std::string& error) {
    std::unique_ptr<Window> w(new Window(engine));
    // Services the window's hooks use, made up front rather than in the middle of a frame.
    engine.service<QualitySettings>();
    engine.service<TouchInput>();
    engine.service<FrameClock>();
    w->presser_ = ControlPresser(config.controls.bindings);
    w->pointerHelp_ = config.controls.pointerHelp;
    w->offscreen_ = config.offscreen || !displayReachable();
    if (w->offscreen_) {
        // No display to show on: render into an EGL surface of SDL's offscreen driver.
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
    }
    // Fingers and the mouse are told apart: no mouse events made up from touches, and back.
    // Closing the window is a request the game may answer with a question (unsaved progress), so
    // it must not turn into SDL_QUIT, which is kept for signals and the system ending the program.
    SDL_SetHint(SDL_HINT_QUIT_ON_LAST_WINDOW_CLOSE, "0");
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        error = std::string("cannot start video: ") + SDL_GetError();
        return nullptr;
    }
    if (!w->offscreen_) SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER);  // no pad is fine
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    if (config.fullscreen && !w->offscreen_) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    if (w->offscreen_) flags |= SDL_WINDOW_HIDDEN;
    w->window_ = SDL_CreateWindow(config.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                  std::max(config.width, 64), std::max(config.height, 64), flags);
    if (!w->window_) {
        error = std::string("cannot open a window: ") + SDL_GetError();
        return nullptr;
    }
    w->context_ = SDL_GL_CreateContext(w->window_);
    if (!w->context_) {
        error = std::string("cannot create an OpenGL 3.3 context: ") + SDL_GetError();
        return nullptr;
    }
    if (!w->offscreen_ && config.vsync && SDL_GL_SetSwapInterval(-1) != 0) SDL_GL_SetSwapInterval(1);
    if (w->offscreen_) SDL_GL_SetSwapInterval(0);
    w->fullscreen_ = config.fullscreen && !w->offscreen_;

    w->font_ = std::make_unique<gl::Font>();
    std::vector<std::string> fontWarnings;
    // Rendered glyphs are kept in the cache folder, so later starts need not render them again.
    const std::string cacheDir = DataPaths::cacheDir();
    if (!w->font_->load(gl::FontFaces::systemFiles(), error, fontWarnings,
                        cacheDir.empty() ? std::string() : cacheDir + "/glyphs.bin"))
        return nullptr;
    for (const std::string& line : fontWarnings) engine.log().warn(line);
    // A new scene's boards and labels: their glyphs are rendered on the font's own thread, those
    // the scene shows from the start (switched on at its build) before those it switches on later.
    // A loader's thread waits for the first, so the scene's first frame finds them done, and leaves
    // the rest to be rendered while the scene runs; a scene built on this thread goes on at once
    // (its first frame takes what is ready and renders a share).
    std::shared_ptr<gl::GlyphBaker> baker = w->font_->baker();
    const std::thread::id mainThread = std::this_thread::get_id();
    engine.scenes().setAfterBuild([baker, mainThread](Scene& scene) {
        for (const TextMesh* t : scene.allOf<TextMesh>()) {
            if (t->isActiveAndEnabled())
                baker->prepareTextFirst(t->text, true);
            else
                baker->prepareText(t->text, true);
        }
        for (const Text* t : scene.allOf<Text>()) {
            if (t->isActiveAndEnabled())
                baker->prepareTextFirst(t->text, t->bold);
            else
                baker->prepareText(t->text, t->bold);
        }
        if (std::this_thread::get_id() != mainThread) baker->waitFirst();
    });
    // Texts a coming scene will show, asked for ahead (while the player is still in the menu); once
    // the window and its font are gone, asking does nothing.
    engine.service<SceneLoader>().setTextPreparer(
        [weak = std::weak_ptr<gl::GlyphBaker>(baker)](std::string utf8, bool bold) {
            if (auto b = weak.lock()) b->prepareText(std::move(utf8), bold);
        });
    w->quads_ = std::make_unique<gl::QuadBatch>();
    if (!w->quads_->init(w->font_->texture(), error)) return nullptr;
    w->scene_ = std::make_unique<gl::SceneRenderer>(engine, *w->font_, *w->quads_);
    if (!w->scene_->init(error)) return nullptr;
    w->ui_ = std::make_unique<gl::UiRenderer>(engine, *w->font_, *w->quads_);
    w->screenshots_ = std::make_unique<gl::ScreenshotWriter>();
    w->startSeconds_ = double(SDL_GetTicks64()) / 1000.0;
    w->updateSize(engine);
    engine.log().line(std::string("window: ") + (const char*)glGetString(GL_RENDERER) + ", " +
                      std::to_string(w->width_) + "x" + std::to_string(w->height_) +
                      (w->offscreen_ ? " offscreen" : ""));
    return w;
}

Window::~Window() {
    if (font_) engine_.scenes().setAfterBuild(nullptr);
    if (screenshots_) screenshots_->wait();
    if (context_) {
        SDL_GL_MakeCurrent(window_, context_);
        // GL objects go while their context still exists.
        waitForPreviousFrame();
        if (font_) {
            std::string error;
            if (!font_->saveGlyphs(error)) engine_.log().warn("glyphs not kept for the next start: " + error);
        }
        ui_.reset();
        scene_.reset();
        quads_.reset();
        font_.reset();
    }
    for (auto& [id, pad] : pads_) SDL_GameControllerClose(pad);
    if (context_) SDL_GL_DeleteContext(context_);
    if (window_) SDL_DestroyWindow(window_);
    if (!offscreen_) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

void Window::updateSize(Engine& engine) {
    SDL_GL_GetDrawableSize(window_, &width_, &height_);
    engine.setScreenSize(width_, height_);
}

void Window::setFullscreen(bool on) {
    if (offscreen_) return;
    SDL_SetWindowFullscreen(window_, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
    fullscreen_ = on;
    updateSize(engine_);
}

void Window::requestScreenshot(std::string path) { pendingScreenshot_ = std::move(path); }

std::vector<std::uint8_t> Window::capture() {
    SDL_GL_MakeCurrent(window_, context_);
    scene_->showEverythingNextFrame();
    drawFrame(engine_);
    glReadBuffer(GL_BACK);
    return gl::ScreenshotWriter::readPixels(width_, height_);
}

void Window::waitForGpu() {
    SDL_GL_MakeCurrent(window_, context_);
    glFinish();
}

bool Window::finishScreenshots() { return screenshots_->wait(); }

int Window::lastDrawCalls() const { return scene_->stats().drawCalls + uiDrawCalls_; }
std::size_t Window::lastTriangles() const { return scene_->stats().triangles; }
const gl::FrameStats& Window::lastWorldStats() const { return scene_->stats(); }

void Window::handleKey(Engine& engine, int keycode, bool down, bool repeat) {
    Scene& scene = engine.scene();
    InputField* field = scene.findService<EventSystem>() ? scene.service<EventSystem>().focusedField() : nullptr;
    if (down && field) {
        // Typing goes to the focused text field, not to the driving controls.
        switch (keycode) {
            case SDLK_BACKSPACE: field->backspace(); return;
            case SDLK_LEFT: field->moveCaretLeft(); return;
            case SDLK_RIGHT: field->moveCaretRight(); return;
            case SDLK_RETURN:
            case SDLK_KP_ENTER: field->submit(); return;
            case SDLK_ESCAPE: field->unfocus(); return;
            default: break;
        }
        if (keycode != SDLK_F1 && keycode != SDLK_F3 && keycode != SDLK_F11 && keycode != SDLK_F12) return;
    }
    if (down && !repeat) {
        if (keycode == SDLK_F1 || keycode == SDLK_h) {
            help_ = !help_;
            return;
        }
        if (keycode == SDLK_F3) {
            frameRate_ = !frameRate_;
            return;
        }
        if (keycode == SDLK_F11 || (keycode == SDLK_RETURN && (SDL_GetModState() & KMOD_ALT))) {
            setFullscreen(!fullscreen_);
            return;
        }
        if (keycode == SDLK_F12) {
            char stamp[32];
            std::time_t now = std::time(nullptr);
            std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", std::localtime(&now));
            std::string path = engine.paths().dataDir + "/screenshot-" + stamp + ".png";
            requestScreenshot(path);
            engine.log().line("screenshot: " + path);
            return;
        }
    }
    if (repeat) return;
    const char* name = SDL_GetKeyName(keycode);
    if (!name || !*name) return;
    if (down) {
        presser_.inputDown(scene, name);
    } else {
        presser_.inputUp(scene, name);
    }
}

Vec2 Window::toScreen(int x, int y) const {
    int ww = 1, wh = 1;
    SDL_GetWindowSize(window_, &ww, &wh);
    return Vec2(float(x) * float(width_) / float(std::max(ww, 1)),
                float(height_) - float(y) * float(height_) / float(std::max(wh, 1)));
}

void Window::pollEvents(Engine& engine) {
    Scene& scene = engine.scene();
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        switch (e.type) {
            case SDL_QUIT: engine.quitNow(); break;  // SIGTERM, SIGINT, the system: nobody to ask
            case SDL_WINDOWEVENT: handleWindowEvent(engine, e); break;
            case SDL_KEYDOWN:
            case SDL_KEYUP: handleKey(engine, e.key.keysym.sym, e.type == SDL_KEYDOWN, e.key.repeat != 0); break;
            case SDL_TEXTINPUT:
                if (InputField* f = scene.service<EventSystem>().focusedField()) f->insertText(e.text.text);
                break;
            case SDL_MOUSEBUTTONDOWN:
            case SDL_MOUSEMOTION:
            case SDL_MOUSEBUTTONUP: handleMouse(engine, e); break;
            case SDL_FINGERDOWN:
            case SDL_FINGERMOTION:
            case SDL_FINGERUP: handleFinger(engine, e); break;
            case SDL_CONTROLLERDEVICEADDED:
            case SDL_CONTROLLERDEVICEREMOVED:
            case SDL_CONTROLLERBUTTONDOWN:
            case SDL_CONTROLLERBUTTONUP:
            case SDL_CONTROLLERAXISMOTION: handlePad(engine, e); break;
            default: break;
        }
    }
    presser_.update(scene, engine.time().unscaledDeltaTime());
    engine.service<TouchInput>().update(engine.time().frameCount());
}

void Window::handleWindowEvent(Engine& engine, const SDL_Event& e) {
    if (e.window.event == SDL_WINDOWEVENT_CLOSE) {
        engine.quit();
    } else if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED || e.window.event == SDL_WINDOWEVENT_RESIZED) {
        updateSize(engine);
    } else if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
        // Keys released while another window has the focus never reach us.
        Scene& scene = engine.scene();
        presser_.releaseAll(scene);
        if (mouseDown_) scene.service<EventSystem>().pointerUp(0, Vec2(-1.0f));
        mouseDown_ = false;
        fingers_.clear();
        engine.service<TouchInput>().cancelAll();
    }
}

// The left mouse button as pointer 0 and finger 0; touches that SDL also reports as a mouse are
// left to handleFinger.
void Window::handleMouse(Engine& engine, const SDL_Event& e) {
    auto& events = engine.scene().service<EventSystem>();
    auto& touches = engine.service<TouchInput>();
    switch (e.type) {
        case SDL_MOUSEBUTTONDOWN:
            if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) return;
            mouseDown_ = true;
            events.pointerDown(0, toScreen(e.button.x, e.button.y));
            touches.fingerDown(0, toScreen(e.button.x, e.button.y));
            return;
        case SDL_MOUSEMOTION:
            if (e.motion.which == SDL_TOUCH_MOUSEID || !mouseDown_) return;
            events.pointerMove(0, toScreen(e.motion.x, e.motion.y));
            touches.fingerMove(0, toScreen(e.motion.x, e.motion.y));
            return;
        case SDL_MOUSEBUTTONUP:
            if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT || !mouseDown_) return;
            mouseDown_ = false;
            events.pointerUp(0, toScreen(e.button.x, e.button.y));
            touches.fingerUp(0, toScreen(e.button.x, e.button.y));
            return;
        default: return;
    }
}

// Each touching finger as a pointer of its own, numbered from 1 (0 is the mouse).
void Window::handleFinger(Engine& engine, const SDL_Event& e) {
    auto& events = engine.scene().service<EventSystem>();
    auto& touches = engine.service<TouchInput>();
    Vec2 p(e.tfinger.x * float(width_), (1.0f - e.tfinger.y) * float(height_));
    long long key = (long long)e.tfinger.fingerId;
    if (e.type == SDL_FINGERDOWN) {
        // The lowest free pointer id from 1 (0 is the mouse).
        int id = 1;
        for (bool taken = true; taken && id < ControlPresser::kWheelPointer;) {
            taken = false;
            for (auto& [k, v] : fingers_)
                if (v == id) taken = true;
            if (taken) ++id;
        }
        fingers_[key] = id;
        events.pointerDown(id, p);
        touches.fingerDown(id, p);
    } else if (auto it = fingers_.find(key); it != fingers_.end()) {
        if (e.type == SDL_FINGERMOTION) {
            events.pointerMove(it->second, p);
            touches.fingerMove(it->second, p);
        } else {
            events.pointerUp(it->second, p);
            touches.fingerUp(it->second, p);
            fingers_.erase(it);
        }
    }
}

// Game pads coming and going, their buttons and sticks through the presser's "pad:" inputs.
void Window::handlePad(Engine& engine, const SDL_Event& e) {
    Scene& scene = engine.scene();
    switch (e.type) {
        case SDL_CONTROLLERDEVICEADDED:
            if (SDL_GameController* pad = SDL_GameControllerOpen(e.cdevice.which)) {
                pads_[SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(pad))] = pad;
                engine.log().line(std::string("gamepad: ") +
                                  (SDL_GameControllerName(pad) ? SDL_GameControllerName(pad) : "?"));
            }
            return;
        case SDL_CONTROLLERDEVICEREMOVED:
            if (auto it = pads_.find(e.cdevice.which); it != pads_.end()) {
                SDL_GameControllerClose(it->second);
                pads_.erase(it);
                presser_.releaseAll(scene);
            }
            return;
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP:
            if (const char* n = SDL_GameControllerGetStringForButton(SDL_GameControllerButton(e.cbutton.button))) {
                std::string input = std::string("pad:") + n;
                if (e.type == SDL_CONTROLLERBUTTONDOWN)
                    presser_.inputDown(scene, input);
                else
                    presser_.inputUp(scene, input);
            }
            return;
        case SDL_CONTROLLERAXISMOTION:
            if (const char* n = SDL_GameControllerGetStringForAxis(SDL_GameControllerAxis(e.caxis.axis)))
                presser_.axis(scene, std::string("pad:") + n, std::max(-1.0f, float(e.caxis.value) / 32767.0f));
            return;
        default: return;
    }
}

void Window::drawFrame(Engine& engine) {
    Scene& scene = engine.scene();
    // The scene renderer draws the world at the quality level's render scale and stretches it over
    // the window; the interface is drawn over it at the window's own size.
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    if (ScreenCover::hidesScene(scene, width_, height_)) {
        // A full-screen panel (the loading panel) hides the 3D view: only the interface is drawn.
        glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    } else {
        gl::WorkTimer timer(gl::workCounters().worldMs);
        scene_->draw(scene, width_, height_);
    }
    double now = double(SDL_GetTicks64()) / 1000.0;
    uiDrawCalls_ = 0;
    if (interfaceDrawn_) {
        gl::WorkTimer timer(gl::workCounters().interfaceMs);
        ui_->draw(scene, width_, height_, now);
        uiDrawCalls_ = ui_->drawCalls();
    }
    if (help_) {
        ui_->drawHelp(presser_.bindings(), pointerHelp_, width_, height_);
    } else if (!offscreen_ && now - startSeconds_ < kHintSeconds) {
        float alpha = float(std::min(1.0, (kHintSeconds - (now - startSeconds_)) / 2.0));
        ui_->drawHint("F1  Controls", width_, height_, alpha);
    }
    if (frameRate_) ui_->drawReadout(engine.service<FrameClock>().readout(), width_, height_);
}

void Window::render(Engine& engine) {
    SDL_GL_MakeCurrent(window_, context_);
    // At most one frame in flight: without a display to pace the swap, the driver would otherwise
    // queue frame after frame (and their memory) as fast as the game can send them.
    waitForPreviousFrame();
    // A scene's first frame and a screenshot show every glyph; other frames render glyphs met for
    // the first time for a bounded share of the frame.
    const bool newScene = &engine.scene() != lastScene_;
    lastScene_ = &engine.scene();
    font_->beginFrame(newScene || !pendingScreenshot_.empty());
    if (!pendingScreenshot_.empty()) scene_->showEverythingNextFrame();
    drawFrame(engine);
    if (!pendingScreenshot_.empty()) {
        // Read before the swap: afterwards the back buffer's contents are undefined.
        glReadBuffer(GL_BACK);
        screenshots_->save(std::move(pendingScreenshot_), gl::ScreenshotWriter::readPixels(width_, height_), width_,
                           height_);
        pendingScreenshot_.clear();
    }
    SDL_GL_SwapWindow(window_);
    previousFrame_ = glFenceSync(GL_SYNC_GPU_COMMANDS_COMPLETE, 0);
}

void Window::waitForPreviousFrame() {
    if (!previousFrame_) return;
    GLsync fence = static_cast<GLsync>(previousFrame_);
    // A second at most: a lost context must not hang the game.
    glClientWaitSync(fence, GL_SYNC_FLUSH_COMMANDS_BIT, 1'000'000'000ull);
    glDeleteSync(fence);
    previousFrame_ = nullptr;
}

}  // namespace bd
