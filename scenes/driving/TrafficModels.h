// The traffic vehicles' looks: one small builder per kind puts its boxes and wheels together into
// three meshes (body in vertex colours, head lamps, tail lamps), made once per kind and paint and
// shown under the vehicle's object (origin on the road, +Z forward), so a vehicle costs three draws.
// Each builder stands in for a model file of its kind and is the one place to swap for it. By night
// the lamps are lit (TrafficLampsAtNight).
#pragma once

#include "driving/TrafficKind.h"
#include "platform/core/Component.h"

namespace bd {
class Scene;
class SceneObject;
}  // namespace bd

namespace scenes {

// Dresses `vehicle` as a `kind`; `variant` picks the paint among the kind's usual colours.
void buildTrafficLooks(bd::Scene& scene, bd::SceneObject& vehicle, const TrafficKind& kind, int variant);

// Every traffic vehicle's head and tail lamps lit for the night, or as by day (one shared material
// each, so this is two assignments).
void lightTrafficLamps(bool night);

class NightLights;

// On the traffic's root: lights the traffic's lamps when night falls (as NightLights tells) and
// puts them out by day.
class TrafficLampsAtNight : public bd::Component {
public:
    NightLights* lights = nullptr;  // found in the scene at start when not set
    void start() override;
    void update() override;

private:
    int shown_ = -1;  // 1 night, 0 day, -1 not yet applied
};

}  // namespace scenes
