// A box-shaped trigger volume: after each physics step the world reports a moving body that began
// to overlap it (enter) and every overlap that persists (stay) to the components of both objects.
// Overlap means real penetration of the shapes. The volume follows its object's pose and reports
// nothing while its object is hidden.
#pragma once

#include <memory>

#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace bd {

class PhysicsWorld;
class SceneObject;
struct TriggerState;

struct TriggerVolumeDef {
    Vec3 center{0.0f};       // object's local space, metres
    Vec3 halfExtents{0.5f};  // metres
    bool meetsShyBodies = false;  // also meets bodies shy of triggers (RigidBodyDef::shyOfTriggers)
};

class TriggerVolume : public Component {
public:
    explicit TriggerVolume(TriggerVolumeDef def = {});
    ~TriggerVolume() override;

    // Joins the scene's physics world.
    void awake() override;
    // True when `other` overlapped the volume after the last step.
    bool contains(const SceneObject& other) const;
    const TriggerVolumeDef& definition() const { return def_; }

    // Physics platform side.
    TriggerState* state() const { return state_.get(); }

private:
    TriggerVolumeDef def_;
    std::unique_ptr<TriggerState> state_;
    PhysicsWorld* world_ = nullptr;
};

}  // namespace bd
