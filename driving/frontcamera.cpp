// Cockpit camera: drag look-around and the fixed side, back and front views.
#include "driving/frontcamera.h"

#include "platform/core/Engine.h"
#include "platform/core/Math.h"
#include "platform/core/Scene.h"
#include "platform/core/Transform.h"
#include "platform/input/TouchInput.h"
#include "platform/ui/EventSystem.h"

const bd::Touch* frontcamera::lookFinger() const {
    const auto& touches = engine().service<bd::TouchInput>();
    // A finger that went down on a control (the wheel, a pedal) works that control only.
    const bd::EventSystem* events = scene().findService<bd::EventSystem>();
    for (int i = 0; i < touches.touchCount(); ++i) {
        const bd::Touch& t = touches.touch(i);
        if (events && events->pressedObject(t.fingerId)) continue;
        return &t;
    }
    return nullptr;
}

void frontcamera::update() {
    if (whlsteer == 0) return;
    const bd::Touch* finger = lookFinger();
    if (!finger || finger->phase != bd::TouchPhase::Moved) return;
    // Dragging left (negative x) turns the view to the right with a positive speed.
    transform().rotate(bd::kUp, speed * -finger->deltaPosition.x, true);
}

void frontcamera::steering() { whlsteer = 0; }

void frontcamera::steeringClk() { whlsteer = 1; }

void frontcamera::sideSpac() { turnToView(0, -90.0f); }

void frontcamera::backSpac() { turnToView(1, 90.0f); }

void frontcamera::frontSpac() { turnToView(2, 270.0f); }

void frontcamera::turnToView(std::int32_t view, float degrees) {
    // Each view turns by its own fixed amount, whichever view was shown before.
    if (counStr == view) return;
    transform().rotate(bd::kUp, degrees, true);
    counStr = view;
}
