// A pedal or steering arrow looks pressed while it is held: its face darkens while its finger
// (or the key, or the autopilot, which press the same control) holds it, so the player sees that
// the press took.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace bd {
class Image;
}  // namespace bd
class VELK_VButton;

namespace scenes {

class PressedLook : public bd::Component {
public:
    // The face to darken, and its colour at rest.
    bd::Image* face = nullptr;
    bd::Vec4 idle{1.0f};
    // The pedal whose press it shows; without one, `held` (set by the control's pointer handlers).
    const VELK_VButton* pedal = nullptr;
    bool held = false;

    // The colour of a pressed face: `idle` darkened by the style's press shade.
    static bd::Vec4 pressedColour(bd::Vec4 idle);
    void update() override;
};

}  // namespace scenes
