// A camera swung about its carrier's up axis (the bus's, for a camera mounted on it) by the
// horizontal drag of the first touch, starting from the view the player had when the touch began.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace bd {
class Slider;
}

class camerarounh : public bd::Component {
public:
    // Nothing reads it.
    bd::Slider* slide = nullptr;
    // Nothing reads it.
    bool isPressd = false;

    // Per frame: while a touch is on the screen, ease toward the yaw of its drag from first contact,
    // turned from the view held when that touch began.
    void update() override;

private:
    // The first touch being followed, and the camera's rotation (in its carrier's space) when it began.
    bool following_ = false;
    int fingerId_ = 0;
    bd::Quat startView_{1.0f, 0.0f, 0.0f, 0.0f};
};
