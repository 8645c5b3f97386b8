// The footprint of a body on the road seen along a direction of travel: how far its boxes reach
// across that direction and along it, with the body's own turn counted, so that a long vehicle
// standing askew is seen reaching into the lane beside it.
#pragma once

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
};
