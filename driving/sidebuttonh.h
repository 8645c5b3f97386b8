// The left and right steering buttons: ramp a steering value toward the held side while one is held,
// bring it back to the middle smoothly on release (both at the scene's SteeringRates, which the
// bus sets from its speed), and hand it to the bus controller every frame.
#pragma once

#include <cstdint>

#include "platform/core/Component.h"

class sidebuttonh : public bd::Component {
public:
    // Steering value, right positive.
    float turenAngle = 0.0f;
    // Button held: -1 left, 1 right, 0 none.
    std::int32_t side = 0;

    // Per frame: ramp and publish into VELK_CarController::turnAngle.
    void update() override;
    // The left button is pressed.
    void leftSide();
    // The right button is pressed.
    void rightSide();
    // A button is released.
    void sideNot();
};
