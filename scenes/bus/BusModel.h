// The drivable route bus: a 12 t rigid body on four raycast wheels with a low centre of mass, its
// body from the bus model (scenes/bus/BusShell), shown wheels, brake and tail lamps, and the vehicle
// controller with bus-like values (km/h, capped near 90), all as data/bus.json gives them
// (world::gameBus). The scene wires the controls to the controller afterwards.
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

class BusNightLamps;

struct BusModel {
    bd::SceneObject* bus = nullptr;
    VELK_CarController* controller = nullptr;
    bd::SceneObject* centerOfMass = nullptr;
    // Front left, front right, rear left, rear right.
    std::array<bd::WheelCollider*, 4> wheelColliders{};
    std::array<bd::SceneObject*, 4> shownWheels{};
    // The rims of the shown wheels, which take the wheel design.
    std::array<bd::MeshRenderer*, 4> wheelRims{};
    std::vector<bd::SceneObject*> brakeLamps;
    // The dim tail lamps inside the brake lamps and the head lamps' lit lenses, shown by night (the
    // tail lamps with the head lamps instead, once the scene gives the bus its head-lamp control).
    BusNightLamps* nightLamps = nullptr;
    // The body and the cockpit's moving parts.
    BusShell shell;
};

// Builds the bus at `start` (its origin sits at road level when resting on its wheels), from the
// game's bus tuning; a bus file that cannot be used is logged and the built-in bus is built.
BusModel buildBus(bd::Scene& scene, const bd::Placement& start);

}  // namespace scenes
