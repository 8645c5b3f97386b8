// The lanes traffic drives on: one per road and direction (left-hand traffic, so each lies left of
// the road's middle for its direction), the lanes each one leads on to at its far end, whether a
// vehicle there must give way, and which road object must be shown for the lane to be open.
#pragma once

#include <vector>

#include "platform/core/Math.h"

namespace bd {
class SceneObject;
}

struct TrafficLane {
    // Points in driving order, metres, on the lane's middle.
    std::vector<bd::Vec3> points;
    // Metres from the first point to the last.
    float length = 0.0f;
    // The road's object: the lane is open while it is shown (null: always open).
    const bd::SceneObject* road = nullptr;
    // Lanes that carry on from this one's far end (another road, or the same road turned back never).
    std::vector<int> next;
    // The far end is a junction where vehicles on this lane give way to what is in it.
    bool giveWay = false;
    // Middle of the place at the far end, metres, and how far from it the junction reaches.
    bd::Vec3 endPlace{0.0f};
    float junctionRadius = 18.0f;
};

class TrafficNetwork {
public:
    std::vector<TrafficLane> lanes;
    // Width of one lane, metres.
    float laneWidth = 3.5f;

    // True when lane `i` exists and its road is shown.
    bool open(int i) const;
    // The open lanes that carry on from lane `i`.
    std::vector<int> openNext(int i) const;
    // Measures every lane's length.
    void measure();
};
