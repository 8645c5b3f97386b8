// The traffic path's lookups on small paths whose answers are known: points and headings by
// distance (ends clamped, on a corner, over very uneven spacing), the nearest point in a window
// with its side, and distances kept when lanes are appended and points dropped behind; on a road
// that winds back on itself the nearest point is the very nearest of the window, however the path
// was grown, cut and dropped, and a search started from a guess finds exactly what the plain one
// does, whatever the guess. The turn ahead and the spread of headings over a stretch, also
// after the path changed.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "driving/TrafficPath.h"

namespace {

using bd::Vec3;

void expectNear(Vec3 got, Vec3 want, const char* what, float s) {
    EXPECT_NEAR(got.x, want.x, 1e-4f) << what << " at " << s;
    EXPECT_NEAR(got.y, want.y, 1e-4f) << what << " at " << s;
    EXPECT_NEAR(got.z, want.z, 1e-4f) << what << " at " << s;
}

// North 11 m in uneven steps, then east 20 m: the corner is 11 m along.
TrafficPath corner() {
    TrafficPath path;
    path.reset({{0, 0, 0}, {0, 0, 3}, {0, 0, 10}, {0, 0, 11}, {5, 0, 11}, {20, 0, 11}});
    return path;
}

TEST(TrafficPath, PointsAndHeadingsByDistance) {
    const TrafficPath path = corner();
    const Vec3 north(0, 0, 1), east(1, 0, 0);
    struct Case {
        float s;
        Vec3 point, heading;
    };
    for (const Case& c :
         {Case{-5, {0, 0, 0}, north}, Case{0, {0, 0, 0}, north}, Case{3, {0, 0, 3}, north},
          Case{6.5f, {0, 0, 6.5f}, north}, Case{10.5f, {0, 0, 10.5f}, north}, Case{11, {0, 0, 11}, east},
          Case{13, {2, 0, 11}, east}, Case{31, {20, 0, 11}, east}, Case{40, {20, 0, 11}, east}}) {
        expectNear(path.pointAt(c.s), c.point, "point", c.s);
        expectNear(path.headingAt(c.s), c.heading, "heading", c.s);
    }
    EXPECT_FLOAT_EQ(path.begin(), 0.0f);
    EXPECT_FLOAT_EQ(path.end(), 31.0f);
}

TEST(TrafficPath, VeryUnevenSpacingStillFindsTheRightSegment) {
    // Steps of 0.1 m and 9.9 m by turns, then one of 400 m: a guess from the mean spacing is far off.
    std::vector<Vec3> points{{0, 0, 0}};
    float z = 0.0f;
    for (int i = 0; i < 100; ++i) points.push_back({0, 0, z += (i % 2 ? 9.9f : 0.1f)});
    points.push_back({400, 0, z});
    TrafficPath path;
    path.reset(points);
    for (float s = 0.0f; s < z; s += 3.7f) expectNear(path.pointAt(s), {0, 0, s}, "point", s);
    expectNear(path.pointAt(z + 100.0f), {100, 0, z}, "point", z + 100.0f);
    expectNear(path.headingAt(z + 0.01f), {1, 0, 0}, "heading", z + 0.01f);
    expectNear(path.headingAt(z - 0.01f), {0, 0, 1}, "heading", z - 0.01f);
}

// A straight road north, where the distance along is the z of the point: lanes of 5 m steps cut
// and joined by curves of metre steps, and points dropped behind, as a driver's path grows; every
// distance still finds its own point (the segment found from the table kept of them).
TEST(TrafficPath, DistancesFindTheirPointsAsThePathIsCutGrownAndDropped) {
    const auto steps = [](float from, float to, float step) {
        std::vector<Vec3> out;
        for (float z = from; z <= to + 1e-3f; z += step) out.push_back({0, 0, z});
        return out;
    };
    const auto expectAlong = [](const TrafficPath& path, const char* what) {
        for (float s = path.begin() - 3.0f; s < path.end() + 3.0f; s += 0.37f)
            expectNear(path.pointAt(s), {0, 0, std::clamp(s, path.begin(), path.end())}, what, s);
    };
    TrafficPath path;
    path.reset(steps(0, 100, 5));
    expectAlong(path, "lane");
    path.cutAfter(91.5f);
    path.append(steps(92, 110, 0.75f));
    path.append(steps(115, 300, 5));
    expectAlong(path, "cut and grown");
    path.cutAfter(40.2f);
    path.append(steps(41, 60, 1));
    expectAlong(path, "cut back");
    path.dropBehind(55, 12);
    expectAlong(path, "dropped behind");
    path.append(steps(65, 90, 5));
    expectAlong(path, "grown again");
}

// A vehicle put part way along a long winding lane keeps only the stretch round it: from there on
// the path answers exactly as the whole lane does (distances, points, headings, nearest points).
TEST(TrafficPath, APathFromPartWayAlongALaneAnswersAsTheWholeLane) {
    std::vector<Vec3> lane;
    for (int i = 0; i <= 300; ++i) {
        const float t = float(i) * 0.1f;
        lane.push_back({40.0f * std::sin(0.3f * t) + 3.0f * t, 0.1f * t, 5.0f * float(i)});
        if (i == 150) lane.push_back(lane.back() + Vec3(0.01f, 0, 0.01f));  // too close: passed over
    }
    TrafficPath whole, part;
    whole.reset(lane);
    for (const float at : {0.0f, 50.0f, 700.0f, 1400.0f}) {
        part.resetNear(lane, at, 80.0f);
        EXPECT_EQ(part.end(), whole.end());
        EXPECT_LE(part.begin(), std::max(0.0f, at - 80.0f));
        for (float s = std::max(0.0f, at - 80.0f); s < whole.end() + 2.0f; s += 3.3f) {
            EXPECT_EQ(part.pointAt(s), whole.pointAt(s)) << "from " << at << ", at " << s;
            EXPECT_EQ(part.headingAt(s), whole.headingAt(s)) << "from " << at << ", at " << s;
            const Vec3 p = whole.pointAt(s) + Vec3(2.0f, 0, -1.0f);
            const float from = std::max(part.begin(), s - 30.0f), to = s + 60.0f;
            float wholeLeft = 0, partLeft = 0;
            EXPECT_EQ(part.locateNear(p, from, to, s, &partLeft), whole.locateNear(p, from, to, s, &wholeLeft));
            EXPECT_EQ(partLeft, wholeLeft);
        }
    }
}

TEST(TrafficPath, NearestPointInTheWindowAndItsSide) {
    const TrafficPath path = corner();
    struct Case {
        Vec3 p;
        float from, to;
        float s, left;
    };
    // Left of northward travel is west (-x); left of eastward travel is north (+z).
    for (const Case& c : {Case{{1, 0, 6}, 0, 31, 6, -1}, Case{{-2, 0, 6}, 0, 31, 6, 2}, Case{{8, 0, 9}, 0, 31, 19, -2},
                          Case{{8, 0, 12}, 0, 31, 19, 1},
                          // Out of the window: the nearest point of what is inside it.
                          Case{{1, 0, 6}, 12, 31, 12, -5}, Case{{8, 0, 9}, 0, 8, 8, -8}}) {
        float left = 0.0f;
        EXPECT_NEAR(path.locate(c.p, c.from, c.to, &left), c.s, 1e-4f) << c.p.x << ", " << c.p.z;
        EXPECT_NEAR(left, c.left, 1e-4f) << c.p.x << ", " << c.p.z;
    }
}

TEST(TrafficPath, AppendingAndDroppingKeepTheDistances) {
    TrafficPath path = corner();
    path.append({{20, 0, 11}, {20, 0, 20}});  // the first repeats the end and is passed over
    EXPECT_FLOAT_EQ(path.end(), 40.0f);
    expectNear(path.headingAt(35), {0, 0, 1}, "heading", 35);
    path.dropBehind(30, 5);
    EXPECT_FLOAT_EQ(path.begin(), 16.0f);
    EXPECT_FLOAT_EQ(path.end(), 40.0f);
    expectNear(path.pointAt(20), {9, 0, 11}, "point", 20);
    expectNear(path.pointAt(0), {5, 0, 11}, "point", 0);
    EXPECT_NEAR(path.locate({19, 0, 15}, 16, 40), 35, 1e-4f);
}

// The turn over the 20 m after a distance, asked again after the path changed there; and the two
// headings furthest to either side over a stretch, none where it turns a right angle.
TEST(TrafficPath, TurnsAheadAndTheSpreadOfHeadings) {
    const float quarter = float(M_PI) / 2.0f / 20.0f;
    EXPECT_NEAR(corner().curvatureAt(0), quarter, 1e-5f);
    EXPECT_NEAR(corner().curvatureAt(12), 0.0f, 1e-6f);
    // North 30 m, east 20 m, north 10 m, in steps of 10 m.
    const std::vector<Vec3> bends{{0, 0, 0}, {0, 0, 10}, {0, 0, 20}, {0, 0, 30}, {10, 0, 30}, {20, 0, 30}, {20, 0, 40}};
    TrafficPath path;
    path.reset(bends);
    EXPECT_NEAR(path.curvatureAt(5), 0.0f, 1e-6f);
    EXPECT_NEAR(path.curvatureAt(5), 0.0f, 1e-6f);
    path.dropBehind(35, 5);  // from 30 m on: east, then north
    EXPECT_NEAR(path.curvatureAt(31), quarter, 1e-5f) << "the turn of the path as it is now";
    path.reset(bends);
    EXPECT_NEAR(path.curvatureAt(21), quarter, 1e-5f);
    path.cutAfter(35);  // east to 35 m, then north at once
    path.append({{5, 0, 45}});
    EXPECT_NEAR(path.curvatureAt(21), 0.0f, 1e-6f) << "the turn of the path as it is now";

    glm::vec2 one, other;
    EXPECT_FALSE(corner().headingSpread(0, 31, one, other)) << "north, then east";
    ASSERT_TRUE(corner().headingSpread(12, 31, one, other));
    EXPECT_NEAR(one.x, 1.0f, 1e-5f);
    EXPECT_NEAR(other.x, 1.0f, 1e-5f);
    // Headings 0, 20, -10 and 30 degrees east of north, 10 m each.
    std::vector<Vec3> points{{0, 0, 0}};
    for (float degrees : {0.0f, 20.0f, -10.0f, 30.0f}) {
        const float a = glm::radians(degrees);
        points.push_back(points.back() + Vec3(std::sin(a), 0, std::cos(a)) * 10.0f);
    }
    TrafficPath zigzag;
    zigzag.reset(points);
    ASSERT_TRUE(zigzag.headingSpread(0, 40, one, other));
    const float a = std::atan2(one.x, one.y), b = std::atan2(other.x, other.y);
    EXPECT_NEAR(glm::degrees(std::min(a, b)), -10.0f, 1e-3f);
    EXPECT_NEAR(glm::degrees(std::max(a, b)), 30.0f, 1e-3f);
    ASSERT_TRUE(zigzag.headingSpread(12, 25, one, other));
    EXPECT_NEAR(glm::degrees(std::min(std::atan2(one.x, one.y), std::atan2(other.x, other.y))), -10.0f, 1e-3f);
    EXPECT_NEAR(glm::degrees(std::max(std::atan2(one.x, one.y), std::atan2(other.x, other.y))), 20.0f, 1e-3f);
}

// Hairpins 12 m apart: the nearest point of a window may lie far along the path from where the
// search starts. Each answer is held to every segment's distance tried in turn.
TEST(TrafficPath, TheNearestPointOnAWindingRoadIsTheNearestOfTheWindow) {
    std::vector<Vec3> points;
    for (int i = 0; i <= 240; ++i) {
        const float t = float(i) * 0.05f;
        points.push_back({6.0f * std::sin(3.0f * t) + 2.0f * t, 0.0f, 60.0f * std::cos(0.9f * t)});
    }
    TrafficPath path;
    path.reset({points.begin(), points.begin() + 150});
    path.cutAfter(path.end() - 7.3f);
    path.append({points.begin() + 149, points.end()});
    path.dropBehind(path.begin() + 90.0f, 20.0f);
    // The nearest distance within [from, to] from windows of 4 m, a segment or three each: the
    // nearest of all of them is the nearest of the path.
    const auto nearest = [&](Vec3 p, float from, float to) {
        float best = 1e30f;
        for (float a = from; a < to; a += 4.0f) {
            const Vec3 q = path.pointAt(path.locate(p, a, std::min(a + 4.0f, to)));
            best = std::min(best, std::hypot(q.x - p.x, q.z - p.z));
        }
        return best;
    };
    unsigned state = 7;
    const auto random = [&] { return float((state = state * 1103515245u + 12345u) >> 8 & 0xffff) / 65535.0f; };
    for (int k = 0; k < 60; ++k) {
        const Vec3 p{-10.0f + 45.0f * random(), 0.0f, -70.0f + 140.0f * random()};
        const float from = path.begin() + (path.end() - path.begin()) * 0.6f * random();
        const float to = from + 20.0f + (path.end() - from) * random();
        float left = 0.0f;
        const float s = path.locate(p, from, to, &left);
        const Vec3 found = path.pointAt(s);
        EXPECT_NEAR(std::hypot(found.x - p.x, found.z - p.z), nearest(p, from, std::min(to, path.end())), 1e-4f)
            << "at (" << p.x << ", " << p.z << ") in " << from << ".." << to;
        // Started from a good guess, a poor one or none inside the window: the very same answer.
        for (const float guess : {s, from, to, 0.5f * (from + to), from - 50.0f, to + 50.0f, path.begin() + 3.0f}) {
            float nearLeft = 0.0f;
            EXPECT_EQ(path.locateNear(p, from, to, guess, &nearLeft), s) << "guessed " << guess << ", case " << k;
            EXPECT_EQ(nearLeft, left) << "guessed " << guess << ", case " << k;
        }
    }
}

}  // namespace
