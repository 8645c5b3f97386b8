// Side buttons: the steering value eased toward the held side and back to the middle.
#include "driving/sidebuttonh.h"

#include <algorithm>

#include "driving/VELK_CarController.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "platform/input/SteeringRates.h"

void sidebuttonh::update() {
    // Toward the held side at the bus's turn rate, back to the middle at its return rate once
    // released; pressing the other side turns straight through the middle.
    const float target = side > 0 ? 1.0f : side < 0 ? -1.0f : 0.0f;
    turenAngle =
        scene().service<bd::SteeringRates>().step(std::clamp(turenAngle, -1.0f, 1.0f), target, time().deltaTime());
    VELK_CarController::turnAngle = turenAngle;
}

void sidebuttonh::leftSide() { side = -1; }

void sidebuttonh::rightSide() { side = 1; }

void sidebuttonh::sideNot() { side = 0; }
