// The footprint of a body on the road seen along a direction of travel: how far its boxes reach
// across that direction and along it, with the body's own turn counted, so that a long vehicle
// standing askew is seen reaching into the lane beside it.
#pragma once

#include <cstddef>
#include <vector>

#include "platform/core/Math.h"

namespace bd {
class RigidBody;
}

struct Footprint {
    // Half the reach across `heading` (level), metres.
    float across = 0.5f;
    // Half the reach along `heading`, metres.
    float along = 0.5f;

    // The footprint of `body`'s boxes, turned as the body stands, seen along `heading`.
    static Footprint of(const bd::RigidBody& body, bd::Vec3 heading);
    // The corners of `body`'s boxes on the level (x, z), from its centre, turned as it stands:
    // what `of` measures, kept where a body is seen from many directions in a step. False (and
    // nothing kept) when the body stands on its end: then only `of` can tell.
    static bool corners(const bd::RigidBody& body, std::vector<glm::vec2>& out);
    // The footprint of `count` corners from `corners` seen along `heading`: the same as `of`.
    static Footprint ofCorners(const glm::vec2* corners, std::size_t count, bd::Vec3 heading);
};
