// The chase camera both driving scenes (the island and the test track) put behind the player's
// bus: one set-up, so the two never drift apart.
#pragma once

#include "platform/core/Transform.h"

class VELK_Follow;
namespace bd {
class Scene;
class SceneObject;
}  // namespace bd

namespace scenes {

struct ChaseCamera {
    static constexpr float kDistance = 14.0f;  // metres behind the bus
    static constexpr float kHeight = 5.0f;     // metres above it
    // Far enough for the island's fog to close the view first.
    static constexpr float kFarClip = 1600.0f;
};

// Sets `follow` to chase `bus`: kDistance behind, kHeight up, quick enough to keep the bus's
// heading on bends, looking at a point ahead of the bus so the road it turns onto stays in view,
// and kept out of the bus's body (the game's bus, as data/bus.json gives it).
void chaseBus(VELK_Follow& follow, bd::Transform& bus);

// The scene's "chaseCamera": a camera with the chase set-up on `bus`, placed behind and above
// `start` (where the bus stands) looking at it, so the first picture already shows the bus.
bd::SceneObject& addChaseCamera(bd::Scene& scene, bd::Transform& bus, const bd::Placement& start);

}  // namespace scenes
