// A push button: runs its click callbacks when pressed and released over it; a non-interactable
// button looks disabled and takes no touches.
#pragma once

#include <functional>
#include <vector>

#include "platform/ui/Graphic.h"
#include "platform/ui/PointerEvent.h"

namespace bd {

class Button : public Component, public PointerHandler {
public:
    bool interactable = true;
    std::vector<std::function<void()>> onClick;
    // Tints multiplied over the element's image in each state.
    Vec4 normalColor{1.0f};
    Vec4 pressedColor{0.75f, 0.75f, 0.75f, 1.0f};
    Vec4 disabledColor{0.55f, 0.55f, 0.55f, 0.5f};

    // True while a finger holds the button down.
    bool isPressed() const { return pressCount_ > 0; }
    // Tint for the current state.
    Vec4 currentTint() const { return !interactable ? disabledColor : isPressed() ? pressedColor : normalColor; }
    // Runs the click callbacks as a release over the button would.
    void click();

    bool acceptsPointer() const override { return interactable; }
    void onPointerDown(PointerEventData&) override { ++pressCount_; }
    void onPointerUp(PointerEventData&) override {
        if (pressCount_ > 0) --pressCount_;
    }
    void onPointerClick(PointerEventData&) override { click(); }

private:
    int pressCount_ = 0;
};

}  // namespace bd
