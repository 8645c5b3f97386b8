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
    // Last step's list, in the same order but for the few bodies that came or went: what never
    // changes about a body is taken from there rather than looked up.
    previous_.swap(entries_);
    entries_.clear();
    buses_.clear();
    corners_.clear();
    flat_.clear();
    std::size_t k = 0;
    for (const bd::RigidBody* b : bodies) {
        if (!b) continue;
        TrafficNeighbour n;
        if (k + 1 < previous_.size() && previous_[k].body != b && previous_[k + 1].body == b) ++k;  // one went
        if (k < previous_.size() && previous_[k].body == b) {
            n.driver = previous_[k].driver;
            n.halfSize = previous_[k].halfSize;
            n.bus = previous_[k].bus;
            ++k;
        } else {
            const Known& known = this->known(*b);
            n.driver = known.driver;
            n.halfSize = known.halfSize;
            n.bus = known.bus;
        }
        n.body = b;
        n.position = b->transform().position();
        n.owner_ = this;
        flat_.push_back({n.position.x, n.position.z});
        entries_.push_back(n);
    }
    for (const TrafficNeighbour& n : entries_)
        if (n.bus) buses_.push_back(&n);
}

Footprint TrafficNeighbours::footprintOf(const TrafficNeighbour& n, bd::Vec3 heading) const {
    if (n.corners_ == TrafficNeighbour::Corners::Unknown) {
        n.firstCorner_ = corners_.size();
        const bool upright = Footprint::corners(*n.body, corners_);
        n.cornerCount_ = corners_.size() - n.firstCorner_;
        n.corners_ = upright ? TrafficNeighbour::Corners::Kept : TrafficNeighbour::Corners::None;
    }
    if (n.corners_ == TrafficNeighbour::Corners::None) return Footprint::of(*n.body, heading);
    return Footprint::ofCorners(corners_.data() + n.firstCorner_, n.cornerCount_, heading);
}

void TrafficNeighbours::around(bd::Vec3 at, float radius, std::vector<const TrafficNeighbour*>& out) const {
    out.clear();
    // A little over the radius: the caller's own test of the distance decides at the edge. A road
    // holds a few dozen bodies: a pass over their packed places costs less than any index would.
    const float reach = radius * 1.001f + 0.01f;
    for (std::size_t i = 0; i < flat_.size(); ++i)
        if (std::abs(flat_[i].x - at.x) <= reach && std::abs(flat_[i].y - at.z) <= reach) out.push_back(&entries_[i]);
}
