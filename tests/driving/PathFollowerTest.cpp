// Path following on a small path whose answers are known: points, headings and bends by distance,
// the ends clamped, and distances that are not numbers (from a speed or a gap gone bad) taken as
// the start rather than read past the path's ends.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "driving/PathFollower.h"

namespace {

using bd::Vec3;

// North 10 m, then east 10 m: the corner is 10 m along.
PathFollower corner() {
    PathFollower path;
    path.setPath({{0, 0, 0}, {0, 0, 4}, {0, 0, 10}, {10, 0, 10}});
    return path;
}

bool finite(Vec3 v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

TEST(PathFollower, PointsHeadingsAndBendsByDistanceWithTheEndsClamped) {
    const float nan = std::numeric_limits<float>::quiet_NaN(), inf = std::numeric_limits<float>::infinity();
    struct Case {
        float s;
        Vec3 point;
    } cases[] = {
        {0.0f, {0, 0, 0}},  {2.0f, {0, 0, 2}},    {7.0f, {0, 0, 7}}, {10.0f, {0, 0, 10}}, {15.0f, {5, 0, 10}},
        {-3.0f, {0, 0, 0}}, {25.0f, {10, 0, 10}}, {-inf, {0, 0, 0}}, {inf, {10, 0, 10}},  {nan, {0, 0, 0}},
    };
    // Asked in this order, and again backwards: the segment found last is where each search starts.
    for (int pass = 0; pass < 2; ++pass)
        for (int k = 0; k < int(std::size(cases)); ++k) {
            const Case& c = cases[pass == 0 ? k : int(std::size(cases)) - 1 - k];
            const PathFollower path = corner();
            const Vec3 p = path.pointAt(c.s);
            EXPECT_NEAR(p.x, c.point.x, 1e-5f) << "at " << c.s;
            EXPECT_NEAR(p.z, c.point.z, 1e-5f) << "at " << c.s;
            EXPECT_TRUE(finite(path.headingAt(c.s))) << "at " << c.s;
            EXPECT_TRUE(std::isfinite(path.curvatureAt(c.s))) << "at " << c.s;
        }
    const PathFollower path = corner();
    EXPECT_NEAR(path.headingAt(5.0f).z, 1.0f, 1e-5f);
    EXPECT_NEAR(path.headingAt(16.0f).x, 1.0f, 1e-5f);
    EXPECT_GT(path.curvatureAt(10.0f), 0.05f) << "a right angle over 16 m";
    EXPECT_NEAR(path.curvatureAt(2.0f), 0.0f, 1e-5f);
}

}  // namespace
