// Steering wheel: pointer angle maths, drag turning, spring back.
#include "driving/steeringwhl.h"

#include <algorithm>
#include <cmath>

#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"
#include "platform/ui/EventTrigger.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"

void steeringwhl::start() {
    rectT = UI_Element ? UI_Element->object().getComponent<bd::RectTransform>() : nullptr;
    InitEventsSystem();
}

void steeringwhl::InitEventsSystem() {
    if (!UI_Element) return;
    bd::SceneObject& target = UI_Element->object();
    auto* trigger = target.getComponent<bd::EventTrigger>();
    if (!trigger) trigger = &target.addComponent<bd::EventTrigger>();
    // Entries already on the list stay; ours go after them.
    if (!trigger->triggers) trigger->triggers.emplace();
    trigger->add(bd::EventTrigger::EventType::PointerDown, [this](bd::PointerEventData& d) { PressEvent(d); });
    trigger->add(bd::EventTrigger::EventType::Drag, [this](bd::PointerEventData& d) { DragEvent(d); });
    trigger->add(bd::EventTrigger::EventType::PointerUp, [this](bd::PointerEventData& d) { ReleaseEvent(d); });
}

float steeringwhl::pointerAngle(bd::Vec2 position) const {
    const bd::Vec2 to = position - centerPoint;
    if (glm::dot(to, to) < 1e-30f) return 0.0f;
    // atan2(x, y): measured from straight up, clockwise positive.
    return std::atan2(to.x, to.y) * 57.29578f;
}

void steeringwhl::PressEvent(bd::PointerEventData& eventData) {
    if (wheelBeingHeld && eventData.pointerId != holdingPointer) return;
    wheelBeingHeld = true;
    holdingPointer = eventData.pointerId;
    // Screen-overlay ui: the rectangle's pivot is already in screen pixels, whichever camera saw it.
    if (rectT) centerPoint = rectT->screenPivot();
    wheelPrevAngle = pointerAngle(eventData.position);
}

void steeringwhl::DragEvent(bd::PointerEventData& eventData) {
    if (!wheelBeingHeld || eventData.pointerId != holdingPointer) return;
    const bd::Vec2 p = eventData.position;
    const float a = pointerAngle(p);
    if (glm::distance(p, centerPoint) > 20.0f) {
        // The shortest way round from the last angle: crossing straight up or straight down is a
        // small step, never a jump of a whole turn.
        float change = a - wheelPrevAngle;
        if (change > 180.0f) change -= 360.0f;
        if (change < -180.0f) change += 360.0f;
        wheelAngle += change;
    }
    wheelAngle = std::clamp(wheelAngle, -maximumSteeringAngle, maximumSteeringAngle);
    wheelPrevAngle = a;
}

void steeringwhl::ReleaseEvent(bd::PointerEventData& eventData) {
    if (!wheelBeingHeld || eventData.pointerId != holdingPointer) return;
    DragEvent(eventData);
    wheelBeingHeld = false;
    holdingPointer = -1;
}

void steeringwhl::update() {
    if (!wheelBeingHeld && std::abs(wheelAngle) >= 1.1e-44f) {
        const float step = wheelReleasedSpeed * time().deltaTime();
        if (std::abs(step) > std::abs(wheelAngle))
            wheelAngle = 0.0f;
        else if (wheelAngle > 0.0f)
            wheelAngle -= step;
        else
            wheelAngle += step;
    }
    // Screen rotation is counter-clockwise positive; the wheel turns clockwise for right.
    if (rectT) rectT->rotation = -wheelAngle;
    steerVal = wheelAngle / maximumSteeringAngle;
}

float steeringwhl::GetClampedValue() const { return wheelAngle / maximumSteeringAngle; }

float steeringwhl::GetAngle() const { return wheelAngle; }
