// Chase camera: at every physics step moves behind (or in front of) its target and turns toward it,
// or toward a point a little ahead of it so that the road the target is heading for stays in view.
// A ball cast from above the target to the camera pulls the camera in front of any static solid
// (a building, a trunk, the hillside) that stands between them; where that, or a quick swing round
// the target, would put the camera inside the target's own body, it rises over the roof instead.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace bd {
class Transform;
}

class VELK_Follow : public bd::Component {
public:
    // What the camera follows (the bus).
    bd::Transform* target = nullptr;
    // Turning rate factor, per second.
    float rotationDamping = 10.0f;
    // Distance along the target's forward axis, metres.
    float distance = 3.0f;
    // Height above the target along its up axis, metres.
    float height = 3.0f;
    // Following rate factor, per second.
    float damping = 5.0f;
    // Turn smoothly (true) or snap to face the target (false).
    bool smoothRotation = true;
    // Stand behind the target (true) or in front of it (false).
    bool followBehind = true;
    // Look at the point this far ahead of the target along its forward axis, metres (0 looks at
    // the target itself). On a bend it pulls the view toward the road the target is turning onto.
    float lookAhead = 0.0f;
    // The cast starts this high above the target, metres (inside the bus, above the wheels).
    float pivotHeight = 2.2f;
    // The camera keeps this far from solids, metres (so its near plane never cuts into a wall).
    float clearance = 0.4f;
    // The target's body as a box in its own frame (centre and half size; a zero size: none). The
    // camera never stands inside it grown by `clearance`: a point inside is lifted over its top.
    bd::Vec3 bodyCentre{0.0f}, bodyHalfSize{0.0f};

    // Physics step: follow, then turn.
    void fixedUpdate() override;

private:
    // `at` (world), lifted over the top of the target's body when it lies inside it.
    bd::Vec3 outsideBody(bd::Vec3 at) const;
};
