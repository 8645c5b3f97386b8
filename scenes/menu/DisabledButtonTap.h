// A tap on a button that cannot be pressed: while its button is not interactable, this component
// takes the button's touches itself and runs `onTap`, so a locked control can say why it is locked.
#pragma once

#include <functional>

#include "platform/core/Component.h"
#include "platform/ui/PointerEvent.h"

namespace bd {
class Button;
}

namespace scenes::menu {

class DisabledButtonTap : public bd::Component, public bd::PointerHandler {
public:
    // The button on the same object.
    bd::Button* button = nullptr;
    std::function<void()> onTap;

    bool acceptsPointer() const override;
    void onPointerClick(bd::PointerEventData&) override;
};

}  // namespace scenes::menu
