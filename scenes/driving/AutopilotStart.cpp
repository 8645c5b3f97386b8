// Autopilot starter of the driving scene.
#include "scenes/driving/AutopilotStart.h"

#include "platform/core/Scene.h"
#include "scenes/driving/RouteAutopilot.h"

namespace scenes {

// Rests after its first update; if the menu left a request, lowers it and puts the autopilot on
// this scene's bus.
void AutopilotStart::update() {
    enabled = false;
    if (!requested) return;
    requested = false;
    attachAutopilot(scene(), true);
}

void addAutopilotStart(bd::Scene& scene) { scene.createObject("autopilotStart").addComponent<AutopilotStart>(); }

}  // namespace scenes
