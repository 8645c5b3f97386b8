// The scene's physics world (a scene service): one Bullet step per fixed step, no substeps, so the
// same inputs give the same trajectory. Around the step it applies the wheels' controls, air drag
// and rolling resistance, writes poses back to the objects and reports trigger overlaps and new
// contacts of moving bodies. A body on a hidden object stands still and meets nothing.
#pragma once

#include <cstdint>
#include <memory>

#include "platform/core/Math.h"
#include "platform/core/Services.h"

namespace bd {

class RigidBody;
class Scene;
class SceneObject;
class StaticCollider;
class TriggerVolume;
class WheelCollider;
struct BodyState;

struct RaycastHit {
    Vec3 point{0.0f};       // world, metres
    Vec3 normal{0.0f};      // unit
    float distance = 0.0f;  // metres from the ray's start
    SceneObject* object = nullptr;
};

class PhysicsWorld : public SceneService {
public:
    explicit PhysicsWorld(Scene& scene);
    ~PhysicsWorld() override;

    // Gravity, m/s² (default 9.81 down).
    void setGravity(Vec3 metresPerSecondSquared);
    Vec3 gravity() const;
    // Closest hit of static or moving colliders (never triggers) on the segment from..to.
    bool raycast(Vec3 from, Vec3 to, RaycastHit& hit) const;
    // First static collider a ball of `radius` metres meets moving from..to (moving bodies and
    // triggers are passed through); `hit.distance` is how far the ball's centre got.
    bool sphereCast(Vec3 from, Vec3 to, float radius, RaycastHit& hit) const;

    // Frame step 2: one world step of `dt` seconds, then trigger reports.
    void physicsStep(double dt) override;
    // Takes every body out of Bullet before the scene's objects go.
    void shutdown() override;

    // Component side: joining and leaving the world.
    void add(RigidBody& body);
    void remove(RigidBody& body);
    void add(WheelCollider& wheel);
    void remove(WheelCollider& wheel);
    void add(StaticCollider& collider);
    void remove(StaticCollider& collider);
    void add(TriggerVolume& trigger);
    void remove(TriggerVolume& trigger);
    // Applies a body's new centre of mass to its shape, inertia and wheels.
    void centerOfMassChanged(RigidBody& body);

    struct Impl;

private:
    void attachWheel(WheelCollider& wheel, RigidBody& body);
    void rebuildVehicle(RigidBody& body);
    void parkHiddenBodies();
    void syncMovedBodies();
    void applyWheelControls(float dt);
    static void dampParked(BodyState& body, float dt);
    void carryBodies(float dt);
    void writeBackPoses();
    void reportTriggers();
    void reportCollisions();

    Scene& scene_;
    std::unique_ptr<Impl> impl_;
    bool closed_ = false;
};

}  // namespace bd
