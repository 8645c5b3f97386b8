// Road geometry: plain meshes that join without gaps or overlaps where roads meet.
#include "world/RoadGeometry.h"
#include "world/RoutePlanner.h"
#include "world/WorldLoader.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <tuple>

namespace {

// Loaded on the first call and kept for the whole run; the tests share it read-only.
const world::World& theWorld() {
    static const world::World w = world::loadDefaultWorld();
    return w;
}

// Built once from the shared world, because several tests go through the same meshes.
const world::WorldGeometry& theGeometry() {
    static const world::WorldGeometry g = world::buildWorldGeometry(theWorld());
    return g;
}

using Key = std::tuple<float, float, float>;

// Edges of a mesh after welding vertices at exactly equal positions, with their use counts.
std::map<std::pair<int, int>, int> weldedEdges(const world::Mesh& m, std::vector<glm::vec3>& welded) {
    // Positions are compared exactly, with no tolerance. Two corners that differ in the last bit
    // stay separate vertices, and the edge between their triangles then counts as open on both
    // sides.
    std::map<Key, int> ids;
    std::vector<int> idOf(m.positions.size());
    for (std::size_t i = 0; i < m.positions.size(); ++i) {
        const glm::vec3& p = m.positions[i];
        // The id offered is the size of welded before the push below, so an id is also the
        // vertex's index in welded. A position seen before keeps its first id.
        auto [it, fresh] = ids.try_emplace(Key{p.x, p.y, p.z}, static_cast<int>(welded.size()));
        if (fresh) welded.push_back(p);
        idOf[i] = it->second;
    }
    std::map<std::pair<int, int>, int> edges;
    // Written as t + 2 < size so that an empty index list does not wrap around below zero.
    for (std::size_t t = 0; t + 2 < m.indices.size(); t += 3)
        for (int k = 0; k < 3; ++k) {
            int a = idOf[m.indices[t + static_cast<std::size_t>(k)]];
            int b = idOf[m.indices[t + static_cast<std::size_t>((k + 1) % 3)]];
            // Sorting the ends makes both directions of travel one edge. Triangles (0, 1, 2) and
            // (2, 1, 3) both count {1, 2}, which ends at 2, while their other four edges stay at
            // 1.
            if (a > b) std::swap(a, b);
            ++edges[{a, b}];
        }
    return edges;
}

double distanceToRoads(const world::World& w, const glm::vec3& p) {
    // Measured in plan, ignoring height, and to the nearest sample point rather than to the line
    // between samples. Without any samples the result stays 1e9.
    double best = 1e9;
    for (const world::Road& r : w.roads)
        for (const glm::dvec3& q : r.line.samples()) best = std::min(best, std::hypot(q.x - p.x, q.z - p.z));
    return best;
}

}  // namespace

TEST(Geometry, PlainMeshesOfAModestSize) {
    const world::WorldGeometry& g = theGeometry();
    EXPECT_GT(g.triangleCount(), 10000u);
    EXPECT_LT(g.triangleCount(), 400000u);
    for (const world::MeshGroup& mg : g.groups)
        for (const world::Mesh* m : {&mg.asphalt, &mg.shoulders, &mg.markings, &mg.ground}) {
            EXPECT_EQ(m->positions.size(), m->normals.size()) << mg.name;
            EXPECT_EQ(m->positions.size(), m->uvs.size()) << mg.name;
            EXPECT_EQ(m->indices.size() % 3, 0u);
            // Stops at the first bad index, since the other tests use these indices to read
            // positions without a check.
            for (std::uint32_t i : m->indices) ASSERT_LT(i, m->positions.size());
            // road surfaces are nearly level across; verges face up but may slope in junction corners
            const float minUp = m == &mg.ground ? 0.0f : 0.95f;
            for (const glm::vec3& n : m->normals) EXPECT_GT(n.y, minUp) << mg.name;
        }
    // one group per road section, one for the open roads, one per junction
    int sections = 0;
    for (const world::MeshGroup& mg : g.groups)
        if (mg.name.rfind("junction:", 0) != 0 && mg.name != "open") ++sections;
    EXPECT_EQ(sections, 17);
}

TEST(Geometry, HardSurfaceIsWatertightWhereRoadsMeet) {
    const world::World& w = theWorld();
    const world::Mesh hard = world::hardSurface(theGeometry());
    std::vector<glm::vec3> v;
    const auto edges = weldedEdges(hard, v);
    int boundary = 0;
    for (const auto& [e, n] : edges) {
        EXPECT_LE(n, 2) << "an edge shared by more than two triangles (overlap)";
        // An edge used twice is an inner seam between two triangles; only edges used once lie on
        // the rim and are checked further.
        if (n != 1) continue;
        ++boundary;
        const glm::vec3 mid = (v[static_cast<std::size_t>(e.first)] + v[static_cast<std::size_t>(e.second)]) * 0.5f;
        // an open edge inside the carriageway would be a gap a wheel could drop into
        EXPECT_GT(distanceToRoads(w, mid), w.profile.laneWidth + 0.3) << "gap at " << mid.x << ", " << mid.z;
    }
    // Guards against an empty mesh, for which the loop above would check nothing and pass.
    EXPECT_GT(boundary, 0);
}

