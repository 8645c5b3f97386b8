// Chase camera: at every physics step moves behind (or in front of) its target and turns toward it.
#pragma once

#include "platform/core/Component.h"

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

    // Physics step: follow, then turn.
    void fixedUpdate() override;
};
