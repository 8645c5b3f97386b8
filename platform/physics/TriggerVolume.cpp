// Trigger volume component.
#include "platform/physics/TriggerVolume.h"

#include <algorithm>

#include "platform/core/Scene.h"
#include "platform/physics/BulletParts.h"
#include "platform/physics/PhysicsWorld.h"

namespace bd {

// Joins the scene's physics world in awake() and leaves it on destruction, if it ever joined. In
// between, contains() searches the state's list of overlapping collision objects, matching each
// one's user pointer against the object asked about.
TriggerVolume::TriggerVolume(TriggerVolumeDef def) : def_(def), state_(std::make_unique<TriggerState>()) {}

TriggerVolume::~TriggerVolume() {
    if (world_) world_->remove(*this);
}

void TriggerVolume::awake() {
    world_ = &scene().service<PhysicsWorld>();
    world_->add(*this);
}

bool TriggerVolume::contains(const SceneObject& other) const {
    return std::any_of(state_->inside.begin(), state_->inside.end(),
                       [&](const btCollisionObject* o) { return o->getUserPointer() == &other; });
}

}  // namespace bd
