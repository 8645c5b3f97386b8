// Side buttons: one unit of steering per second while held.
#include "driving/sidebuttonh.h"

#include "driving/VELK_CarController.h"
#include "platform/core/Time.h"

void sidebuttonh::update() {
    if (side != 0) {
        // Stops at the first frame past a bound; the controller clamps.
        if (turenAngle >= -1.0f && turenAngle <= 1.0f) turenAngle += time().deltaTime() * float(side);
    } else {
        turenAngle = 0.0f;
    }
    VELK_CarController::turnAngle = turenAngle;
}

void sidebuttonh::leftSide() { side = -1; }

void sidebuttonh::rightSide() { side = 1; }

void sidebuttonh::sideNot() { side = 0; }
