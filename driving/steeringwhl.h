// The on-screen steering wheel: follows a finger around its centre, springs back when released and
// publishes its position as the class-wide steerVal (-1..1, right positive). The wheel turns by the
// change of the finger's signed angle about the centre, so it stays under the finger however many
// times the finger crosses the top or the bottom of the wheel; one finger holds it at a time.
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
    // The finger that holds the wheel; other fingers pressing it are ignored until it lifts.
    int holdingPointer = -1;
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
    // Angle of the pointer seen from centerPoint, degrees clockwise from screen up, -180..180
    // (0 straight above, 90 right, -90 left); 0 exactly on the centre.
    float pointerAngle(bd::Vec2 position) const;
};
