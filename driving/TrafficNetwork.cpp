// Traffic lanes: which are open, where they lead.
#include "driving/TrafficNetwork.h"

#include "platform/core/SceneObject.h"

// Tells which lanes can be driven now and stores their lengths. Since open() checks the index
// itself, openNext() can hand it linked lane numbers unchecked; lengths hold only until the points
// change, when measure() must run again.
bool TrafficNetwork::open(int i) const {
    if (i < 0 || std::size_t(i) >= lanes.size()) return false;
    const TrafficLane& lane = lanes[std::size_t(i)];
    return lane.points.size() >= 2 && (!lane.road || lane.road->activeInHierarchy());
}

std::vector<int> TrafficNetwork::openNext(int i) const {
    std::vector<int> out;
    if (i < 0 || std::size_t(i) >= lanes.size()) return out;
    for (int n : lanes[std::size_t(i)].next)
        if (open(n)) out.push_back(n);
    return out;
}

void TrafficNetwork::measure() {
    for (TrafficLane& lane : lanes) {
        lane.length = 0.0f;
        for (std::size_t k = 1; k < lane.points.size(); ++k) {
            const bd::Vec3 d = lane.points[k] - lane.points[k - 1];
            // Height is left out, as in the distances TrafficPath keeps.
            lane.length += glm::length(glm::vec2(d.x, d.z));
        }
    }
}
