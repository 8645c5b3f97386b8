// Sampling the test track's loop.
#include "scenes/testtrack/TestTrackPath.h"

#include <cmath>

namespace scenes {

namespace {

// Samples the loop of two straights and two half circles at even steps of arc length into parallel
// arrays of points, directions and curvature. get() builds it once on first use, and the lookups
// work on sample indices that wrap from the last to the first.
TestTrackPath build() {
    TestTrackPath p;
    const float L = TestTrackPath::kStraight, R = TestTrackPath::kRadius;
    const float pi = 3.14159265358979f;
    const float arc = pi * R;
    p.length = 2.0f * L + 2.0f * arc;
    // A whole number of steps lets the loop close evenly, so the spacing is only near 2 m: a 1001
    // m loop gets 501 samples, 1.998 m apart.
    const int n = int(std::round(p.length / 2.0f));
    for (int i = 0; i < n; ++i) {
        // The conditions below subtract each section already passed, so their order matters and s
        // ends as the distance within its own section.
        float s = p.length * float(i) / float(n);
        bd::Vec3 pos, dir;
        float k = 0.0f;
        if (s < L) {  // first straight, heading +Z along x = 0
            pos = {0, 0, s};
            dir = {0, 0, 1};
        } else if ((s -= L) < arc) {  // right turn around (R, L)
            const float a = s / R;
            pos = {R - R * std::cos(a), 0, L + R * std::sin(a)};
            dir = {std::sin(a), 0, std::cos(a)};
            k = 1.0f / R;
        } else if ((s -= arc) < L) {  // back straight, heading -Z along x = 2R
            pos = {2 * R, 0, L - s};
            dir = {0, 0, -1};
        } else {  // right turn around (R, 0)
            s -= L;
            const float a = s / R;
            pos = {R + R * std::cos(a), 0, -R * std::sin(a)};
            dir = {-std::sin(a), 0, -std::cos(a)};
            k = 1.0f / R;
        }
        p.points.push_back(pos);
        p.directions.push_back(dir);
        p.curvature.push_back(k);
    }
    return p;
}

}  // namespace

const TestTrackPath& TestTrackPath::get() {
    static const TestTrackPath path = build();
    return path;
}

std::size_t TestTrackPath::nearest(bd::Vec3 position) const {
    std::size_t best = 0;
    float bestD = 1e30f;
    for (std::size_t i = 0; i < points.size(); ++i) {
        const float dx = points[i].x - position.x, dz = points[i].z - position.z;
        // Height is ignored and squared distances are enough for comparing; on a tie the earlier
        // sample wins.
        const float d = dx * dx + dz * dz;
        if (d < bestD) {
            bestD = d;
            best = i;
        }
    }
    return best;
}

float TestTrackPath::lateralOffset(bd::Vec3 position) const {
    const std::size_t i = nearest(position);
    const bd::Vec3 d = directions[i];
    // Heading +Z gives +X, so offsets are positive to the right of travel.
    const bd::Vec3 right(d.z, 0.0f, -d.x);
    return glm::dot(position - points[i], right);
}

std::size_t TestTrackPath::ahead(std::size_t index, float metres) const {
    // Rounds to the nearest sample, and negative distances count as zero: with 2 m spacing, 3 m is
    // two steps.
    const auto steps = std::size_t(std::max(0.0f, metres) / spacing() + 0.5f);
    return (index + steps) % points.size();
}

}  // namespace scenes
