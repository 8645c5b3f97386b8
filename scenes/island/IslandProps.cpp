// Roadside prop placement and the small prop models, all from boxes and quads.
#include "scenes/island/IslandProps.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <random>
#include <unordered_map>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtx/quaternion.hpp>

#include "scenes/island/NightDressing.h"
#include "scenes/island/PropLibrary.h"
#include "scenes/island/RoadFurniture.h"
#include "world/RoadGeometry.h"
#include "world/RoadsideLoader.h"
#include "world/WorldLoader.h"

namespace scenes {

using bd::Vec3;
using bd::Vec4;

namespace {

glm::mat4 at(Vec3 p, float yawDegrees = 0.0f) { return propAt(p, yawDegrees); }

// Appends the library model `name` moved by `xf`: single-sided parts to `solid`, double-sided ones
// (leaves) to `foliage`, colours scaled by `tint`; the placement is kept for the colliders.
void place(RoadsideProps& props, const PropLibrary& lib, const std::string& name, const glm::mat4& xf,
           float tint = 1.0f) {
    props.placed.push_back({name, xf});
    const bd::Model& model = lib.model(name);
    for (const bd::ModelPart& part : model.parts) {
        if (!part.mesh) continue;
        bd::Mesh& into = part.doubleSided ? *props.foliage : *props.solid;
        const std::size_t first = into.positions.size();
        into.append(*part.mesh, xf);
        into.colors.resize(into.positions.size(), Vec4(1.0f));
        if (tint != 1.0f)
            for (std::size_t i = first; i < into.colors.size(); ++i)
                into.colors[i] = Vec4(Vec3(into.colors[i]) * tint, into.colors[i].a);
    }
}

// A tree of `kind` with `variants` models, turned and sized at random.
void tree(RoadsideProps& props, const PropLibrary& lib, const char* kind, int variants, Vec3 p, std::minstd_rand& rng) {
    std::uniform_real_distribution<float> u(0.0f, 1.0f);
    const int k = int(u(rng) * float(variants)) % variants;
    const float size = 0.85f + 0.3f * u(rng);
    place(props, lib, std::string(kind) + "_" + std::to_string(k), glm::scale(at(p, 360.0f * u(rng)), Vec3(size)),
          0.85f + 0.3f * u(rng));
}

// Road centre-line samples in 50 m cells, to keep props off every road.
class RoadIndex {
public:
    explicit RoadIndex(const world::World& w) {
        for (const world::Road& r : w.roads)
            for (const glm::dvec3& p : r.line.samples()) cells_[key(p.x, p.z)].push_back({float(p.x), float(p.z)});
    }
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
        return (long long)(std::floor(x / kCell)) * 1000003LL + (long long)(std::floor(z / kCell));
    }
    std::unordered_map<long long, std::vector<glm::vec2>> cells_;
};

// The names on the town shops' boards, in turn.
std::string shopName(int i) {
    static const char* names[] = {"Perera Stores",  "Silva Hardware",    "New Lanka Bakery",    "Sampath Pharmacy",
                                  "Hotel Nuwara",   "Fernando Textiles", "Lakshmi Jewellers",   "Ruhuna Tea Centre",
                                  "Janatha Stores", "Saman Motors",      "Nimal Communication", "Sea View Restaurant",
                                  "Dias Book Shop", "Gamini Tailors",    "Kumari Grocery",      "Rathna Hotel"};
    return names[std::size_t(i) % std::size(names)];
}

}  // namespace

double realMetresPerMetre(const world::World& w) {
    // A degree of latitude is about 110.6 km at the island's latitudes.
    return 110600.0 / projectionOf(w).metresPerDegreeLat;
}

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
            if (std::abs(den) < 1e-9) continue;
            const double t = ((c.x - a.x) * q.y - (c.y - a.y) * q.x) / den;
            const double v = ((c.x - a.x) * r.y - (c.y - a.y) * r.x) / den;
            if (t < 0.0 || t > 1.0 || v < 0.0 || v > 1.0) continue;
            const double sine = std::abs(den) / (glm::length(r) * glm::length(q));
            out.push_back({dist[i] + (dist[i + 1] - dist[i]) * t, float(sine),
                           river.water[k] + (river.water[k + 1] - river.water[k]) * float(v)});
        }
    }
    return out;
}

