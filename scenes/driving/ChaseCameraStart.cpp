// Chase camera placed at its follow point behind the bus, looking at it.
#include "scenes/driving/ChaseCameraStart.h"

#include "driving/VELK_Follow.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"

namespace scenes {

void ChaseCameraStart::start() {
    auto* follow = object().getComponent<VELK_Follow>();
    if (!follow || !follow->target) return;
    const bd::Transform& bus = *follow->target;
    const float along = follow->followBehind ? -follow->distance : follow->distance;
    transform().setPosition(bus.transformPoint({0.0f, follow->height, along}));
    transform().lookAt(bus.position(), bus.up());
}

}  // namespace scenes
