// An on-screen pedal or button turned into a boolean the bus controller polls at each physics step.
#pragma once

#include <cstdint>

#include "platform/core/Component.h"

namespace bd {
class EventTrigger;
}

class VELK_VButton : public bd::Component {
public:
    enum class ButtonType : std::int32_t { TriggerButton = 0, HoldButton = 1 };

    ButtonType buttonType = ButtonType::TriggerButton;
    // The button's current state, read by the controller.
    bool value = false;
    // Delivers the control's pointer-down and pointer-up; found or added at start.
    bd::EventTrigger* _eventTrigger = nullptr;

    // Scene start: wires the pointer handlers.
    void start() override;
    // Per frame: a trigger button's press lasts until here.
    void update() override;
    // Gives the object's event trigger a fresh list: pointer down sets the value, pointer up clears it.
    void SetEventTrigger();
    // Presses the button (for other controls).
    void OnButtonDown();
    // Releases the button (for other controls).
    void OnButtonUp();
};
