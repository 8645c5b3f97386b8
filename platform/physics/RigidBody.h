// A moving rigid body on its scene object: velocity, continuous force, centre of mass, placement.
// The body writes its pose back to the object after every physics step; moving the object's
// transform in between (a reset) moves the body there, velocity kept.
#pragma once

#include <memory>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Transform.h"

namespace bd {

struct BodyState;
class PhysicsWorld;

// One collision box of a body, in the object's local space.
struct BoxPart {
    Vec3 center{0.0f};       // metres
    Vec3 halfExtents{0.5f};  // metres
};

struct RigidBodyDef {
    float mass = 1.0f;                      // kilograms, above 0
    std::vector<BoxPart> boxes{BoxPart{}};  // collision boxes, object's local space
    Vec3 centerOfMass{0.0f};                // object's local space, metres
    float friction = 0.5f;                  // Coulomb coefficient against other colliders
    float restitution = 0.0f;               // bounciness, 0..1
    float linearDamping = 0.0f;             // fraction of linear velocity lost per second, 0..1
    float angularDamping = 0.05f;           // fraction of angular velocity lost per second, 0..1
    float airDragArea = 0.0f;               // drag coefficient times frontal area, m²
    float airDensity = 1.225f;              // kg/m³
    bool neverSleep = true;                 // keep simulating while at rest
    bool meetsStatic = true;                // false: meets moving bodies and triggers only (a body
                                            // that holds its own height over the ground)
    bool shyOfTriggers = false;             // true: meets only the triggers that take such bodies
                                            // (TriggerVolumeDef::meetsShyBodies), so that a crowd of
                                            // bodies costs the other triggers nothing
};

class RigidBody : public Component {
public:
    explicit RigidBody(RigidBodyDef def = {});
    ~RigidBody() override;

    // Joins the scene's physics world at the object's current pose.
    void awake() override;

    // Linear velocity of the centre of mass, m/s, world axes.
    Vec3 velocity() const;
    // Sets the linear velocity, m/s.
    void setVelocity(Vec3 metresPerSecond);
    // Angular velocity, radians per second, world axes.
    Vec3 angularVelocity() const;
    // Sets the angular velocity, radians per second.
    void setAngularVelocity(Vec3 radiansPerSecond);
    // Adds a force for the coming physics step only, newtons, world axes, through the centre of mass.
    void addForce(Vec3 newtons);
    // Force gathered for the coming step, newtons.
    Vec3 pendingForce() const { return force_; }
    // Centre of mass in the object's local space, metres.
    Vec3 centerOfMass() const { return def_.centerOfMass; }
    // Moves the centre of mass (object's local space, metres); the object stays where it is.
    void setCenterOfMass(Vec3 local);
    // Mass, kilograms.
    float mass() const { return def_.mass; }
    // Places object and body at once; velocity kept.
    void setPlacement(const Placement& placement);
    const RigidBodyDef& definition() const { return def_; }
    // Carried: out of the simulation from the next physics step (no gravity, no contacts, rays or
    // triggers) and moved at each step by its own velocity and turn alone, at the cost of a few
    // sums: for a body far from anything that could touch it. Taken back in, it goes on from where
    // it was carried to, with the velocity it has.
    void setCarried(bool carried) { carried_ = carried; }
    bool carried() const { return carried_; }

    // Physics platform side.
    BodyState* state() const { return state_.get(); }
    void clearForce() { force_ = Vec3(0.0f); }

private:
    RigidBodyDef def_;
    std::unique_ptr<BodyState> state_;
    PhysicsWorld* world_ = nullptr;
    Vec3 force_{0.0f};
    Vec3 velocity_{0.0f};         // until the body exists
    Vec3 angularVelocity_{0.0f};  // until the body exists
    bool carried_ = false;
};

}  // namespace bd
