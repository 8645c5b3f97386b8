// Keeps the log of one drive on the player's bus: distance driven, fixed steps, collisions with
// anything but the road, and the trip hash over the bus's pose at every fixed step, so the same
// route driven with the same inputs can be shown to give the same trip.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace bd {
class SceneObject;
}

class TripRecorder : public bd::Component {
public:
    // Objects whose colliders (and their children's) are the road: touching them is no collision.
    std::vector<const bd::SceneObject*> road;
    // Names of objects that are solids even where they stand under the road (the colliders of a
    // road group's roadside props): touching them is a collision.
    std::vector<std::string> solids;

    // Physics step: distance and hash.
    void fixedUpdate() override;
    // A new contact of the bus's body: a collision unless it is the road.
    void onCollisionEnter(bd::SceneObject& other) override;

    // Metres driven, along the ground.
    double distance() const { return distance_; }
    // Fixed steps recorded.
    std::uint64_t steps() const { return steps_; }
    // Collisions with anything but the road, and the name of the first thing hit.
    int collisions() const { return collisions_; }
    const std::string& firstHit() const { return firstHit_; }
    // FNV-1a hash of the bus's position and rotation at every fixed step.
    std::uint64_t hash() const { return hash_; }

private:
    void mix(float value);

    double distance_ = 0.0;
    std::uint64_t steps_ = 0;
    int collisions_ = 0;
    std::string firstHit_;
    std::uint64_t hash_ = 1469598103934665603ull;
    bd::Vec3 last_{0.0f};
    bool hasLast_ = false;
};
