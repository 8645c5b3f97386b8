// Camera swing: yaw from the first touch's drag since it landed, eased in at 7 per second, about the
// carrier's up axis and from the view held when the touch began.
#include "driving/camerarounh.h"

#include "platform/core/Engine.h"
#include "platform/core/Math.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/input/TouchInput.h"

void camerarounh::update() {
    const auto& touches = engine().service<bd::TouchInput>();
    if (touches.touchCount() < 1) {
        following_ = false;
        return;
    }
    const bd::Touch& first = touches.touch(0);
    if (!following_ || first.fingerId != fingerId_) {
        // A new first touch (a pedal press, say) swings nothing by itself: the drag counts from the
        // view the player has now.
        following_ = true;
        fingerId_ = first.fingerId;
        startView_ = transform().localRotation();
    }
    const float yaw = float(0.1 * double(first.rawPosition.x) - 0.1 * double(first.position.x));
    // A turn about the carrier's up axis: the camera rides with the bus as it turns.
    const bd::Quat target = bd::angleAxis(yaw, bd::kUp) * startView_;
    transform().setLocalRotation(bd::slerpClamped(transform().localRotation(), target, time().deltaTime() * 7.0f));
}
