// The traffic vehicles' looks: one small builder per kind puts its boxes and wheels together into
// three meshes (body in vertex colours, head lamps, tail lamps), made once per kind and paint and
// shown under the vehicle's object (origin on the road, +Z forward), so a vehicle costs three draws.
// Each builder stands in for a model file of its kind and is the one place to swap for it.
#pragma once

#include "driving/TrafficKind.h"

namespace bd {
class Scene;
class SceneObject;
}  // namespace bd

namespace scenes {

// Dresses `vehicle` as a `kind`; `variant` picks the paint among the kind's usual colours.
void buildTrafficLooks(bd::Scene& scene, bd::SceneObject& vehicle, const TrafficKind& kind, int variant);

}  // namespace scenes
