// Town props that matter by night: street lamps on the road edge (a pole with an arm and a lamp
// head, whose glowing lens is drawn only at night) and the warm glow of a shop's open front.
#pragma once

#include <glm/glm.hpp>

#include "platform/core/Math.h"
#include "platform/render/Mesh.h"

namespace scenes {

// Height of a street lamp's head above its foot, and how far its arm reaches toward the road, metres.
inline constexpr float kStreetLampHeight = 6.2f;
inline constexpr float kStreetLampReach = 1.8f;

// A street lamp standing at `base` (origin on the ground, +Z toward the road): the pole, arm and
// head go to `solid`, the lens to `glow`. Returns the lens's world position.
bd::Vec3 addStreetLamp(bd::Mesh& solid, bd::Mesh& glow, const glm::mat4& base);

// The lit front of a town shop placed at `base` (its dark opening, +Z toward the road), to `glow`.
void addShopGlow(bd::Mesh& glow, const glm::mat4& base);

}  // namespace scenes
