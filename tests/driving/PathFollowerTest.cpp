// Path following on a small path whose answers are known: points, headings and bends by distance,
// the ends clamped, and distances that are not numbers (from a speed or a gap gone bad) taken as
// the start rather than read past the path's ends; and the speed plan on a long winding road, the
// very one every bend ahead gives.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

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

// The speed plan, worked out the plain way: the turn at every 8 m ahead from curvatureAt.
float plainPlan(const PathFollower& path, float speed, const PathFollower::SpeedLimits& limits, float standAt) {
    float wanted = limits.cruise;
    const float end = standAt >= 0.0f ? std::min(standAt, path.length()) : path.length() + 1e6f;
    const float braking = std::min(limits.curveBraking, limits.stopBraking);
    const float span = speed * speed / (2.0f * std::max(0.05f, braking)) + 40.0f;
    for (float ahead = 0.0f; ahead <= span; ahead += 8.0f) {
        const float s = path.progress() + ahead;
        if (s >= end) {
            wanted = std::min(wanted, std::sqrt(2.0f * limits.stopBraking * std::max(0.0f, end - path.progress())));
            break;
        }
        if (s > path.length()) break;
        const float k = path.curvatureAt(s);
        if (k > 1e-4f) wanted = std::min(wanted, std::sqrt(limits.curveGrip / k + 2.0f * limits.curveBraking * ahead));
    }
    return wanted;
}

TEST(PathFollower, TheSpeedPlanIsTheOneEveryBendAheadGivesToTheBit) {
    // A winding road far from the origin, its points unevenly spaced, some doubled.
    std::vector<Vec3> points;
    float along = 0.0f;
    for (int i = 0; i < 900; ++i) {
        along += i % 7 == 3 ? 0.0f : 0.7f + float(i % 5) * 1.3f;
        points.push_back({31000.0f + along, 0.0f, -52000.0f + 40.0f * std::sin(along / 35.0f)});
    }
    PathFollower path;
    path.setPath(points);
    const PathFollower::SpeedLimits limits;
    for (int at = 0; at < 880; at += 37) {
        path.locateAnywhere(points[std::size_t(at)] + Vec3(0.3f, 0, 0.4f));
        for (const float speed : {0.0f, 6.0f, 14.5f, 22.0f})
            for (const float standAt : {-1.0f, path.progress() + 90.0f, path.progress() + 3000.0f}) {
                const float planned = path.plannedSpeed(speed, limits, standAt);
                const float plain = plainPlan(path, speed, limits, standAt);
                EXPECT_EQ(std::memcmp(&planned, &plain, sizeof plain), 0)
                    << "at point " << at << ", " << speed << " m/s: " << planned << " against " << plain;
            }
    }
}

}  // namespace

// The nearest point within a window of a long winding hilly road (a few points repeated), asked
// from places near the road and far off, with windows short and long, past the ends and empty,
// in an order that jumps back and forth along the road: always the very answer of measuring every
// segment in the window in order and keeping the first of the nearest.
TEST(PathFollower, TheNearestPointInAWindowIsTheOneMeasuringEverySegmentFinds) {
    unsigned state = 7;
    const auto random = [&state](float low, float high) {
        state = state * 1103515245u + 12345u;
        return low + (high - low) * float((state >> 8) & 0xffff) / 65535.0f;
    };
    std::vector<Vec3> points{{0, 0, 0}};
    float heading = 0.0f;
    for (int i = 0; i < 400; ++i) {
        heading += random(-0.3f, 0.3f);
        const float step = i % 37 == 5 ? 0.0f : random(1.0f, 6.0f);
        const Vec3& at = points.back();
        points.push_back({at.x + step * std::sin(heading), at.y + random(-0.3f, 0.3f), at.z + step * std::cos(heading)});
    }
    PathFollower path;
    path.setPath(points);
    std::vector<float> along{0.0f};
    for (std::size_t i = 1; i < points.size(); ++i) along.push_back(along.back() + glm::length(points[i] - points[i - 1]));

    const auto measured = [&](Vec3 p, float from, float to, float& sideways) {
        const glm::vec2 q(p.x, p.z);
        float bestS = from, best = 1e30f;
        std::size_t i = 0;
        while (i + 1 < along.size() && along[i + 1] < from) ++i;
        for (; i + 1 < points.size() && along[i] <= to; ++i) {
            const glm::vec2 a(points[i].x, points[i].z);
            const glm::vec2 span = glm::vec2(points[i + 1].x, points[i + 1].z) - a;
            const float length2 = glm::dot(span, span);
            const float t = length2 > 0.0f ? std::clamp(glm::dot(q - a, span) / length2, 0.0f, 1.0f) : 0.0f;
            const float d = glm::length(q - (a + span * t));
            if (d < best) {
                best = d;
                bestS = along[i] + t * std::sqrt(length2);
            }
        }
        sideways = best;
        return bestS;
    };
    for (int k = 0; k < 600; ++k) {
        const std::size_t near = std::size_t(random(0.0f, float(points.size() - 1)));
        const float off = k % 5 == 0 ? 300.0f : 25.0f;
        const Vec3 p = points[near] + Vec3(random(-off, off), 0.0f, random(-off, off));
        float from = along[near] + random(-120.0f, 30.0f), to = from + random(-10.0f, 260.0f);
        if (k % 11 == 0) from = -50.0f, to = along.back() + 50.0f;  // the whole road and beyond
        float sideways = 0.0f, expectedSideways = 0.0f;
        const float s = path.distanceOf(p, from, to, &sideways);
        const float expected = measured(p, from, to, expectedSideways);
        ASSERT_EQ(s, expected) << "probe " << k << " window " << from << ".." << to;
        ASSERT_EQ(sideways, expectedSideways) << "probe " << k;
    }
}
