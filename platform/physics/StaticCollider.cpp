// Static collider component.
#include "platform/physics/StaticCollider.h"

#include "platform/core/Scene.h"
#include "platform/physics/BulletParts.h"
#include "platform/physics/PhysicsWorld.h"

namespace bd {

// Holds a collider's definition and state, joining the physics world in awake().
StaticCollider::StaticCollider(StaticColliderDef def) : def_(std::move(def)), state_(std::make_unique<StaticState>()) {}

StaticCollider::~StaticCollider() {
    // world_ stays null until awake(), so a collider that never joined skips removal.
    if (world_) world_->remove(*this);
}

void StaticCollider::awake() {
    world_ = &scene().service<PhysicsWorld>();
    world_->add(*this);
}

}  // namespace bd
