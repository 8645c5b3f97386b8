// The bodies on the road as the traffic drivers see them in one fixed step: where each stands, its
// size, its footprint's corners and its driver, taken once and kept in west-to-east order, so that
// a driver finds the few round it by a search instead of asking every body in the scene for its
// pose. The spawner takes it once a step (poses change only in the physics step); a driver with
// none handed to it takes its own.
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

struct TrafficNeighbour {
    const bd::RigidBody* body = nullptr;
    const TrafficDriver* driver = nullptr;  // null: not a traffic vehicle (a bus)
    bd::Vec3 position{0.0f};
    glm::vec2 halfSize{0.5f};  // half the width and length of its boxes as it is built, metres
    bool bus = false;          // the player's bus or a rival's

    // Its footprint seen along `heading`, as Footprint::of measures it.
    Footprint footprint(bd::Vec3 heading) const {
        return corners ? Footprint::ofCorners(corners, cornerCount, heading) : Footprint::of(*body, heading);
    }

    const glm::vec2* corners = nullptr;  // null: ask the body (it stands on its end)
    std::size_t cornerCount = 0;
};

class TrafficNeighbours {
public:
    // Takes every body of `bodies` as it stands now (null entries left out).
    void rebuild(const std::vector<const bd::RigidBody*>& bodies);
    // Those standing within `radius` metres of `at` along both level axes (a square round it, so a
    // caller keeps its own test of the distance), in the order of the bodies handed to rebuild.
    // `out` is cleared first.
    void around(bd::Vec3 at, float radius, std::vector<const TrafficNeighbour*>& out) const;
    const std::vector<TrafficNeighbour>& all() const { return entries_; }

private:
    struct Known {
        const TrafficDriver* driver = nullptr;
        glm::vec2 halfSize{0.5f};
        bool bus = false;
    };
    const Known& known(const bd::RigidBody& body);

    std::vector<TrafficNeighbour> entries_;
    std::vector<glm::vec2> corners_;
    std::vector<std::pair<float, std::size_t>> byX_;  // x of each entry, entry index
    mutable std::vector<std::size_t> found_;
    // What never changes about a body, looked up once.
    std::unordered_map<const bd::RigidBody*, Known> known_;
};
