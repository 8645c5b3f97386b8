// Wheel collider component: the wheel's slot in its body's raycast vehicle.
#include "platform/physics/WheelCollider.h"

#include "platform/core/Scene.h"
#include "platform/physics/BulletParts.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/RigidBody.h"

namespace bd {

// Ties a wheel component to a slot in its body's Bullet raycast vehicle. awake() registers it with
// the physics world and the destructor takes it out again. The contact and pose queries go through
// infoOf(), which gives null until the state has a body, a vehicle and an index.
WheelCollider::WheelCollider(WheelColliderDef def) : def_(def), state_(std::make_unique<WheelState>()) {}

WheelCollider::~WheelCollider() {
    if (world_) world_->remove(*this);
}

void WheelCollider::awake() {
    world_ = &scene().service<PhysicsWorld>();
    world_->add(*this);
}

namespace {
const btWheelInfo* infoOf(const WheelState& s) {
    if (!s.body || !s.body->vehicle || s.index < 0) return nullptr;
    return &s.body->vehicle->getWheelInfo(s.index);
}
}  // namespace

Placement WheelCollider::worldPose() const {
    if (const btWheelInfo* info = infoOf(*state_)) {
        poseWheel(*state_);
        return {toVec(info->m_worldTransform.getOrigin()),
                glm::normalize(toQuat(info->m_worldTransform.getRotation()))};
    }
    // Not on a vehicle yet: the unloaded wheel below its suspension top.
    const Quat rot = transform().rotation();
    // With a rest length of 0.5 the centre sits 0.5 m down the object's own up axis. Only steer
    // turns the wheel here, not spin.
    return {transform().position() - transform().up() * def_.suspensionRestLength,
            glm::normalize(rot * angleAxis(steerAngle, kUp))};
}

bool WheelCollider::isGrounded() const {
    const btWheelInfo* info = infoOf(*state_);
    return info && info->m_raycastInfo.m_isInContact;
}

float WheelCollider::suspensionForce() const {
    const btWheelInfo* info = infoOf(*state_);
    return info && info->m_raycastInfo.m_isInContact ? float(info->m_wheelsSuspensionForce) : 0.0f;
}

RigidBody* WheelCollider::attachedRigidbody() const {
    // Once a body is recorded it answers; before that the search starts at the wheel's own object,
    // so the nearest body upward wins.
    if (state_->body) return state_->body->owner;
    for (SceneObject* o = &object(); o; o = o->parent())
        if (auto* rb = o->getComponent<RigidBody>()) return rb;
    return nullptr;
}

}  // namespace bd