namespace {

// What every roadside placement consults: the world, its roads and land, and the spots kept clear.
struct RoadsideSite {
    const world::World& w;
    const IslandTerrain* terrain;
    const RoadIndex& roads;
    const PropLibrary& lib;
    const world::RoadsideRules& rules;
    double up;
    IslandProjection proj;
    // Spots kept clear for the route objects' shelters, pumps and boards.
    std::vector<glm::vec3> keepClear;

    // Nothing stands in a river's channel.
    bool inRiver(const Vec3& p) const {
        if (!terrain) return false;
        for (const River& r : terrain->rivers)
            for (const glm::dvec2& c : r.course)
                if (std::hypot(c.x - p.x, c.y - p.z) < r.width * 0.5 + 12.0) return true;
        return false;
    }
    // The land's height where a prop stands back from the road, or the road's own height without land.
    float ground(const Vec3& p, float fallback) const { return terrain ? terrain->heightAt(p.x, p.z) : fallback; }
    bool clear(const glm::vec3& p, float r) const {
        for (const glm::vec3& q : keepClear)
            if (std::hypot(q.x - p.x, q.z - p.z) < r) return false;
        return true;
    }
};

// The random draws of the roadside, shared by all roads in turn so every island grows alike.
struct RoadsideDraws {
    std::minstd_rand rng{20240611u};
    std::uniform_real_distribution<float> u{0.0f, 1.0f};
    float next() { return u(rng); }
};

// Town stretches: within the town reach of a town, small town or bus stand along this road.
bool townNear(const world::World& w, const world::Road& road, double s, double reach) {
    for (const auto& [place, ps] : road.places) {
        const std::string& kind = w.places[std::size_t(place)].kind;
        if ((kind == "town" || kind == "small town" || kind == "bus stand") && std::abs(ps - s) < reach) return true;
    }
    return false;
}

// Distance along the road of its centre-line sample nearest to `p`.
double alongNearest(const world::Road& road, const Vec3& p) {
    double along = 0.0, best = 1e18;
    const auto& pts = road.line.samples();
    for (std::size_t i = 0; i < pts.size(); ++i) {
        const double d = std::hypot(pts[i].x - p.x, pts[i].z - p.z);
        if (d < best) {
            best = d;
            along = road.line.distances()[i];
        }
    }
    return along;
}

// Tea rows up the slope behind `p`, each following the lie of the land from end to end.
void addTeaRows(RoadsideProps& props, const RoadsideSite& site, RoadsideDraws& draws, Vec3 p, Vec3 fwd, Vec3 right,
                int side) {
    const world::RoadsideRules::TeaRows& tea = site.rules.teaRows;
    const float half = tea.length * 0.5f;
    for (int row = 0; row < tea.rows; ++row) {
        const Vec3 q = p + right * (float(side) * (tea.firstBack + tea.spacing * float(row)));
        Vec3 a = q - fwd * half, b = q + fwd * half;
        if (site.roads.distance(a.x, a.z) < tea.roadClearance || site.roads.distance(b.x, b.z) < tea.roadClearance ||
            site.inRiver(q))
            continue;
        a.y = site.ground(a, p.y) - 0.15f;
        b.y = site.ground(b, p.y) - 0.15f;
        const float length = glm::length(b - a);
        const glm::mat4 rowPlace = glm::translate(glm::mat4(1.0f), (a + b) * 0.5f - Vec3(0, 0.05f, 0)) *
                                   glm::mat4_cast(glm::rotation(Vec3(1, 0, 0), (b - a) / length)) *
                                   glm::scale(glm::mat4(1.0f), Vec3(length, 1.0f, 1.0f));
        place(props, site.lib, "tea_row", rowPlace, 0.85f + 0.3f * draws.next());
    }
}

// Grove rows behind the roadside: coconut palms in the lowlands and behind the town shops,
// rubber in rows inland.
void addGroveRows(RoadsideProps& props, const RoadsideSite& site, RoadsideDraws& draws, Vec3 p, Vec3 fwd, Vec3 right,
                  int side, bool town, bool coconut, bool rubber) {
    const world::RoadsideRules::Groves& groves = site.rules.groves;
    const int rows = coconut ? (town ? groves.townRows : groves.coconutRows) : rubber && !town ? groves.rubberRows : 0;
    for (int row = 1; row <= rows; ++row) {
        if (draws.next() > (town ? 0.5f : 0.75f)) continue;
        const float back =
            (town ? groves.townSpacing : groves.countrySpacing) * float(row) + (rubber ? 0.0f : 6.0f * draws.next());
        Vec3 q = p + right * (float(side) * back) + fwd * (rubber ? 0.0f : (draws.next() - 0.5f) * 10.0f);
        if (site.roads.distance(q.x, q.z) <= groves.roadClearance || !site.clear(q, groves.clearOfRouteObjects) ||
            site.inRiver(q))
            continue;
        q.y = site.ground(q, q.y) - 0.1f;
        if (rubber)
            tree(props, site.lib, "rubber_tree", kRubberTreeVariants, q, draws.rng);
        else
            tree(props, site.lib, "coconut_palm", kPalmVariants, q, draws.rng);
    }
}

// A town shop facing the road at `m`, its name board and night glow, and every other one a street lamp.
void addShop(RoadsideProps& props, const RoadsideSite& site, RoadsideDraws& draws, int& shops, const glm::mat4& m,
             float yaw, Vec3 foot, float r) {
    place(props, site.lib, "shop_" + std::to_string(int(draws.next() * kShopVariants) % kShopVariants), m);
    // The shop's name on its board, read from the road.
    props.texts.push_back(
        {{Vec3(m * glm::vec4(0, 3.3f, 0.14f, 1)), glm::angleAxis(glm::radians(yaw + 180.0f), Vec3(0, 1, 0))},
         shopName(shops++),
         0.3f,
         4.2f});
    addShopGlow(*props.nightGlow, m);
    // A street lamp on the road edge in front of every other shop, its arm over the road.
    if (r < 0.5f && site.roads.distance(foot.x, foot.z) > 8.5)
        props.streetLamps.push_back(addStreetLamp(*props.solid, *props.nightGlow, at(foot, yaw)));
}

// What stands at one roadside spot of road `road` on `side`: a shop in town, else a tree by the
// land's height and climate, and the groves or tea rows behind it.
void addRoadsideSpot(RoadsideProps& props, const RoadsideSite& site, RoadsideDraws& draws, int& shops,
                     const world::Road& road, const world::Placement& base, int side) {
    const world::RoadsideRules::Spots& spots = site.rules.spots;
    const world::RoadsideRules::Climate& climate = site.rules.climate;
    const double along = alongNearest(road, base.position);
    const Vec3 fwd(road.line.headingAt(along));
    const Vec3 right(fwd.z, 0.0f, -fwd.x);
    const bool town = townNear(site.w, road, along, spots.townReach);
    const float r = draws.next();
    if (!town && r < spots.gapShare) return;  // gaps between the trees
    const float extra = town ? 2.0f + 2.0f * draws.next() : (draws.next() * 14.0f);
    Vec3 p = base.position + right * (float(side) * extra) + fwd * ((draws.next() - 0.5f) * 6.0f);
    if (site.roads.distance(p.x, p.z) < (town ? spots.townSetback : spots.countrySetback) ||
        !site.clear(p, spots.clearOfRouteObjects) || site.inRiver(p))
        return;
    p.y -= 0.45f;
    // What grows here goes by the real height and the wet south-west: coconut palms
    // by the sea and in the lowlands, rubber estates inland in the wet zone, tea on
    // the hills, broad trees elsewhere.
    const double elevation = std::max(0.0, double(p.y)) / site.up;
    const bool wetZone = site.proj.lonAt(p.x) < climate.wetZoneWestOf && site.proj.latAt(p.z) > climate.wetZoneNorthOf;
    const bool coconut = elevation < climate.coconutTop && !(wetZone && elevation > climate.wetLowlandTop);
    const bool rubber = wetZone && elevation >= climate.wetLowlandTop && elevation < climate.teaFrom;
    const bool tea = elevation >= climate.teaFrom;
    // Face the road: +Z of a building looks toward the centre line.
    const float yaw = glm::degrees(std::atan2(-right.x * float(side), -right.z * float(side)));
    const glm::mat4 m = at(p, yaw);
    if (town) {
        addShop(props, site, draws, shops, m, yaw, p - right * (float(side) * (extra + 1.2f)), r);
    } else if (coconut ? r < 0.85f : r < 0.15f && !tea) {
        tree(props, site.lib, "coconut_palm", kPalmVariants, p, draws.rng);
    } else if (rubber && r < 0.7f) {
        tree(props, site.lib, "rubber_tree", kRubberTreeVariants, p, draws.rng);
    } else if (!tea || r < 0.35f) {
        tree(props, site.lib, "broad_tree", kBroadTreeVariants, p, draws.rng);  // on tea estates, the shade trees
    }
    if (tea && !town)
        addTeaRows(props, site, draws, p, fwd, right, side);
    else
        addGroveRows(props, site, draws, p, fwd, right, side, town, coconut, rubber);
}

// The greenery and town shops along both sides of road `ri`.
void addGreeneryAndShops(RoadsideProps& props, const RoadsideSite& site, RoadsideDraws& draws, int& shops, int ri) {
    const world::Road& road = site.w.roads[std::size_t(ri)];
    for (int side : {-1, 1})
        for (const world::Placement& base :
             world::roadsidePlacements(site.w, ri, site.rules.spots.spacing, side * site.rules.spots.sideOffset))
            addRoadsideSpot(props, site, draws, shops, road, base, side);
}

// A name board before each place on road `ri`, on the left of the traffic, from both directions.
void addNameBoards(RoadsideProps& props, const RoadsideSite& site, int ri) {
    const world::Road& road = site.w.roads[std::size_t(ri)];
    const world::RoadsideRules::NameBoards& boards = site.rules.nameBoards;
    for (const auto& [place, s] : road.places) {
        const world::Place& pl = site.w.places[std::size_t(place)];
        if (pl.kind == "junction") continue;
        for (int dir : {1, -1}) {
            const double signAt = s - dir * boards.before;
            if (signAt < 20.0 || signAt > road.line.length() - 20.0) continue;
            world::Placement sp = site.w.roadPlacement(world::RoadPoint{ri, signAt, dir}, boards.offset);
            if (!site.clear(sp.position, boards.clearOfRouteObjects)) continue;
            props.signs.push_back({{sp.position, sp.rotation}, pl.name, pl.id});
        }
    }
}

// A bridge where `road` crosses a river at `b`: parapets on the verges, a deck slab with its
// edge beams over the road's ground, and piers standing in the water.
void addBridge(RoadsideProps& props, const RoadsideSite& site, const world::Road& road, const River& river,
               const BridgeSite& b) {
    const world::World& w = site.w;
    const float span = std::min(90.0f, river.width / std::max(0.5f, b.sine) + 14.0f);
    const Vec4 concrete(0.74f, 0.73f, 0.69f, 1), beam(0.62f, 0.61f, 0.58f, 1);
    const float deckHalf = float(w.profile.laneWidth + w.profile.shoulderWidth + w.profile.groundWidth);
    const float railAt = float(w.profile.laneWidth + w.profile.shoulderWidth) + 0.3f;
    // A side with a bus stop, terminal bay or filling station at the bridge keeps
    // its verge open (the bus pulls in there).
    bool open[2] = {false, false};
    for (const glm::vec3& q : site.keepClear) {
        const Vec3 c(road.line.pointAt(b.along));
        if (std::hypot(q.x - c.x, q.z - c.z) > span * 0.5f + 30.0f) continue;
        const Vec3 fwd(road.line.headingAt(b.along));
        const float side = (q.x - c.x) * fwd.z - (q.z - c.z) * fwd.x;  // > 0 on the right
        open[side > 0.0f ? 1 : 0] = true;
    }
    // The bridge in pieces a few metres long, each laid along the road where it lies,
    // so the parapets follow a curve and never reach into the lanes.
    const float piece = site.rules.bridges.piece;
    const int pieces = std::max(1, int(std::ceil(span / piece)));
    for (int k = 0; k < pieces; ++k) {
        const double along = b.along + (double(k) + 0.5 - pieces * 0.5) * piece;
        if (along < 0.0 || along > road.line.length()) continue;
        const Vec3 c(road.line.pointAt(along));
        const Vec3 fwd(road.line.headingAt(along));
        const float yaw = glm::degrees(std::atan2(fwd.x, fwd.z));
        const glm::mat4 m = at(c, yaw);
        const glm::quat turn = glm::angleAxis(glm::radians(yaw), Vec3(0, 1, 0));
        for (int side = 0; side < 2; ++side) {
            const float x = (side == 1 ? 1.0f : -1.0f);
            if (!open[side]) {
                addBox(*props.solid, m * at({x * railAt, 0.45f, 0}), {0.35f, 1.0f, piece + 0.1f}, concrete);
                props.walls.push_back(
                    {{c + turn * Vec3(x * railAt, 0.45f, 0), turn}, Vec3(0.175f, 0.5f, piece * 0.5f)});
            }
            addBox(*props.solid, m * at({x * deckHalf, -0.6f, 0}), {0.5f, 1.3f, piece + 0.1f}, beam);
        }
        addBox(*props.solid, m * at({0, -1.0f, 0}), {2.0f * deckHalf, 0.5f, piece + 0.1f}, beam);
        if (k % 2 == 1 && k + 1 < pieces) {
            const float pier = c.y - 1.2f - b.water + 1.5f;
            for (float px : {-deckHalf * 0.6f, deckHalf * 0.6f})
                addBox(*props.solid, m * at({px, -1.2f - pier * 0.5f, piece * 0.5f}), {1.2f, pier, 1.2f}, beam);
        }
    }
}

// The bridges of road `ri` over every river it crosses.
void addBridges(RoadsideProps& props, const RoadsideSite& site, int ri) {
    if (!site.terrain) return;
    const world::Road& road = site.w.roads[std::size_t(ri)];
    for (const River& river : site.terrain->rivers)
        for (const BridgeSite& b : crossings(road, river)) addBridge(props, site, road, river, b);
}

// The props of a road group, its meshes made on first use.
RoadsideProps& groupOf(std::map<std::string, RoadsideProps>& out, const world::Road& road) {
    RoadsideProps& props = out[road.alwaysOpen() ? std::string("open") : road.section];
    if (!props.solid) {
        props.solid = std::make_shared<bd::Mesh>();
        props.solid->name = "roadsideSolid";
        props.foliage = std::make_shared<bd::Mesh>();
        props.foliage->name = "roadsideFoliage";
        props.nightGlow = std::make_shared<bd::Mesh>();
        props.nightGlow->name = "roadsideNightGlow";
    }
    return props;
}

}  // namespace

