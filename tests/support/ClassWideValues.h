// Puts every class-wide value the game components share back at its program-start state, so each
// test starts as a fresh run of the game would.
#pragma once

#include "driving/VELK_CarController.h"
#include "driving/frontcamera.h"
#include "driving/steeringwhl.h"
#include "equipment/lightcontrolh.h"
#include "route/conbush.h"
#include "route/gamecounvh.h"
#include "route/managergol.h"
#include "scenes/driving/AutopilotStart.h"

namespace testsupport {

inline void resetClassWideValues() {
    VELK_CarController::steerRoun = 0;
    VELK_CarController::turnAngle = 0.0f;
    VELK_CarController::transformRod.reset();
    VELK_CarController::NoOfGears = 5;
    steeringwhl::steerVal = 0.0f;
    frontcamera::counStr = 0;
    conbush::sped = 0.0f;
    conbush::doorOpen = 0;
    gamecounvh::rewardFuel = 0;
    lightcontrolh::isSlowing = 0;
    managergol::showClk = 0;
    scenes::AutopilotStart::requested = false;
}

}  // namespace testsupport
