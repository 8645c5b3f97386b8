// How far a scene builder has got: a builder running on the loader's worker thread may report a
// fraction 0..1 through its scene's LoadProgress service; the loader shows it as load progress.
#pragma once

#include <atomic>

#include "platform/core/Services.h"

namespace bd {

class Scene;

class LoadProgress : public SceneService {
public:
    // Progress of building one scene.
    explicit LoadProgress(Scene&) {}

    // Reports that `fraction` (0..1) of the scene is built; values outside are clamped.
    void report(float fraction);
    // The last fraction reported, 0 before any.
    float fraction() const { return fraction_.load(); }

private:
    std::atomic<float> fraction_{0.0f};
};

}  // namespace bd
