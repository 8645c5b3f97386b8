// Traffic neighbours: one snapshot of the road's bodies a step, searched by position.
#include "driving/TrafficNeighbours.h"

#include <algorithm>
#include <cmath>

#include "driving/TrafficDriver.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"
#include "platform/physics/RigidBody.h"

const TrafficNeighbours::Known& TrafficNeighbours::known(const bd::RigidBody& body) {
    auto [it, added] = known_.try_emplace(&body);
    if (!added) return it->second;
    Known& k = it->second;
    k.driver = body.object().getComponent<TrafficDriver>();
    for (const bd::BoxPart& box : body.definition().boxes) {
        k.halfSize.x = std::max(k.halfSize.x, std::abs(box.center.x) + box.halfExtents.x);
        k.halfSize.y = std::max(k.halfSize.y, std::abs(box.center.z) + box.halfExtents.z);
    }
    k.bus = body.object().tag == "busrodh" || body.object().tag == "cardetl";
    return k;
}

void TrafficNeighbours::rebuild(const std::vector<const bd::RigidBody*>& bodies) {
    entries_.clear();
    corners_.clear();
    byX_.clear();
    std::vector<std::pair<std::size_t, std::size_t>> cornerRanges;  // first, count; count 0: none
    for (const bd::RigidBody* b : bodies) {
        if (!b) continue;
        const Known& k = known(*b);
        TrafficNeighbour n;
        n.body = b;
        n.driver = k.driver;
        n.position = b->transform().position();
        n.halfSize = k.halfSize;
        n.bus = k.bus;
        const std::size_t first = corners_.size();
        const bool upright = Footprint::corners(*b, corners_);
        cornerRanges.push_back({first, upright ? corners_.size() - first : 0});
        byX_.push_back({n.position.x, entries_.size()});
        entries_.push_back(n);
    }
    // The corners are pointed at once all are in (the list may have moved while it grew).
    for (std::size_t i = 0; i < entries_.size(); ++i) {
        const auto [first, count] = cornerRanges[i];
        entries_[i].corners = count ? corners_.data() + first : nullptr;
        entries_[i].cornerCount = count;
    }
    std::sort(byX_.begin(), byX_.end());
}

void TrafficNeighbours::around(bd::Vec3 at, float radius, std::vector<const TrafficNeighbour*>& out) const {
    out.clear();
    // A little over the radius: the caller's own test of the distance decides at the edge.
    const float reach = radius * 1.001f + 0.01f;
    found_.clear();
    auto it = std::lower_bound(byX_.begin(), byX_.end(), std::pair<float, std::size_t>{at.x - reach, 0});
    for (; it != byX_.end() && it->first <= at.x + reach; ++it) {
        const TrafficNeighbour& n = entries_[it->second];
        if (std::abs(n.position.z - at.z) <= reach) found_.push_back(it->second);
    }
    std::sort(found_.begin(), found_.end());
    for (std::size_t i : found_) out.push_back(&entries_[i]);
}
