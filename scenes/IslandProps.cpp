// Roadside prop placement and the small prop models, all from boxes and quads.
#include "scenes/IslandProps.h"

#include <algorithm>
#include <cmath>
#include <random>
#include <unordered_map>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtx/quaternion.hpp>

#include "world/RoadGeometry.h"

namespace scenes {

using bd::Vec3;
using bd::Vec4;

// Bakes a coloured box into the mesh. The scale is applied before `xf`, so `size` is measured
// along the box's own axes and a rotated box keeps its square corners.
void addBox(bd::Mesh& mesh, const glm::mat4& xf, Vec3 size, Vec4 color) {
    static const bd::MeshPtr unit = bd::meshes::box({1, 1, 1});
    const std::size_t first = mesh.positions.size();
    mesh.append(*unit, xf * glm::scale(glm::mat4(1.0f), size));
    // Cutting or padding the colours to the old vertex count first means the next line paints just
    // the new vertices. Earlier vertices without a colour become white.
    mesh.colors.resize(first, Vec4(1.0f));
    mesh.colors.resize(mesh.positions.size(), color);
}

namespace {

// A quad through four corners (counter-clockwise from its face side).
void addQuad(bd::Mesh& mesh, Vec3 a, Vec3 b, Vec3 c, Vec3 d, Vec4 color) {
    const auto base = std::uint32_t(mesh.positions.size());
    // One flat normal serves all four corners, taken from the first three. They must not lie on
    // one line, as the cross product would then be zero and could not be normalised.
    const Vec3 n = glm::normalize(glm::cross(b - a, c - a));
    for (const Vec3& p : {a, b, c, d}) {
        mesh.positions.push_back(p);
        mesh.normals.push_back(n);
    }
    // Zero texture coordinates keep this array as long as the positions.
    mesh.uvs.resize(mesh.positions.size(), bd::Vec2(0.0f));
    mesh.colors.resize(mesh.positions.size() - 4, Vec4(1.0f));
    mesh.colors.resize(mesh.positions.size(), color);
    // The triangles a-b-c and a-c-d share one winding, and `base` shifts them past the vertices
    // already in the mesh.
    mesh.indices.insert(mesh.indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
}

// Turns about the vertical first and then moves, so `p` is not rotated. A yaw of 90 degrees points
// local +Z along +X, which matches the atan2(x, z) angles used below.
glm::mat4 at(Vec3 p, float yawDegrees = 0.0f) {
    return glm::rotate(glm::translate(glm::mat4(1.0f), p), glm::radians(yawDegrees), Vec3(0, 1, 0));
}

Vec4 shade(Vec4 c, float f) { return {c.r * f, c.g * f, c.b * f, c.a}; }

// The trunk is built in the frame of `base`, the fronds directly in mesh space from the trunk's
// transformed tip.
void coconutPalm(bd::Mesh& solid, bd::Mesh& foliage, const glm::mat4& base, std::minstd_rand& rng) {
    std::uniform_real_distribution<float> u(0.0f, 1.0f);
    const float height = 7.0f + 4.0f * u(rng);
    const float lean = (u(rng) - 0.5f) * 0.35f;
    // The trunk in three stretches, bending a little further with each.
    Vec3 p(0.0f);
    Vec3 dir = glm::normalize(Vec3(lean, 1.0f, lean * 0.3f));
    const Vec4 bark(0.48f, 0.38f, 0.28f, 1);
    for (int i = 0; i < 3; ++i) {
        const float len = height / 3.0f;
        const Vec3 mid = p + dir * (len * 0.5f);
        const glm::mat4 r = glm::mat4_cast(glm::rotation(Vec3(0, 1, 0), dir));
        // The thickness falls from 0.32 to 0.28 to 0.24, so the trunk tapers as it rises.
        addBox(solid, base * glm::translate(glm::mat4(1.0f), mid) * r, {0.32f - 0.04f * float(i), len, 0.32f - 0.04f * float(i)},
               shade(bark, 0.9f + 0.1f * float(i)));
        p += dir * len;
        // Adding part of the lean again steepens the tilt: with a lean of 0.175, the sideways run
        // per metre of height grows from 0.175 to about 0.28 in the second stretch.
        dir = glm::normalize(dir + Vec3(lean, 0.0f, lean * 0.3f) * 0.6f);
    }
    const Vec3 top = Vec3(base * glm::vec4(p, 1.0f));
    // Fronds: two drooping stretches each, in a ring.
    const int fronds = 8;
    const float spin = u(rng) * 360.0f;
    for (int k = 0; k < fronds; ++k) {
        const float yaw = glm::radians(spin + 360.0f * float(k) / float(fronds));
        const Vec3 out(std::sin(yaw), 0.0f, std::cos(yaw));
        const Vec3 side = Vec3(out.z, 0.0f, -out.x) * 0.45f;
        const float length = 3.2f + 0.8f * u(rng);
        // The middle lies 0.35 above the trunk's tip and the end 1.3 to 1.9 below it, which gives
        // the frond its arch.
        const Vec3 mid = top + out * (length * 0.55f) + Vec3(0, 0.35f, 0);
        const Vec3 tip = top + out * length + Vec3(0, -1.3f - 0.6f * u(rng), 0);
        const Vec4 leaf = shade(Vec4(0.28f, 0.55f, 0.18f, 1), 0.8f + 0.35f * u(rng));
        // The corners are ordered so that the normal points up. The second quad starts on this
        // one's outer edge, so no gap opens at the bend.
        addQuad(foliage, top - side * 0.3f, mid - side, mid + side, top + side * 0.3f, leaf);
        addQuad(foliage, mid - side, tip - side * 0.2f, tip + side * 0.2f, mid + side, shade(leaf, 0.9f));
    }
}

void broadTree(bd::Mesh& solid, bd::Mesh& foliage, const glm::mat4& base, std::minstd_rand& rng) {
    std::uniform_real_distribution<float> u(0.0f, 1.0f);
    const float trunk = 2.0f + 1.5f * u(rng);
    const float crown = 2.5f + 2.0f * u(rng);
    addBox(solid, base * at({0, trunk * 0.5f, 0}), {0.45f, trunk, 0.45f}, {0.40f, 0.30f, 0.22f, 1});
    const Vec4 leaf = shade(Vec4(0.22f, 0.45f, 0.17f, 1), 0.75f + 0.4f * u(rng));
    // The lower crown box begins 0.05 of the crown height below the trunk's top, so the two
    // overlap. The upper box, centred at 0.95, sinks into this one in the same way.
    addBox(foliage, base * at({0, trunk + crown * 0.45f, 0}, 20.0f + 40.0f * u(rng)), {crown * 1.6f, crown, crown * 1.6f}, leaf);
    addBox(foliage, base * at({0.3f, trunk + crown * 0.95f, -0.2f}, 45.0f), {crown * 1.1f, crown * 0.7f, crown * 1.1f},
           shade(leaf, 1.12f));
}

// A rubber tree: a slim straight grey trunk and a small high crown.
void rubberTree(bd::Mesh& solid, bd::Mesh& foliage, const glm::mat4& base, std::minstd_rand& rng) {
    std::uniform_real_distribution<float> u(0.0f, 1.0f);
    const float trunk = 5.5f + 2.0f * u(rng);
    addBox(solid, base * at({0, trunk * 0.5f, 0}), {0.3f, trunk, 0.3f}, {0.55f, 0.53f, 0.48f, 1});
    const float crown = 2.2f + 0.8f * u(rng);
    // Centred 0.3 of its height above the trunk's top, the crown hides the last 0.2 of its height
    // of trunk.
    addBox(foliage, base * at({0, trunk + crown * 0.3f, 0}, 45.0f * u(rng)), {crown * 1.3f, crown, crown * 1.3f},
           shade(Vec4(0.20f, 0.40f, 0.16f, 1), 0.8f + 0.3f * u(rng)));
}

// A row of tea bushes from `a` to `b` (points on the ground), clipped flat and waist high.
void teaRow(bd::Mesh& solid, Vec3 a, Vec3 b, float tint) {
    const Vec3 along = b - a;
    const float length = glm::length(along);
    // Drops rows too short to see, and also keeps the division by `length` below away from zero.
    if (length < 1.0f) return;
    // The box's X axis is turned onto the line from a to b, so a row between ends of different
    // height tilts with the slope. Raised 0.4 and 0.9 high, it reaches 0.05 below that line.
    const glm::mat4 m = glm::translate(glm::mat4(1.0f), (a + b) * 0.5f + Vec3(0, 0.4f, 0)) *
                        glm::mat4_cast(glm::rotation(Vec3(1, 0, 0), along / length));
    addBox(solid, m, {length, 0.9f, 1.3f}, shade(Vec4(0.17f, 0.42f, 0.14f, 1), tint));
}

// A town shop or house, its front (+Z) facing the road.
void townBuilding(bd::Mesh& solid, const glm::mat4& base, std::minstd_rand& rng) {
    static const Vec4 walls[] = {{0.95f, 0.90f, 0.75f, 1}, {0.98f, 0.80f, 0.55f, 1}, {0.75f, 0.88f, 0.80f, 1},
                                 {0.95f, 0.70f, 0.65f, 1}, {0.80f, 0.85f, 0.95f, 1}, {0.97f, 0.97f, 0.93f, 1},
                                 {0.90f, 0.75f, 0.90f, 1}};
    static const Vec4 signs[] = {{0.85f, 0.15f, 0.12f, 1}, {0.12f, 0.35f, 0.70f, 1}, {0.95f, 0.75f, 0.10f, 1},
                                 {0.15f, 0.55f, 0.25f, 1}};
    std::uniform_int_distribution<int> pick(0, 1000);
    std::uniform_real_distribution<float> u(0.0f, 1.0f);
    // The origin of `base` is the foot of the front wall. The body runs back from it by `d`, so a
    // deeper building never comes nearer the road.
    const float w = 6.0f + 4.0f * u(rng), d = 7.0f + 4.0f * u(rng);
    // About one building in three gets the 6.5 m height; the roof and the upper windows are chosen
    // from this value.
    const float h = pick(rng) % 3 == 0 ? 6.5f : 3.6f;
    const Vec4 wall = walls[std::size_t(pick(rng)) % std::size(walls)];
    addBox(solid, base * at({0, h * 0.5f, -d * 0.5f}), {w, h, d}, wall);
    // Roof: red clay tiles on a low pitch, or a flat concrete roof with a parapet.
    if (h < 5.0f) {
        const float rise = 1.4f;
        const Vec4 tile(0.68f, 0.28f, 0.18f, 1);
        const glm::mat4 r = base * at({0, h, -d * 0.5f});
        // Maps points measured from the centre of the wall tops into mesh space, as addQuad takes
        // no matrix.
        auto P = [&](float x, float y, float z) { return Vec3(r * glm::vec4(x, y, z, 1)); };
        // The eaves reach 0.4 past the side walls and 0.5 past the front and back.
        const float ow = w * 0.5f + 0.4f, od = d * 0.5f + 0.5f;
        addQuad(solid, P(-ow, 0, od), P(ow, 0, od), P(ow, rise, 0), P(-ow, rise, 0), tile);
        addQuad(solid, P(ow, 0, -od), P(-ow, 0, -od), P(-ow, rise, 0), P(ow, rise, 0), shade(tile, 0.85f));
    } else {
        addBox(solid, base * at({0, h + 0.3f, -d * 0.5f}), {w + 0.2f, 0.6f, d + 0.2f}, shade(wall, 0.85f));
    }
    // Shop front: an awning, a dark opening and a coloured name board.
    const Vec4 board = signs[std::size_t(pick(rng)) % std::size(signs)];
    addBox(solid, base * at({0, 2.9f, 0.6f}), {w * 0.9f, 0.12f, 1.4f}, shade(board, 0.8f));
    // This is a dark box standing 0.07 out from the wall, not a hole cut into it.
    addBox(solid, base * at({0, 1.2f, 0.02f}), {w * 0.6f, 2.2f, 0.1f}, {0.16f, 0.14f, 0.12f, 1});
    addBox(solid, base * at({0, 3.3f, 0.05f}), {w * 0.8f, 0.6f, 0.12f}, board);
    if (h > 5.0f)
        for (float x : {-w * 0.25f, w * 0.25f})
            addBox(solid, base * at({x, 4.9f, 0.03f}), {1.2f, 1.1f, 0.1f}, {0.25f, 0.32f, 0.38f, 1});
}

// Road centre-line samples in 50 m cells, to keep props off every road.
class RoadIndex {
public:
    explicit RoadIndex(const world::World& w) {
        for (const world::Road& r : w.roads)
            for (const glm::dvec3& p : r.line.samples()) cells_[key(p.x, p.z)].push_back({float(p.x), float(p.z)});
    }
    // Searches the point's cell and its eight neighbours, so a sample within 50 m is always found.
    // Farther samples may be missed, and 1e9 comes back when those cells are empty, so limits
    // compared with the result must stay below kCell.
    double distance(double x, double z) const {
        double best = 1e9;
        for (int dx = -1; dx <= 1; ++dx)
            for (int dz = -1; dz <= 1; ++dz) {
                auto it = cells_.find(key(x + dx * kCell, z + dz * kCell));
                if (it == cells_.end()) continue;
                for (const glm::vec2& q : it->second) best = std::min(best, std::hypot(q.x - x, q.y - z));
            }
        return best;
    }

private:
    static constexpr double kCell = 50.0;
    static long long key(double x, double z) {
        // Rounding down rather than toward zero keeps the cells on either side of 0 apart. For
        // example, x = 120 and z = -10 give cells 2 and -1, so the key is 2 * 1000003 - 1 =
        // 2000005.
        return (long long)(std::floor(x / kCell)) * 1000003LL + (long long)(std::floor(z / kCell));
    }
    std::unordered_map<long long, std::vector<glm::vec2>> cells_;
};

}  // namespace

// Tests each road segment against each river segment on the ground plane and returns the hits in
// road order. `river.water` must hold a level for each course point.
std::vector<BridgeSite> crossings(const world::Road& road, const River& river) {
    std::vector<BridgeSite> out;
    const auto& pts = road.line.samples();
    const auto& dist = road.line.distances();
    for (std::size_t i = 0; i + 1 < pts.size(); ++i) {
        const glm::dvec2 a(pts[i].x, pts[i].z), b(pts[i + 1].x, pts[i + 1].z);
        for (std::size_t k = 0; k + 1 < river.course.size(); ++k) {
            const glm::dvec2 c = river.course[k], d = river.course[k + 1];
            const glm::dvec2 r = b - a, q = d - c;
            const double den = r.x * q.y - r.y * q.x;
            // Parallel segments have no single meeting point. The test also drops zero-length
            // segments, which would make the sine below divide by zero.
            if (std::abs(den) < 1e-9) continue;
            // Solves a + r * t = c + q * v, so `t` is the fraction along the road segment and `v`
            // the fraction along the river segment. Both must lie within 0 to 1 for the segments
            // to meet.
            const double t = ((c.x - a.x) * q.y - (c.y - a.y) * q.x) / den;
            const double v = ((c.x - a.x) * r.y - (c.y - a.y) * r.x) / den;
            if (t < 0.0 || t > 1.0 || v < 0.0 || v > 1.0) continue;
            // The sine of the crossing angle is 1 at a right angle and 0.5 at 30 degrees; the
            // bridge span is lengthened by it.
            const double sine = std::abs(den) / (glm::length(r) * glm::length(q));
            // The distance and the water level are interpolated: with samples at 100 and 110 m and
            // t = 0.3, the bridge sits at 103 m.
            out.push_back({dist[i] + (dist[i + 1] - dist[i]) * t, float(sine),
                           river.water[k] + (river.water[k + 1] - river.water[k]) * float(v)});
        }
    }
    return out;
}

// Fills one set of props per road section. Without `terrain` no river is avoided, no bridge is
// built and props take their height from the road placement.
std::map<std::string, RoadsideProps> buildRoadsideProps(const world::World& w, const IslandTerrain* terrain) {
    std::map<std::string, RoadsideProps> out;
    const RoadIndex roads(w);
    const double up = elevationScale(w);
    const IslandProjection proj = projectionOf(w);
    // Nothing stands in a river's channel.
    auto inRiver = [&](const Vec3& p) {
        if (!terrain) return false;
        // Measured from the points of the course: a river 40 m wide keeps props 32 m away from
        // each of them.
        for (const River& r : terrain->rivers)
            for (const glm::dvec2& c : r.course)
                if (std::hypot(c.x - p.x, c.y - p.z) < r.width * 0.5 + 12.0) return true;
        return false;
    };
    // The land's height where a prop stands back from the road, or the road's own height without land.
    auto ground = [&](const Vec3& p, float fallback) { return terrain ? terrain->heightAt(p.x, p.z) : fallback; };
    // Spots kept clear for the route objects' shelters, pumps and boards.
    std::vector<glm::vec3> keepClear;
    // Gathered from every route object before any prop is placed, because a prop beside one road
    // may stand on a spot belonging to another route.
    for (const world::RouteObject& o : w.whelRod) {
        for (const auto& s : o.busStops) keepClear.push_back(s.shelter.position);
        for (const auto& t : o.terminals) keepClear.push_back(t.bay.position);
        for (const auto& g : o.gasStations) keepClear.push_back(g.forecourt.position);
        for (const auto& c : o.checkpoints) keepClear.push_back(c.sign.position);
    }
    // Distance is taken on the ground plane only, so a difference in height does not let a prop
    // in.
    auto clear = [&](const glm::vec3& p, float r) {
        for (const glm::vec3& q : keepClear)
            if (std::hypot(q.x - p.x, q.z - p.z) < r) return false;
        return true;
    };

    // The fixed seed makes the scenery repeat from run to run. All roads share this generator, so
    // adding, removing or reordering a draw changes every prop placed after it.
    std::minstd_rand rng(20240611u);
    std::uniform_real_distribution<float> u(0.0f, 1.0f);
    for (std::size_t ri = 0; ri < w.roads.size(); ++ri) {
        const world::Road& road = w.roads[ri];
        // Roads of the same section share one entry, and all always-open roads share "open". The
        // meshes are therefore created by the first road and appended to by the others.
        RoadsideProps& props = out[road.alwaysOpen() ? std::string("open") : road.section];
        if (!props.solid) {
            props.solid = std::make_shared<bd::Mesh>();
            props.solid->name = "roadsideSolid";
            props.foliage = std::make_shared<bd::Mesh>();
            props.foliage->name = "roadsideFoliage";
        }
        // Town stretches: within 110 m of a town or small town along this road.
        auto townNear = [&](double s) {
            for (const auto& [place, ps] : road.places) {
                const std::string& kind = w.places[std::size_t(place)].kind;
                if ((kind == "town" || kind == "small town" || kind == "bus stand") && std::abs(ps - s) < 110.0) return true;
            }
            return false;
        };
        for (int side : {-1, 1}) {
            for (const world::Placement& base : world::roadsidePlacements(w, int(ri), 19.0, side * 12.0)) {
                // Distance along the road and its direction there, from the nearest centre-line sample.
                double along = 0.0, best = 1e18;
                const auto& pts = road.line.samples();
                for (std::size_t i = 0; i < pts.size(); ++i) {
                    const double d = std::hypot(pts[i].x - base.position.x, pts[i].z - base.position.z);
                    if (d < best) {
                        best = d;
                        along = road.line.distances()[i];
                    }
                }
                const Vec3 fwd(road.line.headingAt(along));
                // A quarter turn of the heading on the ground plane: a road running along +Z gives
                // +X. Multiplied by `side`, it points away from the road on either side.
                const Vec3 right(fwd.z, 0.0f, -fwd.x);
                const bool town = townNear(along);
                // The same draw decides the gaps and then the kind of tree, so outside towns the
                // choices below only see values from 0.2 up.
                const float r = u(rng);
                if (!town && r < 0.2f) continue;  // gaps between the trees
                const float extra = town ? 2.0f + 2.0f * u(rng) : (u(rng) * 14.0f);
                Vec3 p = base.position + right * (float(side) * extra) + fwd * ((u(rng) - 0.5f) * 6.0f);
                // Checks the distance to every road, not just this one, since the shift outward
                // can bring a prop close to a neighbouring road or a bend.
                if (roads.distance(p.x, p.z) < (town ? 10.5 : 9.0) || !clear(p, 22.0f) || inRiver(p)) continue;
                // Sinks the foot below the placement's height, which hides the gap where the
                // ground falls away.
                p.y -= 0.45f;
                // What grows here goes by the real height and the wet south-west: coconut palms
                // by the sea and in the lowlands, rubber estates inland in the wet zone, tea on
                // the hills above 600 m, broad trees elsewhere.
                const double elevation = std::max(0.0, double(p.y)) / up;
                const bool wetZone = proj.lonAt(p.x) < 80.62 && proj.latAt(p.z) > 6.15;
                const bool coconut = elevation < 150.0 && !(wetZone && elevation > 30.0);
                // In the wet zone rubber takes over from coconut at about 30 m. Elsewhere, between
                // 150 and 600 m, none of the three flags is set and broad trees grow.
                const bool rubber = wetZone && elevation >= 30.0 && elevation < 600.0;
                const bool tea = elevation >= 600.0;
                // Face the road: +Z of a building looks toward the centre line.
                const float yaw = glm::degrees(std::atan2(-right.x * float(side), -right.z * float(side)));
                const glm::mat4 m = at(p, yaw);
                if (town) {
                    townBuilding(*props.solid, m, rng);
                } else if (coconut ? r < 0.85f : r < 0.15f && !tea) {
                    coconutPalm(*props.solid, *props.foliage, m, rng);
                } else if (rubber && r < 0.7f) {
                    // With r between 0.2 and 1, the limit of 0.7 gives rubber about 62% of the
                    // kept spots; the rest become broad trees.
                    rubberTree(*props.solid, *props.foliage, m, rng);
                } else if (!tea || r < 0.35f) {
                    broadTree(*props.solid, *props.foliage, m, rng);  // on tea estates, the shade trees
                }
                // Groves and estates behind the roadside: coconut palms in the lowlands and behind
                // the town shops, rubber in rows inland, tea rows up the hill slopes.
                if (tea && !town) {
                    // Five rows along the slope, each following the lie of the land from end to end.
                    for (int row = 0; row < 5; ++row) {
                        // The rows stand 1.5, 3.5, 5.5, 7.5 and 9.5 m behind the prop's spot, each
                        // farther from the road.
                        const Vec3 q = p + right * (float(side) * (1.5f + 2.0f * float(row)));
                        Vec3 a = q - fwd * 9.5f, b = q + fwd * 9.5f;
                        // Both ends are tested against the roads because a 19 m straight row can
                        // cut across a bend that its middle clears.
                        if (roads.distance(a.x, a.z) < 9.5 || roads.distance(b.x, b.z) < 9.5 || inRiver(q)) continue;
                        a.y = ground(a, p.y) - 0.15f;
                        b.y = ground(b, p.y) - 0.15f;
                        teaRow(*props.solid, a, b, 0.85f + 0.3f * u(rng));
                    }
                    continue;
                }
                // Coconut country gets one row behind a town and two elsewhere, rubber three
                // outside towns, and other land none.
                const int rows = coconut ? (town ? 1 : 2) : rubber && !town ? 3 : 0;
                for (int row = 1; row <= rows; ++row) {
                    if (u(rng) > (town ? 0.5f : 0.75f)) continue;
                    // Rubber stands in straight rows 8, 16 and 24 m back. Palms get up to 6 m of
                    // scatter, and behind a town they start at 16 m to clear the buildings.
                    const float back = (town ? 16.0f : 8.0f) * float(row) + (rubber ? 0.0f : 6.0f * u(rng));
                    Vec3 q = p + right * (float(side) * back) + fwd * (rubber ? 0.0f : (u(rng) - 0.5f) * 10.0f);
                    if (roads.distance(q.x, q.z) <= 12.0 || !clear(q, 18.0f) || inRiver(q)) continue;
                    // The height is looked up again at `q`, because the land this far back may
                    // differ from the roadside. Without land the prop's own height stays.
                    q.y = ground(q, q.y) - 0.1f;
                    if (rubber)
                        rubberTree(*props.solid, *props.foliage, at(q, 0.0f), rng);
                    else
                        coconutPalm(*props.solid, *props.foliage, at(q, 0.0f), rng);
                }
            }
        }
        // A name board before each place, on the left of the traffic, from both directions.
        for (const auto& [place, s] : road.places) {
            const world::Place& pl = w.places[std::size_t(place)];
            if (pl.kind == "junction") continue;
            for (int dir : {1, -1}) {
                // "Before" depends on the direction of travel: for a place at 500 m the boards
                // stand at 430 m and 570 m. Boards that would fall within 20 m of a road's end are
                // dropped.
                const double signAt = s - dir * 70.0;
                if (signAt < 20.0 || signAt > road.line.length() - 20.0) continue;
                world::Placement sp = w.roadPlacement(world::RoadPoint{int(ri), signAt, dir}, 6.8);
                if (!clear(sp.position, 12.0f)) continue;
                // Signs are kept as separate entries with the place's name and id instead of being
                // merged into the mesh.
                props.signs.push_back({{sp.position, sp.rotation}, pl.name, pl.id});
            }
        }
        // A bridge where the road crosses a river: parapets on the verges, a deck slab with its
        // edge beams over the road's ground, and piers standing in the water.
        if (terrain)
            for (const River& river : terrain->rivers)
                for (const BridgeSite& b : crossings(road, river)) {
                    const Vec3 c(road.line.pointAt(b.along));
                    const Vec3 fwd(road.line.headingAt(b.along));
                    const float yaw = glm::degrees(std::atan2(fwd.x, fwd.z));
                    // A slanting crossing needs a longer bridge: a 30 m river at sine 0.5 gives 60
                    // + 14 = 74 m. The 0.35 floor and the 140 m cap stop a near-parallel crossing
                    // from stretching it without end.
                    const float span = std::min(140.0f, river.width / std::max(0.35f, b.sine) + 14.0f);
                    const glm::mat4 m = at(c, yaw);
                    const Vec4 concrete(0.74f, 0.73f, 0.69f, 1), beam(0.62f, 0.61f, 0.58f, 1);
                    const float deckHalf = float(w.profile.laneWidth + w.profile.shoulderWidth + w.profile.groundWidth);
                    const float railAt = float(w.profile.laneWidth + w.profile.shoulderWidth) + 0.3f;
                    for (float s : {-1.0f, 1.0f}) {
                        addBox(*props.solid, m * at({s * railAt, 0.45f, 0}), {0.35f, 1.0f, span}, concrete);
                        addBox(*props.solid, m * at({s * deckHalf, -0.6f, 0}), {0.5f, 1.3f, span}, beam);
                    }
                    addBox(*props.solid, m * at({0, -1.0f, 0}), {2.0f * deckHalf, 0.5f, span}, beam);
                    const float water = b.water;
                    // The pier runs from 1.2 m below the road to 1.5 m below the water: road at 10
                    // and water at 4 give 6.3 m, with its foot at 2.5.
                    const float pier = c.y - 1.2f - water + 1.5f;
                    // Pairs keep 10 m from both ends: a 74 m span has them at -27, -13, 1 and 15.
                    // A span under 20 m gets none.
                    for (float z = -span * 0.5f + 10.0f; z <= span * 0.5f - 10.0f; z += 14.0f)
                        for (float x : {-deckHalf * 0.6f, deckHalf * 0.6f})
                            addBox(*props.solid, m * at({x, -1.2f - pier * 0.5f, z}), {1.2f, pier, 1.2f}, beam);
                }
    }
    return out;
}

bd::MeshPtr shelterModel() {
    auto m = std::make_shared<bd::Mesh>();
    m->name = "busShelter";
    const Vec4 post(0.55f, 0.56f, 0.58f, 1), roof(0.20f, 0.45f, 0.62f, 1), wall(0.92f, 0.88f, 0.78f, 1);
    for (float x : {-2.4f, 2.4f})
        for (float z : {-0.9f, 0.9f}) addBox(*m, at({x, 1.25f, z}), {0.15f, 2.5f, 0.15f}, post);
    addBox(*m, at({0, 2.6f, 0.1f}), {5.6f, 0.15f, 2.6f}, roof);
    // The wall closes the -Z side, so the shelter opens toward +Z.
    addBox(*m, at({0, 1.4f, -1.0f}), {5.0f, 2.4f, 0.12f}, wall);
    addBox(*m, at({0, 0.45f, -0.6f}), {4.2f, 0.1f, 0.5f}, {0.45f, 0.32f, 0.20f, 1});
    addBox(*m, at({0, 0.06f, 0}), {5.6f, 0.12f, 2.6f}, {0.62f, 0.62f, 0.60f, 1});
    return m;
}

bd::MeshPtr passengersModel() {
    auto m = std::make_shared<bd::Mesh>();
    m->name = "waitingPassengers";
    static const Vec4 clothes[] = {{0.90f, 0.90f, 0.92f, 1}, {0.85f, 0.25f, 0.30f, 1}, {0.95f, 0.70f, 0.15f, 1},
                                   {0.20f, 0.45f, 0.75f, 1}, {0.55f, 0.25f, 0.60f, 1}};
    const Vec4 skin(0.45f, 0.30f, 0.22f, 1), hair(0.08f, 0.07f, 0.06f, 1);
    const float xs[] = {-1.8f, -0.9f, 0.2f, 1.1f, 2.0f};
    // The count must match both `clothes` and `xs`. The remainders vary the people: heights run
    // 1.5, 1.6, 1.7, 1.5, 1.6, and every second person stands 0.25 forward.
    for (int i = 0; i < 5; ++i) {
        const float h = 1.5f + 0.1f * float(i % 3);
        const float z = 0.2f + 0.25f * float(i % 2);
        addBox(*m, at({xs[i], h * 0.36f, z}), {0.32f, h * 0.72f, 0.22f}, clothes[i]);
        addBox(*m, at({xs[i], h * 0.82f, z}), {0.2f, 0.22f, 0.2f}, skin);
        addBox(*m, at({xs[i], h * 0.93f, z - 0.02f}), {0.21f, 0.06f, 0.21f}, hair);
    }
    return m;
}

bd::MeshPtr fillingStationModel() {
    auto m = std::make_shared<bd::Mesh>();
    m->name = "fillingStation";
    const Vec4 white(0.95f, 0.95f, 0.93f, 1), brand(0.10f, 0.45f, 0.25f, 1), pump(0.85f, 0.20f, 0.15f, 1);
    for (float x : {-4.0f, 4.0f})
        for (float z : {-3.0f, 3.0f}) addBox(*m, at({x, 2.4f, z}), {0.3f, 4.8f, 0.3f}, white);
    addBox(*m, at({0, 5.0f, 0}), {10.0f, 0.5f, 8.0f}, white);
    // Slightly wider than the canopy above it, so the coloured band stands out on all four sides.
    addBox(*m, at({0, 4.6f, 0}), {10.1f, 0.3f, 8.1f}, brand);
    for (float x : {-2.0f, 2.0f}) {
        addBox(*m, at({x, 0.15f, 0}), {1.2f, 0.3f, 3.0f}, {0.6f, 0.6f, 0.6f, 1});
        addBox(*m, at({x, 1.0f, 0}), {0.7f, 1.5f, 0.5f}, pump);
    }
    addBox(*m, at({0, 1.6f, -7.5f}), {9.0f, 3.2f, 4.0f}, white);
    addBox(*m, at({6.5f, 3.5f, 3.5f}), {0.3f, 7.0f, 0.3f}, white);
    addBox(*m, at({6.5f, 7.0f, 3.5f}), {2.2f, 1.6f, 0.3f}, brand);
    return m;
}

bd::MeshPtr busStandModel() {
    auto m = std::make_shared<bd::Mesh>();
    m->name = "busStand";
    const Vec4 post(0.6f, 0.6f, 0.62f, 1), roof(0.72f, 0.30f, 0.16f, 1);
    for (float z = -12.0f; z <= 12.0f; z += 6.0f) addBox(*m, at({0, 1.8f, z}), {0.25f, 3.6f, 0.25f}, post);
    addBox(*m, at({0.8f, 3.7f, 0}), {4.0f, 0.2f, 26.0f}, roof);
    addBox(*m, at({-0.8f, 0.1f, 0}), {3.2f, 0.2f, 26.0f}, {0.7f, 0.7f, 0.68f, 1});
    // The benches at -9, -3, 3 and 9 fall midway between the posts, which stand every 6 m from -12
    // to 12.
    for (float z = -9.0f; z <= 9.0f; z += 6.0f) addBox(*m, at({-1.2f, 0.5f, z}), {0.6f, 0.1f, 3.0f}, {0.45f, 0.32f, 0.2f, 1});
    return m;
}

bd::MeshPtr signBoardModel() {
    auto m = std::make_shared<bd::Mesh>();
    m->name = "placeSign";
    for (float x : {-1.6f, 1.6f}) addBox(*m, at({x, 1.4f, 0}), {0.12f, 2.8f, 0.12f}, {0.6f, 0.6f, 0.6f, 1});
    addBox(*m, at({0, 2.6f, 0.0f}), {3.8f, 1.1f, 0.08f}, {0.05f, 0.42f, 0.22f, 1});
    // Lies against the -Z face of the board, so the lighter panel, and the darker border it
    // leaves, show from that side only.
    addBox(*m, at({0, 2.6f, -0.05f}), {3.6f, 0.95f, 0.02f}, {0.07f, 0.50f, 0.27f, 1});
    return m;
}

bd::MeshPtr townBoardModel() {
    auto m = std::make_shared<bd::Mesh>();
    m->name = "townBoard";
    // The posts and both panels are placed from this one height, so changing the constant moves
    // the whole board. The posts end at y + 1.0, just above the panel's top edge at y + 0.95.
    const float y = kTownBoardTextHeight;
    for (float x : {-2.0f, 2.0f}) addBox(*m, at({x, (y + 1.0f) * 0.5f, 0}), {0.14f, y + 1.0f, 0.14f}, {0.6f, 0.6f, 0.6f, 1});
    addBox(*m, at({0, y, 0.0f}), {4.6f, 1.9f, 0.08f}, {0.05f, 0.42f, 0.22f, 1});
    addBox(*m, at({0, y, -0.05f}), {4.4f, 1.75f, 0.02f}, {0.07f, 0.50f, 0.27f, 1});
    return m;
}

}  // namespace scenes
