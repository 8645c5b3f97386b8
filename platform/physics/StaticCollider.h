// A collider that never moves (road ribbons, ground, kerbs): a shared shape at its object's pose
// taken when it joins the world. The object's scale is not applied.
#pragma once

#include <memory>

#include "platform/core/Component.h"
#include "platform/physics/CollisionShape.h"

namespace bd {

class PhysicsWorld;
struct StaticState;

struct StaticColliderDef {
    CollisionShapePtr shape;   // from makeMeshShape or makeBoxShape
    float friction = 0.9f;     // Coulomb coefficient
    float restitution = 0.0f;  // bounciness, 0..1
};

class StaticCollider : public Component {
public:
    explicit StaticCollider(StaticColliderDef def);
    ~StaticCollider() override;

    // Joins the scene's physics world at the object's current pose.
    void awake() override;
    const StaticColliderDef& definition() const { return def_; }

    // Physics platform side.
    StaticState* state() const { return state_.get(); }

private:
    StaticColliderDef def_;
    std::unique_ptr<StaticState> state_;
    PhysicsWorld* world_ = nullptr;
};

}  // namespace bd
