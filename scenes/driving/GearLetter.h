// The gear letter by the gear control follows the direction the bus travels: R while it rolls
// backwards (the brake pedal reverses a stopped bus), D while it rolls forwards, and the gear the
// player chose while it stands.
#pragma once

#include "platform/core/Component.h"

namespace bd {
class RigidBody;
class SceneObject;
}  // namespace bd

namespace scenes {

class GearLetter : public bd::Component {
public:
    // Slower than this along the bus, m/s, the bus counts as standing.
    static constexpr float kStandingSpeed = 0.3f;

    bd::RigidBody* bus = nullptr;
    bd::SceneObject* forward = nullptr;  // the "D" letter
    bd::SceneObject* reverse = nullptr;  // the "R" letter
    // Shown while the player has chosen the reverse gear (the gear control's "TO D" face).
    const bd::SceneObject* reverseChosen = nullptr;

    void update() override;
};

}  // namespace scenes
