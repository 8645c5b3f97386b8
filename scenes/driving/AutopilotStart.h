// The menu's "Watch" choice carried into the driving scene: the menu raises the request before
// loading the scene, and the driving scene's starter puts the autopilot on the bus once the route
// is laid out (after every start routine of the scene ran), then lowers it.
#pragma once

#include "platform/core/Component.h"

namespace bd {
class Scene;
}

namespace scenes {

class AutopilotStart : public bd::Component {
public:
    // Set by the menu's "Watch" button: the next driving scene is driven by the autopilot.
    static inline bool requested = false;

    // First frame of the scene: the autopilot goes on when it was asked for; then this rests.
    void update() override;
};

// Adds the starter to a driving scene under construction.
void addAutopilotStart(bd::Scene& scene);

}  // namespace scenes
