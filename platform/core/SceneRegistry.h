// The game's list of scenes by index, each with the function that builds it.
//
// A build function fills a fresh, not yet active scene. It may run on a worker thread, so it must
// touch only the scene it is given and read-only assets: no preference store, no audio, no window.
#pragma once

#include <functional>
#include <map>
#include <mutex>
#include <string>

namespace bd {

class Scene;

class SceneRegistry {
public:
    using Builder = std::function<void(Scene&)>;

    // Registers (or replaces) the scene at `index`.
    void add(int index, std::string name, Builder build);
    bool has(int index) const { return scenes_.count(index) != 0; }
    // Name of the scene at `index`, or empty.
    std::string name(int index) const;
    // Builds the scene at `index` into `scene`; false (nothing built) for an unknown index.
    bool build(int index, Scene& scene) const;
    // Every registered index, ascending.
    std::vector<int> indices() const;
    // Called at the end of every build, on the thread that built the scene, before the scene is
    // active: the window uses it to render the glyphs of the scene's texts ahead of its first frame.
    // May block (a loader's thread waits there rather than the frame). Empty clears it.
    void setAfterBuild(Builder afterBuild);

private:
    struct Entry {
        std::string name;
        Builder build;
    };
    std::map<int, Entry> scenes_;
    mutable std::mutex afterBuildMutex_;  // a loader's thread reads it while the window may clear it
    Builder afterBuild_;
};

}  // namespace bd
