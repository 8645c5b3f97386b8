// The engine: the services a game component reaches (time, store, log, scenes, subsystems) and the
// frame, which runs every step in a fixed order in one function.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <typeindex>
#include <utility>
#include <vector>

#include "platform/core/DataPaths.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneRegistry.h"
#include "platform/core/ServiceRegistry.h"
#include "platform/core/Services.h"
#include "platform/core/Time.h"
#include "platform/store/PrefStore.h"

namespace bd {

struct EngineConfig {
    // Folder for the store and the log; empty resolves the usual data folder.
    std::string dataDir;
    // No window, no GL, no audio device.
    bool headless = true;
    // Screen size in pixels used for ui layout before a window reports its own.
    int screenWidth = 1280;
    int screenHeight = 720;
    // Copy log lines to stderr.
    bool echoLog = true;
    // Nothing of the frames is ever shown or looked at (headless drives and their benchmarks):
    // work whose only use is what the player sees may be skipped. Tests leave it off, so what a
    // player would see is still there for them to check.
    bool nobodyWatches = false;
};

class Engine {
public:
    explicit Engine(EngineConfig config = {});
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;
    ~Engine();

    Time& time() { return time_; }
    const Time& time() const { return time_; }
    Log& log() { return log_; }
    PrefStore& prefs() { return *prefs_; }
    const DataPaths& paths() const { return paths_; }
    const EngineConfig& config() const { return config_; }
    bool headless() const { return config_.headless; }

    // The current scene (an empty one until the game sets one).
    Scene& scene() { return *scene_; }
    // A fresh scene bound to this engine, not yet active.
    std::unique_ptr<Scene> makeScene(std::string name);
    // Replaces the current scene now: the old one is destroyed, the new one activated.
    void setScene(std::unique_ptr<Scene> scene);
    // Replaces the current scene at the end of this frame.
    void requestScene(std::unique_ptr<Scene> scene);
    // The list of scenes by index.
    SceneRegistry& scenes() { return registry_; }
    // Builds and switches to the scene at `index` at once; an unknown index is refused with a log
    // line and the current scene stays.
    bool loadSceneNow(int index);
    // Index of the scene last loaded by index, or -1.
    int currentSceneIndex() const { return currentIndex_; }
    void setCurrentSceneIndex(int index) { currentIndex_ = index; }

    // Runs one frame of `seconds` real time.
    void frame(double seconds);

    // Engine-wide service of kind S, made on first use (S must be constructible from Engine&).
    template <class S>
    S& service() {
        return services_.getOrMake<S>(*this);
    }
    // The engine-wide service of kind S if there is one, or null.
    template <class S>
    S* findService() const {
        return services_.find<S>();
    }
    // Installs a service made elsewhere (a window, a real audio device) under its own type; one of
    // that kind made earlier stays and is returned instead, so install before first use.
    template <class S>
    S& installService(std::unique_ptr<S> service) {
        return services_.install(std::move(service));
    }

    // Screen size in pixels (the window's, or the configured one headless).
    int screenWidth() const { return screenWidth_; }
    int screenHeight() const { return screenHeight_; }
    void setScreenSize(int width, int height);

    // Asks the main loop to end after this frame. An installed quit guard may hold the request back
    // to ask the player first (progress that is not saved yet).
    void quit();
    // Ends the main loop after this frame without asking (the player has confirmed).
    void quitNow() { quitRequested_ = true; }
    bool quitRequested() const { return quitRequested_; }
    // Installs the check quit() runs first, owned by `owner`: it returns true when it holds the
    // quit back. Only the owner's clearQuitGuard removes it.
    void setQuitGuard(const void* owner, std::function<bool()> guard);
    void clearQuitGuard(const void* owner);

private:
    EngineConfig config_;
    DataPaths paths_;
    Log log_;
    Time time_;
    std::unique_ptr<PrefStore> prefs_;
    SceneRegistry registry_;
    ServiceRegistry<EngineService> services_;
    std::unique_ptr<Scene> scene_;
    std::unique_ptr<Scene> pendingScene_;
    int currentIndex_ = -1;
    int screenWidth_;
    int screenHeight_;
    bool quitRequested_ = false;
    const void* quitGuardOwner_ = nullptr;
    std::function<bool()> quitGuard_;
};

}  // namespace bd
