// Puts the autopilot (and the trip recorder) on the player's bus of a loaded driving scene: plans
// the chosen route over the island, lays the path on its left lane into the terminal's bay, lists
// the stops, filling stations and terminal in driving order, and hands the autopilot the controls
// a player presses. Also the "autopilot" control on the HUD that takes the bus back after the
// player drove.
#pragma once

#include <vector>

namespace bd {
class Scene;
}
class Autopilot;
class TripRecorder;
class conbush;

namespace scenes {

struct AutopilotParts {
    Autopilot* autopilot = nullptr;
    TripRecorder* recorder = nullptr;
    // The bus stops the route meets, in driving order.
    std::vector<const conbush*> stops;
    // The route's path was planned and the route object is open (false for "r0": no stops).
    bool routeObjectOpen = false;
};

// The trip recorder on the player's bus and the route's stops, and the autopilot too when `drive`
// is set (then driving; otherwise it is not added). Call after the scene's start routines ran, so
// the route is laid out.
AutopilotParts attachAutopilot(bd::Scene& scene, bool drive);

}  // namespace scenes
