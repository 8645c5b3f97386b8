// The on-screen steering wheel: follows a finger around its centre, springs back when released and
// publishes its position as the class-wide steerVal (-1..1, right positive).
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace bd {
class Graphic;
class RectTransform;
struct PointerEventData;
}  // namespace bd

class steeringwhl : public bd::Component {
public:
    // The steering-wheel image that receives the touches.
    bd::Graphic* UI_Element = nullptr;
    // Its rectangle placement, taken at start.
    bd::RectTransform* rectT = nullptr;
    // The wheel's centre on the screen, pixels, taken at each press.
    bd::Vec2 centerPoint{0.0f};
    // Image rotation at full lock, degrees.
    float maximumSteeringAngle = 200.0f;
    // Return speed after release, degrees per second.
    float wheelReleasedSpeed = 200.0f;
    // Current rotation, degrees, clockwise (right) positive.
    float wheelAngle = 0.0f;
    // Pointer angle at the previous pointer event, degrees.
    float wheelPrevAngle = 0.0f;
    bool wheelBeingHeld = false;
    // wheelAngle / maximumSteeringAngle, read by the bus controller.
    static inline float steerVal = 0.0f;

    // Scene start: takes the image's rectangle and attaches the pointer handlers.
    void start() override;
    // Per frame: spring back, turn the image, publish steerVal.
    void update() override;
    // Appends pointer down, drag and up handlers to the image's event trigger.
    void InitEventsSystem();
    // A finger lands on the wheel.
    void PressEvent(bd::PointerEventData& eventData);
    // The finger moves.
    void DragEvent(bd::PointerEventData& eventData);
    // The finger lifts.
    void ReleaseEvent(bd::PointerEventData& eventData);
    // wheelAngle / maximumSteeringAngle.
    float GetClampedValue() const;
    // wheelAngle, degrees.
    float GetAngle() const;
    // Unsigned angle, degrees (0..180), between screen up and the pointer seen from centerPoint.
    float pointerAngle(bd::Vec2 position) const;
};
