// Slider value handling.
#include "platform/ui/Slider.h"

#include <algorithm>
#include <cmath>

#include "platform/core/SceneObject.h"
#include "platform/ui/RectTransform.h"

namespace bd {

// Turns a pointer position into a fraction of the rectangle's width, then into a value between the
// bounds, with both setters sharing one clamp.
float Slider::clampValue(float v) const {
    // Ordered first because std::clamp needs lo <= hi, which lets a slider run from 10 down to 0.
    float lo = std::min(minValue, maxValue), hi = std::max(minValue, maxValue);
    v = std::clamp(v, lo, hi);
    return wholeNumbers ? std::round(v) : v;
}

void Slider::setValueWithoutNotify(float v) { value_ = clampValue(v); }

void Slider::setValue(float v) {
    float next = clampValue(v);
    // Compared after rounding, so dragging within one whole step calls no listener.
    if (next == value_) return;
    value_ = next;
    auto listeners = onValueChanged;
    for (auto& cb : listeners)
        if (cb) cb(value_);
}

float Slider::normalizedValue() const {
    if (maxValue == minValue) return 0.0f;
    return (value_ - minValue) / (maxValue - minValue);
}

void Slider::setFromPointer(const PointerEventData& d) {
    auto* rect = object().getComponent<RectTransform>();
    if (!rect) return;
    Vec2 local = rect->screenToLocal(d.position);
    float width = rect->localMax().x - rect->localMin().x;
    if (width <= 0.0f) return;
    float t = std::clamp((local.x - rect->localMin().x) / width, 0.0f, 1.0f);
    // From 10 to 0, a t of 0.25 gives 7.5.
    setValue(minValue + (maxValue - minValue) * t);
}

}  // namespace bd
