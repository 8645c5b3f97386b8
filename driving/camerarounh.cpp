// Camera swing: yaw from the first touch's drag since it landed, eased in at 7 per second.
#include "driving/camerarounh.h"

#include "platform/core/Engine.h"
#include "platform/core/Math.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/input/TouchInput.h"

void camerarounh::update() {
    const auto& touches = engine().service<bd::TouchInput>();
    // Any touch counts, a pedal press included: one that has not moved pulls back toward yaw 0.
    if (touches.touchCount() < 1) return;
    const bd::Touch& first = touches.touch(0);
    const float yaw = float(0.1 * double(first.rawPosition.x) - 0.1 * double(first.position.x));
    const bd::Quat target = bd::angleAxis(yaw, bd::kUp);
    transform().setRotation(bd::slerpClamped(transform().rotation(), target, time().deltaTime() * 7.0f));
}
