// Cockpit camera look-around: a sideways finger drag turns the camera, and three controls turn it
// to fixed side, back and front views. Only a finger that did not go down on an on-screen control
// looks around, so steering with the wheel in the cockpit view does not swing the view.
#pragma once

#include <cstdint>

#include "platform/core/Component.h"

namespace bd {
struct Touch;
}

class frontcamera : public bd::Component {
public:
    // Look-around rate, degrees per pixel of horizontal drag; the scene sets it.
    float speed = 0.2f;
    // Nothing reads it.
    std::int32_t cam = 0;
    // Drag look-around on (non-zero) or off (0).
    std::int32_t whlsteer = 1;
    // Current fixed view: 0 side, 1 back, 2 front. Kept for the whole run, across scene loads.
    static inline std::int32_t counStr = 0;

    // Per frame: while the first finger that is not on a control moves, turn about the camera's own
    // vertical axis.
    void update() override;
    // Drag look-around off.
    void steering();
    // Drag look-around on.
    void steeringClk();
    // Side view: -90 degrees, unless the side view is already shown.
    void sideSpac();
    // Back view: +90 degrees, unless the back view is already shown.
    void backSpac();
    // Front view: +270 degrees, unless the front view is already shown.
    void frontSpac();

private:
    // The first touch that does not hold an on-screen control, or null.
    const bd::Touch* lookFinger() const;
    void turnToView(std::int32_t view, float degrees);
};
