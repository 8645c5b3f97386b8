// Chase camera maths.
#include "driving/VELK_Follow.h"

#include <algorithm>

#include "platform/core/Time.h"
#include "platform/core/Transform.h"

void VELK_Follow::fixedUpdate() {
    if (!target) return;
    const float dt = time().deltaTime();
    const bd::Vec3 wanted = target->transformPoint({0.0f, height, followBehind ? -distance : distance});
    bd::Transform& self = transform();
    const float fraction = std::clamp(dt * damping, 0.0f, 1.0f);
    self.setPosition(self.position() + (wanted - self.position()) * fraction);
    const bd::Vec3 aim = target->position() + target->forward() * (followBehind ? lookAhead : -lookAhead);
    if (smoothRotation) {
        const bd::Quat look = bd::lookRotation(aim - self.position(), target->up());
        self.setRotation(bd::slerpClamped(self.rotation(), look, dt * rotationDamping));
    } else {
        self.lookAt(aim, target->up());
    }
}
