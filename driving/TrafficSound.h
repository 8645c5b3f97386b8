// The sound of one traffic vehicle: its engine, looping while the camera is near enough to hear
// it, louder the nearer, its revs rising with its speed; and its horn, sounded again and again
// once it has waited a long while behind the player's bus.
#pragma once

#include "platform/core/Component.h"

namespace bd {
class AudioSource;
class Transform;
}  // namespace bd
class TrafficDriver;

class TrafficSound : public bd::Component {
public:
    TrafficDriver* driver = nullptr;
    bd::AudioSource* engine = nullptr;
    bd::AudioSource* horn = nullptr;
    // Where it is heard from: the camera the spawner last found active (null: the scene's active
    // camera, looked up at each frame).
    const bd::Transform* listener = nullptr;
    // Loudness of the engine at `nearDistance` metres and closer, 0..1.
    float loudness = 0.6f;
    float nearDistance = 8.0f;
    // Beyond this distance the engine is not heard (and plays no voice), metres.
    float hearingDistance = 160.0f;
    // Seconds behind the bus before the first horn, and between horns.
    float hornAfter = 10.0f;
    float hornEvery = 6.0f;

    // The engine's volume heard `distance` metres away.
    static float volumeAt(float distance, float loudness, float nearDistance, float hearingDistance);

    // Per frame: engine volume and revs by the listener's distance, the horn when kept waiting.
    void update() override;
    // Stops every sound (the vehicle left the road).
    void silence();

private:
    float sinceHorn_ = 1e9f;
};
