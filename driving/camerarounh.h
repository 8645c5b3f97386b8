// A camera swung about the world's vertical axis by the horizontal drag of the first touch.
#pragma once

#include "platform/core/Component.h"

namespace bd {
class Slider;
}

class camerarounh : public bd::Component {
public:
    // Nothing reads it.
    bd::Slider* slide = nullptr;
    // Nothing reads it.
    bool isPressd = false;

    // Per frame: while a touch is on the screen, ease toward the yaw of its drag from first contact.
    void update() override;
};
