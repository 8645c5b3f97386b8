// The traffic vehicles' looks: one small builder per kind, each putting its boxes and wheels under
// the vehicle's object (origin on the road, +Z forward). Each builder stands in for a model file of
// its kind and is the one place to swap for it.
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
