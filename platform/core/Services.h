// Extension points for the engine's subsystems (physics, ui, input, audio, rendering, loading).
//
// A SceneService lives and dies with one scene (the physics world, the ui event system); an
// EngineService lives for the whole run (the window, the audio device, the scene loader). The frame
// calls their hooks at fixed points, so the core needs to know none of them.
#pragma once

namespace bd {

class Engine;

class SceneService {
public:
    virtual ~SceneService() = default;
    // Frame step 1, after input was polled: deliver pointer events and the like.
    virtual void beginFrame() {}
    // Frame step 2, once per fixed step after the components' physics routines: step the world.
    virtual void physicsStep(double /*dt*/) {}
    // Before the scene is destroyed, while every object still exists.
    virtual void shutdown() {}
};

class EngineService {
public:
    virtual ~EngineService() = default;
    // Frame step 1: poll window and input events.
    virtual void pollEvents(Engine&) {}
    // Frame step 5: poll background work (scene loads, clip loads).
    virtual void pollBackground(Engine&) {}
    // Frame step 6: draw (windowed runs only).
    virtual void render(Engine&) {}
};

}  // namespace bd
