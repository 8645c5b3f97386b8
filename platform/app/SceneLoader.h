// Background scene loading by index: a worker thread builds the new scene through the engine's scene
// list while the game goes on; the main thread polls once a frame and, when the build is over,
// switches to the new scene at the frame boundary (the old scene and everything in it go).
//
// Progress runs 0..0.9 while building (the builder's LoadProgress reports, scaled) and stands at
// 0.9 once built; the load is done, at 1, in the frame that activates the scene.
//
// While a build runs in a window, frames come at most 60 a second: the screen shows only the
// loading panel, and frames drawn faster than a display shows them would take the processor from
// the build. A scene may also ask for work to be done ahead (warmUp), such as data the next scene
// will need, on a thread of its own while the player is still choosing.
#pragma once

#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/core/Services.h"

namespace bd {

class Engine;
class LoadProgress;
class Scene;

// The handle of one running load.
class SceneLoad {
public:
    // A load of the scene at `index`.
    explicit SceneLoad(int index) : index_(index) {}

    // The scene index being loaded.
    int index() const { return index_; }
    // 0..1: building up to 0.9, 0.9 once built, 1 when the scene is active.
    float progress() const;
    // True once the new scene is active (or the build failed).
    bool isDone() const { return done_.load(); }
    // True when the builder failed; the current scene then stays.
    bool failed() const { return failed_.load(); }
    // What went wrong when the build failed (read once the load is done).
    const std::string& failure() const { return failure_; }

private:
    friend class SceneLoader;
    int index_;
    const LoadProgress* builderProgress_ = nullptr;  // lives in the scene being built
    std::atomic<bool> built_{false};
    std::atomic<bool> done_{false};
    std::atomic<bool> failed_{false};
    std::string failure_;
};

using SceneLoadPtr = std::shared_ptr<SceneLoad>;

class SceneLoader : public EngineService {
public:
    // A loader for the engine's scene list.
    explicit SceneLoader(Engine& engine) : engine_(engine) {}
    // Waits for builds still running; their scenes are dropped.
    ~SceneLoader() override;
    SceneLoader(const SceneLoader&) = delete;
    SceneLoader& operator=(const SceneLoader&) = delete;

    // Starts loading the scene at `index`; an index with no scene is refused with a log line and
    // gives null, and the current scene goes on. Each call starts a load of its own.
    SceneLoadPtr loadAsync(int index);
    // Number of loads not yet done.
    std::size_t running() const { return jobs_.size(); }
    // Blocks until every running build is over (not yet activated); for tests and tools.
    void waitForBuilds();

    // Runs `work` once on a thread of its own; a build that needs what it makes waits for it
    // where the two meet (a shared, once-made value). Exceptions it throws are logged. Later calls
    // while one runs are queued behind it. The loader's end waits for it.
    void warmUp(std::function<void()> work);
    // Blocks until every warm-up asked so far is over; for tests and tools.
    void waitForWarmUps();

    // Who makes a text's letters ready ahead of drawing (the window's font); none headless.
    using TextPreparer = std::function<void(std::string utf8, bool bold)>;
    void setTextPreparer(TextPreparer preparer);
    // Asks for the letters of a text a coming scene will show (3D boards are drawn bold); nothing
    // without a preparer. Safe from any thread, a warm-up's included.
    void prepareText(std::string utf8, bool bold);

    // Frame step 5: activates a scene whose build is over; while one builds in a window, keeps
    // frames at least 1/60 s apart.
    void pollBackground(Engine& engine) override;

    // Shortest time between frames while a build runs in a window, seconds.
    static constexpr double kLoadingFrameSeconds = 1.0 / 60.0;

private:
    struct Job {
        SceneLoadPtr load;
        std::unique_ptr<Scene> scene;
        std::thread worker;
    };
    Engine& engine_;
    std::vector<std::unique_ptr<Job>> jobs_;
    std::vector<std::thread> warmUps_;
    std::mutex preparerMutex_;
    TextPreparer preparer_;
    std::chrono::steady_clock::time_point lastPoll_{};
};

}  // namespace bd
