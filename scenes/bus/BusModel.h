// The drivable route bus: a 12 t rigid body on four raycast wheels with a low centre of mass, its
// body from the bus model (scenes/bus/BusShell), shown wheels, brake lamps, and the vehicle controller with bus-like
// values (km/h, capped near 90). The scene wires the controls to the controller afterwards.
#pragma once

#include <array>
#include <vector>

#include "platform/core/Transform.h"
#include "scenes/bus/BusShell.h"

namespace bd {
class MeshRenderer;
class Scene;
class SceneObject;
class WheelCollider;
}  // namespace bd
class VELK_CarController;

namespace scenes {

struct BusModel {
    static constexpr float kMass = 12000.0f;        // kilograms
    static constexpr float kWheelRadius = 0.5f;     // metres
    static constexpr float kWheelbase = 7.8f;       // metres, front to rear axle
    static constexpr float kAirDragArea = 6.0f;     // drag coefficient times frontal area, m²

    bd::SceneObject* bus = nullptr;
    VELK_CarController* controller = nullptr;
    bd::SceneObject* centerOfMass = nullptr;
    // Front left, front right, rear left, rear right.
    std::array<bd::WheelCollider*, 4> wheelColliders{};
    std::array<bd::SceneObject*, 4> shownWheels{};
    // The rims of the shown wheels, which take the wheel design.
    std::array<bd::MeshRenderer*, 4> wheelRims{};
    std::vector<bd::SceneObject*> brakeLamps;
    // The body and the cockpit's moving parts.
    BusShell shell;
};

// Builds the bus at `start` (its origin sits at road level when resting on its wheels).
BusModel buildBus(bd::Scene& scene, const bd::Placement& start);

}  // namespace scenes
