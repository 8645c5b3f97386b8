// Power poles, kilometre posts and direction signs, placed from the roads and places of the world.
#include "scenes/island/RoadFurniture.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtx/quaternion.hpp>

#include "scenes/island/PropModels.h"

namespace scenes {

using bd::Vec3;
using bd::Vec4;

namespace {

glm::mat4 pose(const world::Placement& p) {
    return glm::translate(glm::mat4(1.0f), p.position) * glm::mat4_cast(p.rotation);
}

bool namesATown(const world::Place& p) { return p.kind == "town" || p.kind == "small town" || p.kind == "bus stand"; }

// The writing on a model placed at `p`, `height` above its foot, just in front of its face.
RoadText writing(const world::Placement& p, float height, std::string text, float letter, float width) {
    return {{p.position + p.rotation * Vec3(0, height, -0.1f), p.rotation}, std::move(text), letter, width};
}

// A way out of a place along a road: the road, where the place lies on it, and which way is out.
struct Arm {
    int road;
    double at;
    int dir;
};

std::vector<Arm> armsOf(const world::World& w, int place) {
    std::vector<Arm> out;
    for (std::size_t r = 0; r < w.roads.size(); ++r)
        for (const auto& [p, s] : w.roads[r].places) {
            if (p != place) continue;
            if (s > 30.0) out.push_back({int(r), s, -1});
            if (s < w.roads[r].line.length() - 30.0) out.push_back({int(r), s, 1});
        }
    return out;
}

// Where a way out leads: the first town along it, or else the place at its far end; with the distance.
std::pair<const world::Place*, double> leadsTo(const world::World& w, const Arm& a) {
    const world::Place *town = nullptr, *end = nullptr;
    double townAt = 1e18, endAt = 0.0;
    for (const auto& [p, s] : w.roads[std::size_t(a.road)].places) {
        const double d = (s - a.at) * a.dir;
        if (d < 40.0) continue;
        const world::Place& place = w.places[std::size_t(p)];
        if (namesATown(place) && d < townAt) townAt = d, town = &place;
        if (d > endAt) endAt = d, end = &place;
    }
    if (town) return {town, townAt};
    return {end, endAt};
}

// A stretch of wire from `a` to `b`: the four long faces of a thin square rod (no end caps,
// which nobody sees), in the dark grey of old cable.
void addWire(bd::Mesh& mesh, Vec3 a, Vec3 b) {
    constexpr float kHalf = 0.018f;
    const Vec3 along = b - a;
    if (glm::length(along) < 0.1f) return;
    const Vec3 dir = glm::normalize(along);
    const Vec3 side = glm::normalize(glm::cross(dir, Vec3(0, 1, 0))) * kHalf;
    const Vec3 up = glm::normalize(glm::cross(side, dir)) * kHalf;
    const Vec3 corner[4] = {side + up, -side + up, -side - up, side - up};
    for (int k = 0; k < 4; ++k) {
        const Vec3 p = corner[k], q = corner[(k + 1) % 4];
        const Vec3 normal = glm::normalize(p + q);
        const auto base = std::uint32_t(mesh.positions.size());
        for (const Vec3& v : {a + p, b + p, b + q, a + q}) {
            mesh.positions.push_back(v);
            mesh.normals.push_back(normal);
        }
        // Wound to face outward, as the renderer culls back faces.
        if (glm::dot(glm::cross(b - a, q - p), normal) > 0.0f)
            mesh.indices.insert(mesh.indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
        else
            mesh.indices.insert(mesh.indices.end(), {base, base + 2, base + 1, base, base + 3, base + 2});
    }
    mesh.uvs.resize(mesh.positions.size(), bd::Vec2(0.0f));
    mesh.colors.resize(mesh.positions.size() - 16, Vec4(1.0f));
    mesh.colors.resize(mesh.positions.size(), Vec4(0.12f, 0.12f, 0.13f, 1));
}

Vec3 headingOut(const world::World& w, const Arm& a, double out) {
    const world::Road& road = w.roads[std::size_t(a.road)];
    const double s = std::clamp(a.at + a.dir * out, 0.0, road.line.length());
    return Vec3(road.line.headingAt(s)) * float(a.dir);
}

}  // namespace

std::string realKilometres(const world::World& w, double metres) {
    const long km = std::max(1L, std::lround(metres * realMetresPerMetre(w) / 1000.0));
    return std::to_string(km) + " km";
}

void addPowerLine(RoadsideProps& props, int road, const FurnitureSite& site) {
    const world::World& w = site.world;
    const world::Road& r = w.roads[std::size_t(road)];
    const double left = w.profile.shoulderOuter() + 2.6;
    bool haveLast = false;
    glm::mat4 last(1.0f);
    for (double s = kPowerPoleSpacing * 0.5; s < r.line.length() - 10.0; s += kPowerPoleSpacing) {
        const world::Placement p = w.roadPlacement(world::RoadPoint{road, s, 1}, left);
        // Poles keep off the other roads, the stops and stands, and the rivers.
        if (site.roadDistance(p.position.x, p.position.z) < left - 0.5 || !site.clear(p.position, 24.0f) ||
            site.inRiver(p.position)) {
            haveLast = false;
            continue;
        }
        // Turned so the cross arm lies across the road and the wires run along it.
        const glm::mat4 m = pose(p) * glm::rotate(glm::mat4(1.0f), glm::radians(90.0f), Vec3(0, 1, 0));
        site.place(props, "power_pole", glm::translate(m, Vec3(0, -0.3f, 0)));
        if (haveLast) {
            // Each wire hangs in two stretches, sagging to its middle.
            for (float z : kPowerWireOffsets) {
                const Vec3 a(last * glm::vec4(0, kPowerPoleHeight - 0.55f, z, 1)),
                    b(m * glm::vec4(0, kPowerPoleHeight - 0.55f, z, 1));
                const Vec3 mid = (a + b) * 0.5f - Vec3(0, 0.7f, 0);
                for (const auto& [from, to] : {std::pair{a, mid}, std::pair{mid, b}}) addWire(*props.solid, from, to);
            }
        }
        last = m;
        haveLast = true;
    }
}

void addKmPosts(RoadsideProps& props, int road, const FurnitureSite& site) {
    const world::World& w = site.world;
    const world::Road& r = w.roads[std::size_t(road)];
    const double left = w.profile.shoulderOuter() + 0.7;
    for (int dir : {1, -1}) {
        for (double s = kKmPostSpacing * 0.5; s < r.line.length() - 30.0; s += kKmPostSpacing) {
            // The next town ahead on this road in the direction of travel.
            const world::Place* town = nullptr;
            double ahead = 1e18;
            for (const auto& [p, ps] : r.places) {
                const double d = (ps - s) * dir;
                if (d > 30.0 && d < ahead && namesATown(w.places[std::size_t(p)])) {
                    ahead = d;
                    town = &w.places[std::size_t(p)];
                }
            }
            if (!town) continue;
            const world::Placement p = w.roadPlacement(world::RoadPoint{road, s, dir}, left);
            if (site.roadDistance(p.position.x, p.position.z) < left - 0.5 || !site.clear(p.position, 14.0f)) continue;
            site.place(props, "km_post", pose(p));
            props.texts.push_back(
                writing(p, kKmPostTextHeight, town->name + "\n" + realKilometres(w, ahead), 0.07f, 0.34f));
        }
    }
}

void addDirectionSigns(RoadsideProps& props, int road, const FurnitureSite& site) {
    const world::World& w = site.world;
    const world::Road& r = w.roads[std::size_t(road)];
    constexpr double kBefore = 115.0;
    for (const auto& [place, s] : r.places) {
        const std::vector<Arm> arms = armsOf(w, place);
        if (arms.size() < 3) continue;
        for (const Arm& in : arms) {
            if (in.road != road) continue;
            // The sign stands on this way in, before the place, facing the traffic coming in.
            const double signAt = in.at + in.dir * kBefore;
            if (signAt < 20.0 || signAt > r.line.length() - 20.0) continue;
            const world::Placement p =
                w.roadPlacement(world::RoadPoint{road, signAt, -in.dir}, w.profile.shoulderOuter() + 2.0);
            if (!site.clear(p.position, 12.0f)) continue;
            const Vec3 coming = -headingOut(w, in, 30.0);
            std::vector<std::pair<float, std::string>> lines;
            for (const Arm& out : arms) {
                if (out.road == in.road && out.dir == in.dir) continue;
                const auto [to, far] = leadsTo(w, out);
                if (!to) continue;
                // Which way it leads, from where the way heads a little way out of the place.
                const Vec3 going = glm::normalize(
                    Vec3(w.roadPosition(world::RoadPoint{out.road, out.at + out.dir * 150.0, out.dir}, 0.0) -
                         w.roadPosition(world::RoadPoint{out.road, out.at, out.dir}, 0.0)));
                const float turn = std::atan2(coming.z * going.x - coming.x * going.z, glm::dot(coming, going));
                const float degrees = std::abs(glm::degrees(turn));
                const char* arrow = degrees < 20.0f   ? "\u2191"
                                    : degrees < 65.0f ? (turn > 0.0f ? "\u2197" : "\u2196")
                                                      : (turn > 0.0f ? "\u2192" : "\u2190");
                // Each way in two lines: arrow, English name and distance, then the name in
                // Sinhala and Tamil.
                std::string text = std::string(arrow) + " " + to->name + "  " + realKilometres(w, far);
                if (const world::PlaceName* n = site.names ? site.names->byId(to->id) : nullptr)
                    text += "\n" + n->sinhala + "  " + n->tamil;
                lines.push_back({turn, text});
            }
            if (lines.empty()) continue;
            std::sort(lines.begin(), lines.end());
            std::string text;
            for (const auto& [turn, line] : lines) text += (text.empty() ? "" : "\n") + line;
            site.place(props, "direction_sign", pose(p));
            props.texts.push_back(writing(p, kDirectionSignTextHeight, text, 0.17f, 3.7f));
        }
    }
}

}  // namespace scenes
