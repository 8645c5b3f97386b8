// Touches on a locked button: taken only while the button is not interactable.
#include "scenes/menu/DisabledButtonTap.h"

#include "platform/ui/Button.h"

namespace scenes::menu {

bool DisabledButtonTap::acceptsPointer() const { return enabled && button && !button->interactable; }

void DisabledButtonTap::onPointerClick(bd::PointerEventData&) {
    if (onTap) onTap();
}

}  // namespace scenes::menu
