// A horizontal slider between minValue and maxValue, set by pressing or dragging along it.
#pragma once

#include <functional>
#include <vector>

#include "platform/ui/Graphic.h"
#include "platform/ui/PointerEvent.h"

namespace bd {

class Slider : public Graphic, public PointerHandler {
public:
    float minValue = 0.0f;
    float maxValue = 1.0f;
    bool wholeNumbers = false;
    bool interactable = true;
    Vec4 fillColor{0.2f, 0.7f, 0.3f, 1.0f};
    Vec4 handleColor{1.0f};
    std::vector<std::function<void(float)>> onValueChanged;

    float value() const { return value_; }
    // Sets the value (clamped, rounded for whole numbers) and tells the listeners if it changed.
    void setValue(float v);
    // Sets the value without telling the listeners.
    void setValueWithoutNotify(float v);
    // 0..1 position of the value between min and max.
    float normalizedValue() const;

    bool acceptsPointer() const override { return interactable; }
    void onPointerDown(PointerEventData& d) override { setFromPointer(d); }
    void onDrag(PointerEventData& d) override { setFromPointer(d); }

private:
    void setFromPointer(const PointerEventData& d);
    float clampValue(float v) const;
    float value_ = 0.0f;
};

}  // namespace bd
