// Cockpit camera: drag look-around and the fixed side, back and front views.
#include "driving/frontcamera.h"

#include "platform/core/Engine.h"
#include "platform/core/Math.h"
#include "platform/core/Transform.h"
#include "platform/input/TouchInput.h"

void frontcamera::update() {
    if (whlsteer == 0) return;
    const auto& touches = engine().service<bd::TouchInput>();
    if (touches.touchCount() < 1) return;
    const bd::Touch& first = touches.touch(0);
    if (first.phase != bd::TouchPhase::Moved) return;
    // Dragging left (negative x) turns the view to the right with a positive speed.
    transform().rotate(bd::kUp, speed * -first.deltaPosition.x, true);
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
