// A wheel on raycast suspension, carried by the nearest rigid body up its object's hierarchy.
// The wheel object's position is the top of the suspension; the wheel centre hangs below it by up
// to the rest length. Torques act through the radius; a wheel keeps the torque last written to it.
#pragma once

#include <memory>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Transform.h"

namespace bd {

class PhysicsWorld;
class RigidBody;
struct WheelState;

struct WheelColliderDef {
    float radius = 0.5f;                // metres
    float suspensionRestLength = 0.5f;  // metres, suspension top to wheel centre when unloaded
    float suspensionStiffness = 25.0f;  // spring rate per kilogram of the carrying body, N/m per kg
    float dampingCompression = 2.5f;    // damper rate while compressing, N·s/m per kg of the body
    float dampingRelaxation = 3.5f;     // damper rate while extending, N·s/m per kg of the body
    float maxSuspensionTravel = 0.3f;   // metres of compression below the rest length
    float maxSuspensionForce = 1.0e6f;  // newtons; a heavy vehicle needs far more than Bullet's 6000
    float frictionSlip = 1.2f;          // tyre grip, friction coefficient
    float rollInfluence = 0.1f;         // 0..1, how much side forces roll the body
    float rollingResistance = 0.01f;    // resisting force as a fraction of the wheel's load
};

class WheelCollider : public Component {
public:
    explicit WheelCollider(WheelColliderDef def = {});
    ~WheelCollider() override;

    // Joins the carrying body's vehicle (now, or as soon as the body is in the world).
    void awake() override;

    // Motor torque, N·m; positive drives forward.
    float motorTorque = 0.0f;
    // Brake torque, N·m, 0 or more.
    float brakeTorque = 0.0f;
    // Steer angle about the body's up axis, degrees; positive turns right.
    float steerAngle = 0.0f;

    // World pose of the wheel: its centre and its rotation (steer and spin).
    Placement worldPose() const;
    // True when the wheel touched the ground in the last step.
    bool isGrounded() const;
    // Load on the wheel in the last step, newtons.
    float suspensionForce() const;
    // The rigid body that carries the wheel, or null.
    RigidBody* attachedRigidbody() const;
    float radius() const { return def_.radius; }
    const WheelColliderDef& definition() const { return def_; }

    // Physics platform side.
    WheelState* state() const { return state_.get(); }

private:
    WheelColliderDef def_;
    std::unique_ptr<WheelState> state_;
    PhysicsWorld* world_ = nullptr;
};

}  // namespace bd
