// Chase camera maths.
#include "driving/VELK_Follow.h"

#include <algorithm>

#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/physics/PhysicsWorld.h"

void VELK_Follow::fixedUpdate() {
    if (!target) return;
    const float dt = time().deltaTime();
    const bd::Vec3 wanted = target->transformPoint({0.0f, height, followBehind ? -distance : distance});
    bd::Transform& self = transform();
    const float fraction = std::clamp(dt * damping, 0.0f, 1.0f);
    bd::Vec3 at = self.position() + (wanted - self.position()) * fraction;
    if (const bd::PhysicsWorld* physics = scene().findService<bd::PhysicsWorld>()) {
        const bd::Vec3 pivot = target->transformPoint({0.0f, pivotHeight, 0.0f});
        bd::RaycastHit hit;
        if (physics->sphereCast(pivot, at, clearance, hit)) at = pivot + glm::normalize(at - pivot) * hit.distance;
    }
    self.setPosition(at);
    const bd::Vec3 aim = target->position() + target->forward() * (followBehind ? lookAhead : -lookAhead);
    if (smoothRotation) {
        const bd::Quat look = bd::lookRotation(aim - self.position(), target->up());
        self.setRotation(bd::slerpClamped(self.rotation(), look, dt * rotationDamping));
    } else {
        self.lookAt(aim, target->up());
    }
}
