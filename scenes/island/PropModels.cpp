// The game's own prop models, made from boxes and quads: bus-stop shelter, waiting passengers
// (as a group and one by one), filling station, bus stand, sign and town boards, the bus stop sign,
// kilometre posts, direction signs, power poles, coconut palms, broad trees, rubber trees, a tea
// row and town shops. tools/make_models writes them as the glTF files under data/models, which the
// game loads; an artist may replace any of those files.
#include "scenes/island/PropModels.h"

#include <cmath>
#include <random>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtx/quaternion.hpp>

#include "scenes/island/IslandProps.h"

namespace scenes {

using bd::Vec3;
using bd::Vec4;

glm::mat4 propAt(Vec3 p, float yawDegrees) {
    return glm::rotate(glm::translate(glm::mat4(1.0f), p), glm::radians(yawDegrees), Vec3(0, 1, 0));
}

void addBox(bd::Mesh& mesh, const glm::mat4& xf, Vec3 size, Vec4 color) {
    static const bd::MeshPtr unit = bd::meshes::box({1, 1, 1});
    const std::size_t first = mesh.positions.size();
    mesh.append(*unit, xf * glm::scale(glm::mat4(1.0f), size));
    mesh.colors.resize(first, Vec4(1.0f));
    mesh.colors.resize(mesh.positions.size(), color);
}

namespace {

// A quad through four corners (counter-clockwise from its face side).
void addQuad(bd::Mesh& mesh, Vec3 a, Vec3 b, Vec3 c, Vec3 d, Vec4 color) {
    const auto base = std::uint32_t(mesh.positions.size());
    const Vec3 n = glm::normalize(glm::cross(b - a, c - a));
    for (const Vec3& p : {a, b, c, d}) {
        mesh.positions.push_back(p);
        mesh.normals.push_back(n);
    }
    mesh.uvs.resize(mesh.positions.size(), bd::Vec2(0.0f));
    mesh.colors.resize(mesh.positions.size() - 4, Vec4(1.0f));
    mesh.colors.resize(mesh.positions.size(), color);
    mesh.indices.insert(mesh.indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
}

glm::mat4 at(Vec3 p, float yawDegrees = 0.0f) { return propAt(p, yawDegrees); }

Vec4 shade(Vec4 c, float f) { return {c.r * f, c.g * f, c.b * f, c.a}; }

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
        addBox(solid, base * glm::translate(glm::mat4(1.0f), mid) * r,
               {0.32f - 0.04f * float(i), len, 0.32f - 0.04f * float(i)}, shade(bark, 0.9f + 0.1f * float(i)));
        p += dir * len;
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
        const Vec3 mid = top + out * (length * 0.55f) + Vec3(0, 0.35f, 0);
        const Vec3 tip = top + out * length + Vec3(0, -1.3f - 0.6f * u(rng), 0);
        const Vec4 leaf = shade(Vec4(0.28f, 0.55f, 0.18f, 1), 0.8f + 0.35f * u(rng));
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
    addBox(foliage, base * at({0, trunk + crown * 0.45f, 0}, 20.0f + 40.0f * u(rng)),
           {crown * 1.6f, crown, crown * 1.6f}, leaf);
    addBox(foliage, base * at({0.3f, trunk + crown * 0.95f, -0.2f}, 45.0f), {crown * 1.1f, crown * 0.7f, crown * 1.1f},
           shade(leaf, 1.12f));
}

// A rubber tree: a slim straight grey trunk and a small high crown.
void rubberTree(bd::Mesh& solid, bd::Mesh& foliage, const glm::mat4& base, std::minstd_rand& rng) {
    std::uniform_real_distribution<float> u(0.0f, 1.0f);
    const float trunk = 5.5f + 2.0f * u(rng);
    addBox(solid, base * at({0, trunk * 0.5f, 0}), {0.3f, trunk, 0.3f}, {0.55f, 0.53f, 0.48f, 1});
    const float crown = 2.2f + 0.8f * u(rng);
    addBox(foliage, base * at({0, trunk + crown * 0.3f, 0}, 45.0f * u(rng)), {crown * 1.3f, crown, crown * 1.3f},
           shade(Vec4(0.20f, 0.40f, 0.16f, 1), 0.8f + 0.3f * u(rng)));
}

// A town shop or house, its front (+Z) facing the road.
void townBuilding(bd::Mesh& solid, const glm::mat4& base, std::minstd_rand& rng) {
    static const Vec4 walls[] = {{0.95f, 0.90f, 0.75f, 1}, {0.98f, 0.80f, 0.55f, 1}, {0.75f, 0.88f, 0.80f, 1},
                                 {0.95f, 0.70f, 0.65f, 1}, {0.80f, 0.85f, 0.95f, 1}, {0.97f, 0.97f, 0.93f, 1},
                                 {0.90f, 0.75f, 0.90f, 1}};
    static const Vec4 signs[] = {
        {0.85f, 0.15f, 0.12f, 1}, {0.12f, 0.35f, 0.70f, 1}, {0.95f, 0.75f, 0.10f, 1}, {0.15f, 0.55f, 0.25f, 1}};
    std::uniform_int_distribution<int> pick(0, 1000);
    std::uniform_real_distribution<float> u(0.0f, 1.0f);
    const float w = 6.0f + 4.0f * u(rng), d = 7.0f + 4.0f * u(rng);
    const float h = pick(rng) % 3 == 0 ? 6.5f : 3.6f;
    const Vec4 wall = walls[std::size_t(pick(rng)) % std::size(walls)];
    addBox(solid, base * at({0, h * 0.5f, -d * 0.5f}), {w, h, d}, wall);
    // Roof: red clay tiles on a low pitch, or a flat concrete roof with a parapet.
    if (h < 5.0f) {
        const float rise = 1.4f;
        const Vec4 tile(0.68f, 0.28f, 0.18f, 1);
        const glm::mat4 r = base * at({0, h, -d * 0.5f});
        auto P = [&](float x, float y, float z) { return Vec3(r * glm::vec4(x, y, z, 1)); };
        const float ow = w * 0.5f + 0.4f, od = d * 0.5f + 0.5f;
        addQuad(solid, P(-ow, 0, od), P(ow, 0, od), P(ow, rise, 0), P(-ow, rise, 0), tile);
        addQuad(solid, P(ow, 0, -od), P(-ow, 0, -od), P(-ow, rise, 0), P(ow, rise, 0), shade(tile, 0.85f));
        // The tiles' underside, seen under the eaves and through the open gable ends.
        addQuad(solid, P(-ow, rise, 0), P(ow, rise, 0), P(ow, 0, od), P(-ow, 0, od), tile);
        addQuad(solid, P(ow, rise, 0), P(-ow, rise, 0), P(-ow, 0, -od), P(ow, 0, -od), shade(tile, 0.85f));
    } else {
        addBox(solid, base * at({0, h + 0.3f, -d * 0.5f}), {w + 0.2f, 0.6f, d + 0.2f}, shade(wall, 0.85f));
    }
    // Shop front: an awning, a dark opening and a coloured name board.
    const Vec4 board = signs[std::size_t(pick(rng)) % std::size(signs)];
    addBox(solid, base * at({0, 2.9f, 0.6f}), {w * 0.9f, 0.12f, 1.4f}, shade(board, 0.8f));
    addBox(solid, base * at({0, 1.2f, 0.02f}), {w * 0.6f, 2.2f, 0.1f}, {0.16f, 0.14f, 0.12f, 1});
    addBox(solid, base * at({0, 3.3f, 0.05f}), {w * 0.8f, 0.6f, 0.12f}, board);
    if (h > 5.0f)
        for (float x : {-w * 0.25f, w * 0.25f})
            addBox(solid, base * at({x, 4.9f, 0.03f}), {1.2f, 1.1f, 0.1f}, {0.25f, 0.32f, 0.38f, 1});
}

bd::MeshPtr makeShelter() {
    auto m = std::make_shared<bd::Mesh>();
    m->name = "busShelter";
    const Vec4 post(0.55f, 0.56f, 0.58f, 1), roof(0.20f, 0.45f, 0.62f, 1), wall(0.92f, 0.88f, 0.78f, 1);
    for (float x : {-2.4f, 2.4f})
        for (float z : {-0.9f, 0.9f}) addBox(*m, at({x, 1.25f, z}), {0.15f, 2.5f, 0.15f}, post);
    addBox(*m, at({0, 2.6f, 0.1f}), {5.6f, 0.15f, 2.6f}, roof);
    addBox(*m, at({0, 1.4f, -1.0f}), {5.0f, 2.4f, 0.12f}, wall);
    addBox(*m, at({0, 0.45f, -0.6f}), {4.2f, 0.1f, 0.5f}, {0.45f, 0.32f, 0.20f, 1});
    addBox(*m, at({0, 0.06f, 0}), {5.6f, 0.12f, 2.6f}, {0.62f, 0.62f, 0.60f, 1});
    return m;
}

// One person of the waiting group, standing at `xf` (origin at the feet, facing +Z).
void passengerFigure(bd::Mesh& m, int i, const glm::mat4& xf) {
    static const Vec4 clothes[] = {{0.90f, 0.90f, 0.92f, 1},
                                   {0.85f, 0.25f, 0.30f, 1},
                                   {0.95f, 0.70f, 0.15f, 1},
                                   {0.20f, 0.45f, 0.75f, 1},
                                   {0.55f, 0.25f, 0.60f, 1}};
    const Vec4 skin(0.45f, 0.30f, 0.22f, 1), hair(0.08f, 0.07f, 0.06f, 1);
    const float h = 1.5f + 0.1f * float(i % 3);
    addBox(m, xf * at({0, h * 0.36f, 0}), {0.32f, h * 0.72f, 0.22f}, clothes[i % kPassengerFigures]);
    addBox(m, xf * at({0, h * 0.82f, 0}), {0.2f, 0.22f, 0.2f}, skin);
    addBox(m, xf * at({0, h * 0.93f, -0.02f}), {0.21f, 0.06f, 0.21f}, hair);
}

bd::MeshPtr makePassengers() {
    auto m = std::make_shared<bd::Mesh>();
    m->name = "waitingPassengers";
    for (int i = 0; i < kPassengerFigures; ++i) passengerFigure(*m, i, at(passengerSpot(i)));
    return m;
}

bd::MeshPtr makePassenger(int i) {
    auto m = std::make_shared<bd::Mesh>();
    passengerFigure(*m, i, glm::mat4(1.0f));
    return m;
}

// The bus stop sign: a blue board on a pole, its face (-Z) toward the traffic that comes to the stop.
bd::MeshPtr makeBusStopSign() {
    auto m = std::make_shared<bd::Mesh>();
    addBox(*m, at({0, 1.4f, 0}), {0.09f, 2.8f, 0.09f}, {0.62f, 0.63f, 0.64f, 1});
    addBox(*m, at({0, kBusStopSignTextHeight, 0.0f}), {1.5f, 1.0f, 0.06f}, {0.95f, 0.95f, 0.93f, 1});
    addBox(*m, at({0, kBusStopSignTextHeight, -0.02f}), {1.38f, 0.88f, 0.04f}, {0.10f, 0.30f, 0.68f, 1});
    return m;
}

// A kilometre post: a short white concrete post with a black face for the town and distance.
bd::MeshPtr makeKmPost() {
    auto m = std::make_shared<bd::Mesh>();
    addBox(*m, at({0, 0.5f, 0}), {0.42f, 1.0f, 0.16f}, {0.93f, 0.93f, 0.90f, 1});
    addBox(*m, at({0, 1.04f, 0}), {0.34f, 0.08f, 0.14f}, {0.93f, 0.93f, 0.90f, 1});
    addBox(*m, at({0, kKmPostTextHeight, -0.075f}), {0.36f, 0.34f, 0.02f}, {0.08f, 0.08f, 0.09f, 1});
    return m;
}

// A direction sign at a junction: a wide green board on two posts, two lines per way.
bd::MeshPtr makeDirectionSign() {
    auto m = std::make_shared<bd::Mesh>();
    const float y = kDirectionSignTextHeight;
    for (float x : {-1.7f, 1.7f})
        addBox(*m, at({x, (y + 1.1f) * 0.5f, 0}), {0.12f, y + 1.1f, 0.12f}, {0.6f, 0.6f, 0.6f, 1});
    addBox(*m, at({0, y, 0.0f}), {4.0f, 2.2f, 0.08f}, {0.95f, 0.95f, 0.93f, 1});
    addBox(*m, at({0, y, -0.05f}), {3.85f, 2.05f, 0.02f}, {0.05f, 0.40f, 0.22f, 1});
    return m;
}

// A concrete power pole with a cross arm; the wires (at kPowerWireOffsets) run along the road (X).
bd::MeshPtr makePowerPole() {
    auto m = std::make_shared<bd::Mesh>();
    addBox(*m, at({0, kPowerPoleHeight * 0.5f, 0}), {0.22f, kPowerPoleHeight, 0.22f}, {0.66f, 0.65f, 0.62f, 1});
    addBox(*m, at({0, kPowerPoleHeight - 0.45f, 0}), {0.12f, 0.12f, 1.8f}, {0.35f, 0.35f, 0.37f, 1});
    return m;
}

bd::MeshPtr makeFillingStation() {
    auto m = std::make_shared<bd::Mesh>();
    m->name = "fillingStation";
    const Vec4 white(0.95f, 0.95f, 0.93f, 1), brand(0.10f, 0.45f, 0.25f, 1), pump(0.85f, 0.20f, 0.15f, 1);
    for (float x : {-4.0f, 4.0f})
        for (float z : {-3.0f, 3.0f}) addBox(*m, at({x, 2.4f, z}), {0.3f, 4.8f, 0.3f}, white);
    addBox(*m, at({0, 5.0f, 0}), {10.0f, 0.5f, 8.0f}, white);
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

bd::MeshPtr makeBusStand() {
    auto m = std::make_shared<bd::Mesh>();
    m->name = "busStand";
    const Vec4 post(0.6f, 0.6f, 0.62f, 1), roof(0.72f, 0.30f, 0.16f, 1);
    for (float z = -12.0f; z <= 12.0f; z += 6.0f) addBox(*m, at({0, 1.8f, z}), {0.25f, 3.6f, 0.25f}, post);
    addBox(*m, at({0.8f, 3.7f, 0}), {4.0f, 0.2f, 26.0f}, roof);
    addBox(*m, at({-0.8f, 0.1f, 0}), {3.2f, 0.2f, 26.0f}, {0.7f, 0.7f, 0.68f, 1});
    for (float z = -9.0f; z <= 9.0f; z += 6.0f)
        addBox(*m, at({-1.2f, 0.5f, z}), {0.6f, 0.1f, 3.0f}, {0.45f, 0.32f, 0.2f, 1});
    return m;
}

bd::MeshPtr makeSignBoard() {
    auto m = std::make_shared<bd::Mesh>();
    m->name = "placeSign";
    for (float x : {-1.6f, 1.6f}) addBox(*m, at({x, 1.4f, 0}), {0.12f, 2.8f, 0.12f}, {0.6f, 0.6f, 0.6f, 1});
    addBox(*m, at({0, 2.6f, 0.0f}), {3.8f, 1.1f, 0.08f}, {0.05f, 0.42f, 0.22f, 1});
    addBox(*m, at({0, 2.6f, -0.05f}), {3.6f, 0.95f, 0.02f}, {0.07f, 0.50f, 0.27f, 1});
    return m;
}

bd::MeshPtr makeTownBoard() {
    auto m = std::make_shared<bd::Mesh>();
    m->name = "townBoard";
    const float y = kTownBoardTextHeight;
    for (float x : {-2.0f, 2.0f})
        addBox(*m, at({x, (y + 1.0f) * 0.5f, 0}), {0.14f, y + 1.0f, 0.14f}, {0.6f, 0.6f, 0.6f, 1});
    addBox(*m, at({0, y, 0.0f}), {4.6f, 1.9f, 0.08f}, {0.05f, 0.42f, 0.22f, 1});
    addBox(*m, at({0, y, -0.05f}), {4.4f, 1.75f, 0.02f}, {0.07f, 0.50f, 0.27f, 1});
    return m;
}

// A model of one solid part (drawn single-sided) from a mesh.
bd::Model solidModel(const std::string& name, bd::MeshPtr mesh) {
    bd::Model m;
    m.name = name;
    mesh->name = name;
    m.parts.push_back({"solid", std::move(mesh), false});
    return m;
}

// A model of a solid part and a double-sided leaf part, made by `grow` with a fixed seed.
template <typename Grow>
bd::Model plant(const std::string& name, unsigned seed, Grow grow) {
    bd::Model m;
    m.name = name;
    std::minstd_rand rng(seed);
    grow(*m.part("bark").mesh, *m.part("leaves", true).mesh, glm::mat4(1.0f), rng);
    return m;
}

}  // namespace

bd::Vec3 passengerSpot(int i) {
    static const float xs[] = {-1.8f, -0.9f, 0.2f, 1.1f, 2.0f};
    return {xs[i % kPassengerFigures], 0.0f, 0.2f + 0.25f * float(i % 2)};
}

std::vector<bd::Model> makePropModels() {
    std::vector<bd::Model> out;
    out.push_back(solidModel("shelter", makeShelter()));
    out.push_back(solidModel("passengers", makePassengers()));
    out.push_back(solidModel("filling_station", makeFillingStation()));
    out.push_back(solidModel("bus_stand", makeBusStand()));
    out.push_back(solidModel("sign_board", makeSignBoard()));
    out.push_back(solidModel("town_board", makeTownBoard()));
    for (int i = 0; i < kPassengerFigures; ++i)
        out.push_back(solidModel("passenger_" + std::to_string(i), makePassenger(i)));
    out.push_back(solidModel("bus_stop_sign", makeBusStopSign()));
    out.push_back(solidModel("km_post", makeKmPost()));
    out.push_back(solidModel("direction_sign", makeDirectionSign()));
    out.push_back(solidModel("power_pole", makePowerPole()));
    for (int k = 0; k < kPalmVariants; ++k)
        out.push_back(plant("coconut_palm_" + std::to_string(k), 101u + unsigned(k), coconutPalm));
    for (int k = 0; k < kBroadTreeVariants; ++k)
        out.push_back(plant("broad_tree_" + std::to_string(k), 201u + unsigned(k), broadTree));
    for (int k = 0; k < kRubberTreeVariants; ++k)
        out.push_back(plant("rubber_tree_" + std::to_string(k), 301u + unsigned(k), rubberTree));
    {
        // One metre of tea row along +X, stretched to a row's length where it is planted.
        auto row = std::make_shared<bd::Mesh>();
        addBox(*row, propAt({0, 0.45f, 0}), {1.0f, 0.9f, 1.3f}, {0.17f, 0.42f, 0.14f, 1});
        out.push_back(solidModel("tea_row", row));
    }
    for (int k = 0; k < kShopVariants; ++k) {
        auto shop = std::make_shared<bd::Mesh>();
        std::minstd_rand rng(401u + unsigned(k));
        townBuilding(*shop, glm::mat4(1.0f), rng);
        out.push_back(solidModel("shop_" + std::to_string(k), shop));
    }
    return out;
}

}  // namespace scenes
