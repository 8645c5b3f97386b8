// Dashboard needles, steering wheel and indicator arrows following the bus.
#include "scenes/driving/CockpitDashboard.h"

#include <algorithm>

#include <glm/gtc/quaternion.hpp>

#include "driving/VELK_CarController.h"
#include "driving/steeringwhl.h"
#include "platform/core/Scene.h"
#include "platform/render/MeshRenderer.h"
#include "route/gamecounvh.h"

namespace scenes {

// Turns the bus's speed, fuel and steering into local rotations each frame, and copies the state
// of the indicator lamps to the dashboard arrows. The needle angles are clamped to the ends of
// their dials and centred on straight up: 60 km/h gives 0 degrees, 150 km/h stays at 120. Parts
// left null are skipped.
float CockpitDashboard::speedNeedleDegrees(float kph) {
    return -120.0f + 240.0f * std::clamp(kph / kSpeedDialTop, 0.0f, 1.0f);
}

float CockpitDashboard::fuelNeedleDegrees(float level) {
    return -60.0f + 120.0f * std::clamp(level / kFuelFull, 0.0f, 1.0f);
}

bd::Quat CockpitDashboard::clockwise(float degrees) {
    // Seen from behind, along +Z, a clockwise turn carries +Y toward +X.
    return glm::angleAxis(glm::radians(-degrees), bd::Vec3(0, 0, 1));
}

float CockpitDashboard::steeringInput() const {
    // An override on the controller wins over both static inputs, and is clamped like them.
    if (controller && controller->steerOverride) return std::clamp(*controller->steerOverride, -1.0f, 1.0f);
    const float input = VELK_CarController::steerRoun == 1 ? steeringwhl::steerVal : VELK_CarController::turnAngle;
    return std::clamp(input, -1.0f, 1.0f);
}

void CockpitDashboard::start() {
    if (!fuel) fuel = scene().findFirstActive<gamecounvh>();
}

void CockpitDashboard::update() {
    if (speedNeedle && controller)
        speedNeedle->transform().setLocalRotation(clockwise(speedNeedleDegrees(controller->CurrentSpeed())));
    // Without a fuel source the needle rests at empty, -60 degrees.
    if (fuelNeedle)
        fuelNeedle->transform().setLocalRotation(clockwise(fuelNeedleDegrees(fuel ? fuel->fuelValSampl : 0.0f)));
    if (steeringWheel) steeringWheel->transform().setLocalRotation(clockwise(steeringInput() * kSteeringLock));
    for (std::size_t i = 0; i < arrows.size(); ++i) {
        if (!arrows[i] || !signals[i]) continue;
        // Any emission on the lamp's current material counts as lit, so the arrows follow its
        // blinking without a timer.
        const bool lit = signals[i]->sharedMaterial && glm::length(signals[i]->sharedMaterial->emission) > 0.0f;
        arrows[i]->sharedMaterial = lit ? arrowLit : arrowUnlit;
    }
}

}  // namespace scenes
