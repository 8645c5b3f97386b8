// The engine's vector and rotation types, and its axis convention.
//
// Axes: +X right (east), +Y up, +Z forward (north), metres. Rotations are unit quaternions; a positive
// angle about +Y turns +Z toward +X, so turns about the vertical axis are clockwise seen from above.
// Angles in the game's interfaces are degrees.
#pragma once

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace bd {

using Vec2 = glm::vec2;
using Vec3 = glm::vec3;
using Vec4 = glm::vec4;
using Quat = glm::quat;

inline constexpr Vec3 kRight{1.0f, 0.0f, 0.0f};
inline constexpr Vec3 kUp{0.0f, 1.0f, 0.0f};
inline constexpr Vec3 kForward{0.0f, 0.0f, 1.0f};

// Rotation of `degrees` about `axis` (any length but zero).
Quat angleAxis(float degrees, Vec3 axis);
// Rotation from Euler angles in degrees, applied about Z, then X, then Y (yaw last).
Quat euler(float xDegrees, float yDegrees, float zDegrees);
// Rotation whose +Z looks along `direction` with +Y as close to `up` as possible.
Quat lookRotation(Vec3 direction, Vec3 up = kUp);
// Spherical interpolation by t, clamped to 0..1, along the shorter arc.
Quat slerpClamped(Quat from, Quat to, float t);

}  // namespace bd
