// Scene list lookups.
#include "platform/core/SceneRegistry.h"

#include <vector>

namespace bd {

// Keeps scenes by index and builds them on request: the entry's builder runs first, then the
// shared hook. The mutex covers the hook alone, so add must not overlap a build on another thread.
void SceneRegistry::add(int index, std::string name, Builder build) {
    scenes_[index] = Entry{std::move(name), std::move(build)};
}

std::string SceneRegistry::name(int index) const {
    auto it = scenes_.find(index);
    return it == scenes_.end() ? std::string() : it->second.name;
}

bool SceneRegistry::build(int index, Scene& scene) const {
    auto it = scenes_.find(index);
    if (it == scenes_.end() || !it->second.build) return false;
    it->second.build(scene);
    Builder after;
    {
        // Held just for the copy, so a slow hook does not block setAfterBuild.
        std::lock_guard lock(afterBuildMutex_);
        after = afterBuild_;  // a copy: what it holds stays alive while it runs
    }
    if (after) after(scene);
    return true;
}

void SceneRegistry::setAfterBuild(Builder afterBuild) {
    std::lock_guard lock(afterBuildMutex_);
    afterBuild_ = std::move(afterBuild);
}

std::vector<int> SceneRegistry::indices() const {
    std::vector<int> out;
    for (auto& [i, e] : scenes_) out.push_back(i);
    return out;
}

}  // namespace bd
