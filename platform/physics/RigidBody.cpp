// Rigid body component: cached values until it joins the world, Bullet's body afterwards.
#include "platform/physics/RigidBody.h"

#include "platform/core/Scene.h"
#include "platform/physics/BulletParts.h"
#include "platform/physics/PhysicsWorld.h"

namespace bd {

// Keeps velocities in plain fields until state_->body exists, then reads them from Bullet while
// setters write both and wake the body. awake() joins the world and the destructor leaves it, with
// state_ still alive for that call. Forces just add up here until clearForce() zeroes them.
RigidBody::RigidBody(RigidBodyDef def) : def_(std::move(def)), state_(std::make_unique<BodyState>()) {
    state_->owner = this;
}

RigidBody::~RigidBody() {
    if (world_) world_->remove(*this);
}

void RigidBody::awake() {
    world_ = &scene().service<PhysicsWorld>();
    world_->add(*this);
}

Vec3 RigidBody::velocity() const { return state_->body ? toVec(state_->body->getLinearVelocity()) : velocity_; }

void RigidBody::setVelocity(Vec3 v) {
    velocity_ = v;
    if (state_->body) {
        state_->body->setLinearVelocity(toBt(v));
        state_->body->activate(true);
    }
}

Vec3 RigidBody::angularVelocity() const {
    return state_->body ? toVec(state_->body->getAngularVelocity()) : angularVelocity_;
}

void RigidBody::setAngularVelocity(Vec3 w) {
    angularVelocity_ = w;
    if (state_->body) {
        state_->body->setAngularVelocity(toBt(w));
        state_->body->activate(true);
    }
}

void RigidBody::addForce(Vec3 newtons) { force_ += newtons; }

void RigidBody::setCenterOfMass(Vec3 local) {
    def_.centerOfMass = local;
    if (world_) world_->centerOfMassChanged(*this);
}

void RigidBody::setPlacement(const Placement& placement) {
    transform().setRotation(placement.rotation);
    transform().setPosition(placement.position);
    if (!state_->body) return;
    poseWheels(*state_);  // where the last step left them
    const Placement now = transform().placement();
    // Bullet's body origin is the centre of mass, not the object's origin, so the offset is turned
    // into world axes and added. An unrotated object at (10, 0, 0) with centre (0, 0.5, 0) puts
    // the body at (10, 0.5, 0).
    btTransform t(toBt(now.rotation), toBt(now.position + now.rotation * def_.centerOfMass));
    state_->body->setWorldTransform(t);
    // Set as well, or Bullet's interpolated pose would still be the old one.
    state_->body->setInterpolationWorldTransform(t);
    state_->body->activate(true);
    state_->written = now;
}

}  // namespace bd
