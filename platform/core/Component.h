// Base of everything that runs on a scene object: lifecycle hooks, trigger reports, timed routines.
#pragma once

#include "platform/core/Routine.h"

namespace bd {

class Engine;
class Log;
class PrefStore;
class Scene;
class SceneObject;
class Time;
class Transform;

class Component {
public:
    Component() = default;
    Component(const Component&) = delete;
    Component& operator=(const Component&) = delete;
    virtual ~Component();

    // Wake: once, when the component comes to life (at scene activation, or at once when added to a
    // running scene), before any start of the scene.
    virtual void awake() {}
    // Start: once, before the component's first per-frame routine.
    virtual void start() {}
    // Per-frame routine.
    virtual void update() {}
    // Physics-step routine, at every fixed step of 0.02 s game time.
    virtual void fixedUpdate() {}
    // Another collider began to overlap a trigger volume that this object or the other one carries.
    virtual void onTriggerEnter(SceneObject& /*other*/) {}
    // The overlap persists; reported at every physics step.
    virtual void onTriggerStay(SceneObject& /*other*/) {}
    // A moving body on this object began to touch another collider (a body, the ground, a wall);
    // reported once per new contact, after the physics step.
    virtual void onCollisionEnter(SceneObject& /*other*/) {}

    SceneObject& object() const { return *object_; }
    Transform& transform() const;
    Scene& scene() const;
    Engine& engine() const;
    const Time& time() const;
    Time& mutableTime() const;
    PrefStore& prefs() const;
    Log& log() const;

    // Starts a timed routine owned by this component; it runs at once up to its first wait and is
    // destroyed with the component.
    void startRoutine(Routine routine);

    // A disabled component runs no per-frame or physics routines.
    bool enabled = true;
    // Enabled and on an object that is shown in the hierarchy.
    bool isActiveAndEnabled() const;

    bool hasStarted() const { return started_; }

    // Whether the component's class has its own per-frame or physics-step routine; set when it is
    // added, so the scene only walks the components that have one.
    bool runsUpdate() const { return runsUpdate_; }
    bool runsFixedUpdate() const { return runsFixedUpdate_; }

private:
    friend class SceneObject;
    friend class Scene;
    SceneObject* object_ = nullptr;
    bool awoken_ = false;
    bool started_ = false;
    bool runsUpdate_ = true;
    bool runsFixedUpdate_ = true;
    // Order of joining the scene.
    unsigned serial_ = 0;
};

}  // namespace bd
