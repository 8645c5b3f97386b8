// The gear letter: the direction of travel, or the chosen gear at a standstill.
#include "scenes/driving/GearLetter.h"

#include <glm/geometric.hpp>

#include "platform/core/SceneObject.h"
#include "platform/physics/RigidBody.h"

namespace scenes {

void GearLetter::update() {
    bool backwards = reverseChosen && reverseChosen->activeSelf();
    if (bus) {
        const float along = glm::dot(bus->velocity(), bus->object().transform().forward());
        if (along > kStandingSpeed) backwards = false;
        if (along < -kStandingSpeed) backwards = true;
    }
    if (forward && forward->activeSelf() == backwards) forward->setActive(!backwards);
    if (reverse && reverse->activeSelf() != backwards) reverse->setActive(backwards);
}

}  // namespace scenes
