// Rotation helpers on glm quaternions.
#include "platform/core/Math.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/quaternion.hpp>

namespace bd {

Quat angleAxis(float degrees, Vec3 axis) { return glm::angleAxis(glm::radians(degrees), glm::normalize(axis)); }

Quat euler(float xDegrees, float yDegrees, float zDegrees) {
    return angleAxis(yDegrees, kUp) * angleAxis(xDegrees, kRight) * angleAxis(zDegrees, kForward);
}

Quat lookRotation(Vec3 direction, Vec3 up) {
    float len = glm::length(direction);
    if (len < 1e-9f) return Quat(1, 0, 0, 0);
    Vec3 f = direction / len;
    Vec3 r = glm::cross(up, f);
    if (glm::length(r) < 1e-6f) {
        // Looking straight along `up`: pick any right axis perpendicular to it.
        r = glm::cross(std::abs(f.x) < 0.9f ? kRight : kForward, f);
    }
    r = glm::normalize(r);
    Vec3 u = glm::cross(f, r);
    glm::mat3 m(r, u, f);  // columns: where X, Y and Z go
    return glm::normalize(glm::quat_cast(m));
}

Quat slerpClamped(Quat from, Quat to, float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    if (glm::dot(from, to) < 0.0f) to = -to;
    return glm::normalize(glm::slerp(from, to, t));
}

}  // namespace bd
