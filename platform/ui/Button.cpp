// Button click dispatch.
#include "platform/ui/Button.h"

namespace bd {

void Button::click() {
    if (!interactable) return;
    auto callbacks = onClick;  // a callback may change the list (or replace the scene)
    for (auto& cb : callbacks)
        if (cb) cb();
}

}  // namespace bd
