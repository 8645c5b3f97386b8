// The bodies on the road as the traffic drivers see them in one fixed step: where each stands, its
// size and its driver, taken once with their level places packed together, so that a driver finds
// the few round it by one pass over those instead of asking every body in the scene for its pose;
// a body's footprint corners are turned once, the first time a driver asks. The spawner takes it
// once a step (poses change only in the physics step); a driver with none handed to it takes its
// own.
#pragma once

#include <cstddef>
#include <unordered_map>
#include <utility>
#include <vector>

#include "driving/Footprint.h"
#include "platform/core/Math.h"

namespace bd {
class RigidBody;
}
class TrafficDriver;
class TrafficNeighbours;

struct TrafficNeighbour {
    const bd::RigidBody* body = nullptr;
    const TrafficDriver* driver = nullptr;  // null: not a traffic vehicle (a bus)
    bd::Vec3 position{0.0f};
    glm::vec2 halfSize{0.5f};  // half the width and length of its boxes as it is built, metres
    bool bus = false;          // the player's bus or a rival's

    // Its footprint seen along `heading`, as Footprint::of measures it.
    Footprint footprint(bd::Vec3 heading) const;

private:
    friend class TrafficNeighbours;
    const TrafficNeighbours* owner_ = nullptr;
    // Where its corners are in the owner's list: not turned yet, turned, or none (on its end).
    enum class Corners { Unknown, Kept, None };
    mutable Corners corners_ = Corners::Unknown;
    mutable std::size_t firstCorner_ = 0, cornerCount_ = 0;
};

class TrafficNeighbours {
public:
    TrafficNeighbours() = default;
    // Entries point back at their list: a copy would point at the wrong one.
    TrafficNeighbours(const TrafficNeighbours&) = delete;
    TrafficNeighbours& operator=(const TrafficNeighbours&) = delete;

    // Takes every body of `bodies` as it stands now (null entries left out).
    void rebuild(const std::vector<const bd::RigidBody*>& bodies);
    // Those standing within `radius` metres of `at` along both level axes (a square round it, so a
    // caller keeps its own test of the distance), in the order of the bodies handed to rebuild.
    // `out` is cleared first.
    void around(bd::Vec3 at, float radius, std::vector<const TrafficNeighbour*>& out) const;
    const std::vector<TrafficNeighbour>& all() const { return entries_; }
    // Of all(), the buses.
    const std::vector<const TrafficNeighbour*>& buses() const { return buses_; }

private:
    friend struct TrafficNeighbour;
    struct Known {
        const TrafficDriver* driver = nullptr;
        glm::vec2 halfSize{0.5f};
        bool bus = false;
    };
    const Known& known(const bd::RigidBody& body);
    Footprint footprintOf(const TrafficNeighbour& n, bd::Vec3 heading) const;

    std::vector<TrafficNeighbour> entries_, previous_;
    std::vector<const TrafficNeighbour*> buses_;
    mutable std::vector<glm::vec2> corners_;
    std::vector<glm::vec2> flat_;  // each entry's level place (x, z)
    // What never changes about a body, looked up once.
    std::unordered_map<const bd::RigidBody*, Known> known_;
};

inline Footprint TrafficNeighbour::footprint(bd::Vec3 heading) const { return owner_->footprintOf(*this, heading); }
