// The cockpit's working instruments: the speedometer and fuel gauge needles on the dashboard, the
// driver's steering wheel turning with the steering input, and the dashboard's indicator arrows
// lit whenever the indicator lamps outside are.
#pragma once

#include <array>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/render/Material.h"

namespace bd {
class MeshRenderer;
}
class VELK_CarController;
class gamecounvh;

namespace scenes {

class CockpitDashboard : public bd::Component {
public:
    // The speedometer reads up to this, km/h, over its 240 degrees.
    static constexpr float kSpeedDialTop = 120.0f;
    // The fuel gauge sweeps 120 degrees from empty to a full tank (100).
    static constexpr float kFuelFull = 100.0f;
    // Turn of the steering wheel at full steering input, degrees.
    static constexpr float kSteeringLock = 450.0f;

    const VELK_CarController* controller = nullptr;
    // The trip's fuel; found in the scene at start when not set.
    const gamecounvh* fuel = nullptr;
    bd::SceneObject* steeringWheel = nullptr;
    bd::SceneObject* speedNeedle = nullptr;
    bd::SceneObject* fuelNeedle = nullptr;
    // The dashboard's left and right arrows, and the indicator lamps they repeat.
    std::array<bd::MeshRenderer*, 2> arrows{};
    std::array<const bd::MeshRenderer*, 2> signals{};
    bd::MaterialPtr arrowUnlit, arrowLit;

    // Needle turns, degrees clockwise as the driver sees them from straight up.
    static float speedNeedleDegrees(float kph);
    static float fuelNeedleDegrees(float fuel);
    // A turn about an instrument's own Z axis (which points away from the driver), clockwise as
    // the driver sees it.
    static bd::Quat clockwise(float degrees);
    // The steering input the bus is driven with, right positive, -1..1.
    float steeringInput() const;

    void start() override;
    void update() override;
};

}  // namespace scenes
