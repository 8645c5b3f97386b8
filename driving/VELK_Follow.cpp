// Chase camera maths.
#include "driving/VELK_Follow.h"

#include <algorithm>
#include <cmath>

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
    // A wall right behind the bus (backed against a building, or pushed there by a crash) would
    // pull the camera in to inside the body: it looks on over the roof instead.
    at = outsideBody(at);
    self.setPosition(at);
    const bd::Vec3 aim = target->position() + target->forward() * (followBehind ? lookAhead : -lookAhead);
    if (smoothRotation) {
        const bd::Quat look = bd::lookRotation(aim - self.position(), target->up());
        self.setRotation(bd::slerpClamped(self.rotation(), look, dt * rotationDamping));
    } else {
        self.lookAt(aim, target->up());
    }
}

bd::Vec3 VELK_Follow::outsideBody(bd::Vec3 at) const {
    if (bodyHalfSize == bd::Vec3(0.0f)) return at;
    bd::Vec3 local = target->inverseTransformPoint(at) - bodyCentre;
    const bd::Vec3 reach = bodyHalfSize + bd::Vec3(clearance);
    if (std::abs(local.x) >= reach.x || std::abs(local.y) >= reach.y || std::abs(local.z) >= reach.z) return at;
    local.y = reach.y;
    return target->transformPoint(bodyCentre + local);
}
