// A pointer (finger or mouse) event as the ui delivers it to an element's handlers.
#pragma once

#include "platform/core/Math.h"

namespace bd {

class Camera;
class SceneObject;

struct PointerEventData {
    // Which finger: 0 for the mouse and the first touch.
    int pointerId = 0;
    // Current position on the screen, pixels, origin bottom-left, y up.
    Vec2 position{0.0f};
    // Where this pointer went down.
    Vec2 pressPosition{0.0f};
    // Movement since the pointer's previous event, pixels.
    Vec2 delta{0.0f};
    // The camera that saw the press; null for elements on a screen overlay canvas.
    const Camera* pressEventCamera = nullptr;
    // The element that received the press.
    SceneObject* pointerPress = nullptr;
};

// A component that takes pointer events (buttons, sliders, event triggers...).
class PointerHandler {
public:
    virtual ~PointerHandler() = default;
    // False while the element acts disabled: it then receives nothing.
    virtual bool acceptsPointer() const { return true; }
    virtual void onPointerDown(PointerEventData&) {}
    virtual void onDrag(PointerEventData&) {}
    virtual void onPointerUp(PointerEventData&) {}
    // Pressed and released over the same element.
    virtual void onPointerClick(PointerEventData&) {}
};

}  // namespace bd
