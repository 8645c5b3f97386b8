// The test track's centre line: a closed loop of a long straight, a right-hand half circle, the
// back straight and a second half circle, sampled every couple of metres. Driving starts at the
// origin heading +Z and goes round clockwise seen from above.
#pragma once

#include <cstddef>
#include <vector>

#include "platform/core/Math.h"

namespace scenes {

struct TestTrackPath {
    static constexpr float kStraight = 500.0f;  // metres
    static constexpr float kRadius = 70.0f;     // metres, both curves
    static constexpr float kRoadWidth = 9.0f;   // metres

    std::vector<bd::Vec3> points;      // centre line, y = 0
    std::vector<bd::Vec3> directions;  // unit, along the driving direction
    std::vector<float> curvature;      // 1/metres, positive for a right-hand curve
    float length = 0.0f;               // metres

    // The sampled loop.
    static const TestTrackPath& get();
    // Index of the centre-line sample nearest to a position (ignoring height).
    std::size_t nearest(bd::Vec3 position) const;
    // Signed distance right of the centre line at the nearest sample, metres.
    float lateralOffset(bd::Vec3 position) const;
    // The sample `metres` further along the loop from sample `index`.
    std::size_t ahead(std::size_t index, float metres) const;
    // Spacing of the samples, metres.
    float spacing() const { return length / float(points.size()); }
};

}  // namespace scenes
