// Chase camera values.
#include "scenes/driving/ChaseCamera.h"

#include "driving/VELK_Follow.h"

namespace scenes {

void chaseBus(VELK_Follow& follow, bd::Transform& bus) {
    follow.target = &bus;
    follow.distance = 14.0f;
    follow.height = 5.0f;
    follow.damping = 8.0f;
    follow.rotationDamping = 12.0f;
    follow.lookAhead = 10.0f;
}

}  // namespace scenes