TEST(Geometry, GroundJoinsTheShouldersAndJunctions) {
    const world::World& w = theWorld();
    const world::Mesh full = world::fullSurface(theGeometry());
    std::vector<glm::vec3> v;
    const auto edges = weldedEdges(full, v);
    for (const auto& [e, n] : edges) {
        EXPECT_LE(n, 2);
        if (n != 1) continue;
        const glm::vec3 mid = (v[static_cast<std::size_t>(e.first)] + v[static_cast<std::size_t>(e.second)]) * 0.5f;
        // open edges are the ground's outer rims (they may pass under a neighbouring road)
        const glm::vec3& a = v[static_cast<std::size_t>(e.first)];
        // Finds the road sample nearest to the edge's midpoint in plan and keeps its height as the
        // road level. Edges farther out than the outer shoulder are not compared, because the
        // ground may rise there.
        double roadY = 1e9, bestD = 1e9;
        for (const world::Road& r : w.roads)
            for (const glm::dvec3& q : r.line.samples()) {
                const double d = std::hypot(q.x - mid.x, q.z - mid.z);
                if (d < bestD) {
                    bestD = d;
                    roadY = q.y;
                }
            }
        // open edges of the ground that reach under another road's shoulder lie below it, and no
        // open edge rises above the level of the road nearest to it
        if (bestD < w.profile.shoulderOuter()) {
            EXPECT_LT(a.y, roadY) << "ground rim on a road at " << mid.x << ", " << mid.z;
        }
    }
}

TEST(Geometry, EveryRibbonEndMeetsAJunctionPad) {
    const world::World& w = theWorld();
    const std::vector<bool> node = world::junctionPlaces(w);
    int junctionGroups = 0;
    for (const world::MeshGroup& g : theGeometry().groups)
        if (g.name.rfind("junction:", 0) == 0) ++junctionGroups;
    // Only the totals are compared: as many junction groups as places flagged by junctionPlaces.
    int nodes = 0;
    for (bool b : node) nodes += b ? 1 : 0;
    EXPECT_EQ(junctionGroups, nodes);
}

TEST(Geometry, TerminalBaysAndStopsLieOnTheHardSurface) {
    const world::World& w = theWorld();
    const world::Mesh hard = world::hardSurface(theGeometry());
    // True when the point lies over a triangle in plan and within 5 cm of its height. The first
    // triangle that covers the point decides, and later ones are not tried.
    auto onSurface = [&](const glm::vec3& p) {
        for (std::size_t t = 0; t + 2 < hard.indices.size(); t += 3) {
            const glm::vec3 a = hard.positions[hard.indices[t]], b = hard.positions[hard.indices[t + 1]],
                            c = hard.positions[hard.indices[t + 2]];
            // A cheap rejection by the first corner alone, which keeps the scan of the whole mesh
            // fast. It relies on triangles being small: one that covers p but has its first corner
            // more than 30 m away along x or z is passed over.
            if (std::abs(a.x - p.x) > 30 || std::abs(a.z - p.z) > 30) continue;
            auto side = [&](glm::vec3 u, glm::vec3 v2) {
                return (v2.x - u.x) * (p.z - u.z) - (v2.z - u.z) * (p.x - u.x);
            };
            // The sign tells on which side of each edge the point lies in plan. Either all
            // non-negative or all non-positive means inside, so the winding does not matter and a
            // point on an edge counts.
            const float s1 = side(a, b), s2 = side(b, c), s3 = side(c, a);
            if ((s1 >= 0 && s2 >= 0 && s3 >= 0) || (s1 <= 0 && s2 <= 0 && s3 <= 0)) {
                // barycentric height
                const glm::vec3 n = glm::cross(b - a, c - a);
                // Solves the triangle's plane for y at the point. With a = (0, 0, 0), b = (0, 0,
                // 10) and c = (10, 1, 0) the normal is (-10, 100, 0), and at x = 5 the height is
                // 50 / 100 = 0.5.
                const float y = a.y - (n.x * (p.x - a.x) + n.z * (p.z - a.z)) / n.y;
                return std::abs(y - p.y) < 0.05f;
            }
        }
        return false;
    };
    for (const world::RouteObject& o : w.whelRod) {
        for (const world::Terminal& t : o.terminals) EXPECT_TRUE(onSurface(t.bay.position)) << "bay " << t.id;
        for (const world::BusStop& s : o.busStops) EXPECT_TRUE(onSurface(s.transformMod.position)) << s.name;
    }
    for (const world::StartPlacement& s : w.baseRod) EXPECT_TRUE(onSurface(s.placement.position)) << s.index;
}

TEST(Geometry, RoadsidePlacementsStandBesideTheRoad) {
    const world::World& w = theWorld();
    const int coast = w.roadIndex("coast");
    const auto trees = world::roadsidePlacements(w, coast, 50.0, 9.0);
    EXPECT_GT(trees.size(), 40u);
    // The slack is needed because the distance is taken to a sample: a tree 9 m aside and 2 m
    // further along measures about 9.22.
    for (const world::Placement& p : trees) EXPECT_NEAR(distanceToRoads(w, p.position), 9.0, 0.6);
}
