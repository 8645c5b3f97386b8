// The frame, top to bottom, and scene replacement.
#include "platform/core/Engine.h"

namespace bd {

Engine::Engine(EngineConfig config)
    : config_(std::move(config)),
      paths_(DataPaths::resolve(config_.dataDir)),
      log_(paths_.dataDir + "/busdrive.log"),
      screenWidth_(config_.screenWidth),
      screenHeight_(config_.screenHeight) {
    log_.setEcho(config_.echoLog);
    for (const std::string& note : paths_.notes) log_.line(note);
    prefs_ = std::make_unique<PrefStore>(paths_.dataDir + "/prefs.sqlite", log_);
    scene_ = std::make_unique<Scene>(*this, "empty");
    scene_->activate();
}

Engine::~Engine() {
    pendingScene_.reset();
    scene_.reset();
    services_.clear();
}

std::unique_ptr<Scene> Engine::makeScene(std::string name) { return std::make_unique<Scene>(*this, std::move(name)); }

void Engine::setScene(std::unique_ptr<Scene> scene) {
    if (!scene) return;
    scene_.reset();  // the old scene, its objects, components and routines go first
    scene_ = std::move(scene);
    scene_->activate();
}

void Engine::requestScene(std::unique_ptr<Scene> scene) { pendingScene_ = std::move(scene); }

bool Engine::loadSceneNow(int index) {
    if (!registry_.has(index)) {
        log_.warn("scene index " + std::to_string(index) + " is not in the scene list; staying in scene '" +
                  scene_->name() + "'");
        return false;
    }
    auto next = makeScene(registry_.name(index));
    registry_.build(index, *next);
    currentIndex_ = index;
    setScene(std::move(next));
    return true;
}

void Engine::quit() {
    if (quitGuard_ && quitGuard_()) return;
    quitRequested_ = true;
}

void Engine::setQuitGuard(const void* owner, std::function<bool()> guard) {
    quitGuardOwner_ = owner;
    quitGuard_ = std::move(guard);
}

void Engine::clearQuitGuard(const void* owner) {
    if (quitGuardOwner_ != owner) return;
    quitGuardOwner_ = nullptr;
    quitGuard_ = nullptr;
}

void Engine::setScreenSize(int width, int height) {
    if (width > 0 && height > 0) {
        screenWidth_ = width;
        screenHeight_ = height;
    }
}

void Engine::frame(double seconds) {
    time_.beginFrame(seconds);
    Scene& scene = *scene_;

    // 1. Window and input events; the ui turns them into pointer events for its elements.
    // Index loops: a hook may make another service, which grows the list.
    services_.forEach([this](EngineService& s) { s.pollEvents(*this); });
    scene.runServicesBeginFrame();

    // 2. Fixed physics steps: components' physics routines, one world step, then trigger reports.
    scene.runStarts();
    while (time_.takeFixedStep()) {
        time_.setInFixedStep(true);
        scene.runFixedUpdates();
        scene.runPhysicsStep(Time::kFixedInterval);
        time_.setInFixedStep(false);
    }

    // 3. Per-frame routines, after the start routines of components that have not started.
    scene.runStarts();
    scene.runUpdates();

    // 4. Timed routines whose wait is over.
    scene.routines().resumeReady(time_.timeNs(), time_.frameCount());
    scene.flushDestroyed();

    // 5. Background work; a scene that finished loading replaces this one at the frame boundary.
    services_.forEach([this](EngineService& s) { s.pollBackground(*this); });
    if (pendingScene_) {
        setScene(std::move(pendingScene_));
        // The new scene's start routines run before its first picture, so that picture (and the
        // renderer's batches of its static geometry) already shows what they switch on or off.
        scene_->runStarts();
    }

    // 6. Drawing (windowed runs only; headless services draw nothing).
    services_.forEach([this](EngineService& s) { s.render(*this); });
}

}  // namespace bd
