// The held look of a pedal or steering arrow.
#include "scenes/driving/PressedLook.h"

#include "driving/VELK_VButton.h"
#include "platform/ui/Graphic.h"
#include "scenes/ui/UiStyle.h"

namespace scenes {

bd::Vec4 PressedLook::pressedColour(bd::Vec4 idle) {
    const float shade = ui::style().pressedShade;
    return {idle.r * shade, idle.g * shade, idle.b * shade, idle.a};
}

void PressedLook::update() {
    if (!face) return;
    const bool pressed = pedal ? pedal->value : held;
    face->color = pressed ? pressedColour(idle) : idle;
}

}  // namespace scenes