std::map<std::string, RoadsideProps> buildRoadsideProps(const world::World& w, const IslandTerrain* terrain) {
    std::map<std::string, RoadsideProps> out;
    const RoadIndex roads(w);
    RoadsideSite site{
        w, terrain, roads, PropLibrary::shared(), world::gameRoadside(), elevationScale(w), projectionOf(w), {}};
    for (const world::RouteObject& o : w.whelRod) {
        for (const auto& s : o.busStops) site.keepClear.push_back(s.shelter.position);
        for (const auto& t : o.terminals) site.keepClear.push_back(t.bay.position);
        for (const auto& g : o.gasStations) site.keepClear.push_back(g.forecourt.position);
        for (const auto& c : o.checkpoints) site.keepClear.push_back(c.sign.position);
    }

    // The direction signs name their places in Sinhala and Tamil too, when the names file reads.
    std::optional<world::PlaceNames> names;
    try {
        names = world::PlaceNames::fromFile(world::PlaceNames::defaultPath(), w);
    } catch (const world::LoadError&) {}
    const FurnitureSite furniture{
        w,
        [&](const glm::vec3& p, float r) { return site.clear(p, r); },
        [&](double x, double z) { return roads.distance(x, z); },
        [&](const glm::vec3& p) { return site.inRiver(p); },
        [&](RoadsideProps& props, const std::string& name, const glm::mat4& xf) { place(props, site.lib, name, xf); },
        names ? &*names : nullptr};

    int shops = 0;
    RoadsideDraws draws;
    for (std::size_t ri = 0; ri < w.roads.size(); ++ri) {
        RoadsideProps& props = groupOf(out, w.roads[ri]);
        addGreeneryAndShops(props, site, draws, shops, int(ri));
        addPowerLine(props, int(ri), furniture);
        addKmPosts(props, int(ri), furniture);
        addDirectionSigns(props, int(ri), furniture);
        addNameBoards(props, site, int(ri));
        addBridges(props, site, int(ri));
    }
    return out;
}

bd::MeshPtr shelterModel() { return PropLibrary::shared().solidMesh("shelter"); }
bd::MeshPtr passengersModel() { return PropLibrary::shared().solidMesh("passengers"); }
bd::MeshPtr fillingStationModel() { return PropLibrary::shared().solidMesh("filling_station"); }
bd::MeshPtr busStandModel() { return PropLibrary::shared().solidMesh("bus_stand"); }
bd::MeshPtr signBoardModel() { return PropLibrary::shared().solidMesh("sign_board"); }
bd::MeshPtr townBoardModel() { return PropLibrary::shared().solidMesh("town_board"); }

}  // namespace scenes
