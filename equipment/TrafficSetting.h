// The traffic row of the settings panel: off, light, normal or heavy traffic, kept in the store
// ("trafficDensity") for every later start and shown by a mark under the level chosen.
#pragma once

#include <vector>

#include "platform/core/Component.h"

namespace bd {
class SceneObject;
}

class TrafficSetting : public bd::Component {
public:
    // One mark per level (entry i for level i); only the chosen level's is shown.
    std::vector<bd::SceneObject*> marks;

    // The stored level (normal when none is stored, clamped to 0..3).
    static int stored(const bd::PrefStore& prefs);

    // Shows the stored level.
    void start() override;
    // Makes `level` (0 off, 1 light, 2 normal, 3 heavy) the traffic from now on and keeps it.
    void choose(int level);
    int level() const { return level_; }

private:
    void show();
    int level_ = 2;
};
