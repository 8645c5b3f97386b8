// Traffic sound: engine by distance and speed, horn behind a bus that blocks the road.
#include "driving/TrafficSound.h"

#include <algorithm>

#include "driving/TrafficDriver.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/render/Camera.h"

// Each frame turns the listener's distance into engine volume and the vehicle's speed into pitch.
// Engine and horn both take their volume from volumeAt(). TrafficSpawner calls silence() on
// vehicles that are off the road.
float TrafficSound::volumeAt(float distance, float loudness, float nearDistance, float hearingDistance) {
    if (distance >= hearingDistance) return 0.0f;
    // Falls with distance as sound does, faded out toward the edge of hearing.
    const float fall = nearDistance / std::max(distance, nearDistance);
    // Full until the last quarter of the range, then straight down to zero: with 160 m, 1 at 120 m
    // and 0.5 at 140 m.
    const float edge = std::clamp((hearingDistance - distance) / (0.25f * hearingDistance), 0.0f, 1.0f);
    return loudness * fall * edge;
}

void TrafficSound::update() {
    if (!driver || !engine) return;
    const bd::Camera* camera = listener ? nullptr : bd::activeCamera(scene());
    const bd::Transform* ear = listener ? listener : camera ? &camera->transform() : nullptr;
    // With neither listener nor camera the distance is 0, so the engine plays at full loudness.
    const float distance = ear ? glm::length(ear->position() - transform().position()) : 0.0f;
    const float volume = volumeAt(distance, loudness, nearDistance, hearingDistance);
    if (volume <= 0.001f) {
        if (engine->isPlaying()) engine->stop();
    } else {
        engine->volume = volume;
        engine->pitch = 0.75f + 0.55f * std::clamp(driver->speed() / driver->kind->topSpeed, 0.0f, 1.2f);
        if (!engine->isPlaying()) {
            engine->loop = true;
            engine->play();
        }
    }
    // Starts from 1e9, so the first horn waits on hornAfter alone.
    sinceHorn_ += time().deltaTime();
    if (horn && driver->waitedBehindBus() >= hornAfter && sinceHorn_ >= hornEvery) {
        // Carries twice as far as the engine; close by, a loudness of 0.6 doubles to 1.2 and is
        // capped at 1.
        horn->volume = std::min(1.0f, 2.0f * volumeAt(distance, loudness, nearDistance, hearingDistance * 2.0f));
        horn->play();
        sinceHorn_ = 0.0f;
    }
}

void TrafficSound::silence() {
    if (engine && engine->isPlaying()) engine->stop();
    if (horn && horn->isPlaying()) horn->stop();
}
