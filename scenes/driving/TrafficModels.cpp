// Traffic looks, kind by kind: three-wheeler, car, van, lorry, motorcycle and private bus.
#include "scenes/driving/TrafficModels.h"

#include <array>
#include <map>
#include <mutex>
#include <string>

#include <glm/gtc/matrix_transform.hpp>

#include "platform/core/Scene.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshRenderer.h"
#include "scenes/island/NightLights.h"

namespace scenes {

namespace {

using bd::Vec3;

// A vehicle's look as three meshes, each drawn at once: the painted body with its glass, trim and
// tyres in vertex colours, the head lamps and the tail lamps (which glow).
struct Look {
    bd::MeshPtr body = std::make_shared<bd::Mesh>();
    bd::MeshPtr headLamps = std::make_shared<bd::Mesh>();
    bd::MeshPtr tailLamps = std::make_shared<bd::Mesh>();
};

// The lamps' glow: by day a lens catching the light, by night lit, bright enough to read as lamps
// through the dark and the haze.
constexpr Vec3 kHeadByDay{0.6f, 0.58f, 0.5f}, kTailByDay{0.5f, 0.02f, 0.02f};
constexpr Vec3 kHeadByNight{1.8f, 1.75f, 1.5f}, kTailByNight{1.4f, 0.08f, 0.05f};

// Looks and materials shared by every vehicle of a kind and paint (made on first use).
struct Parts {
    std::map<std::string, Look> looks;
    // The lamps of a kind, the same under every paint: shared, so they draw as one.
    std::map<std::string, std::pair<bd::MeshPtr, bd::MeshPtr>> lamps;
    bd::MaterialPtr body, head, tail;
    Parts() {
        body = bd::makeMaterial("traffic_body", {1, 1, 1, 1});
        head = bd::makeMaterial("traffic_headLamp", {1.0f, 0.97f, 0.85f, 1}, kHeadByDay);
        tail = bd::makeMaterial("traffic_tailLamp", {0.8f, 0.05f, 0.05f, 1}, kTailByDay);
    }
};

Parts& parts() {
    static Parts p;
    return p;
}

using Color = bd::Vec4;

void add(bd::Mesh& into, const bd::MeshPtr& part, Vec3 at, Color color) {
    const std::size_t first = into.positions.size();
    into.append(*part, glm::translate(glm::mat4(1.0f), at));
    into.colors.resize(into.positions.size(), Color(1.0f));
    for (std::size_t i = first; i < into.colors.size(); ++i) into.colors[i] = color;
}

struct Builder {
    Look& look;
    void box(Vec3 at, Vec3 size, Color color) { add(*look.body, bd::meshes::box(size), at, color); }
    void wheels(float radius, float width, float track, std::initializer_list<float> axles) {
        for (float z : axles)
            for (float side : {-1.0f, 1.0f}) singleWheelAt(radius, width, {side * track * 0.5f, radius, z});
    }
    void singleWheel(float radius, float width, float z) { singleWheelAt(radius, width, {0.0f, radius, z}); }
    void singleWheelAt(float radius, float width, Vec3 at) {
        add(*look.body, bd::meshes::cylinderX(radius, width, 12), at, {0.06f, 0.06f, 0.06f, 1});
    }
    void lamps(float halfWidth, float y, float front, float rear) {
        for (float side : {-1.0f, 1.0f}) {
            add(*look.headLamps, bd::meshes::box({0.25f, 0.15f, 0.04f}), {side * halfWidth, y, front}, Color(1.0f));
            add(*look.tailLamps, bd::meshes::box({0.22f, 0.12f, 0.04f}), {side * halfWidth, y, rear}, Color(1.0f));
        }
    }
};

template <std::size_t N>
Color paint(const std::string&, int variant, const std::array<bd::Vec4, N>& colors) {
    return colors[std::size_t(variant) % N];
}

// How many paints each kind comes in (the colour lists below).
int paintsOf(TrafficKind::Id kind) {
    switch (kind) {
        case TrafficKind::Id::ThreeWheeler: return 4;
        case TrafficKind::Id::Car: return 6;
        default: return 3;
    }
}

Color glass() { return {0.10f, 0.13f, 0.17f, 1}; }
Color dark() { return {0.12f, 0.12f, 0.13f, 1}; }

// A three-wheeler: a narrow tub with a black canvas canopy, one wheel in front, two behind.
void threeWheeler(Builder& b, int variant) {
    const auto body = paint<4>(
        "threeWheeler", variant,
        {{{0.15f, 0.45f, 0.20f, 1}, {0.55f, 0.10f, 0.12f, 1}, {0.85f, 0.70f, 0.10f, 1}, {0.15f, 0.30f, 0.60f, 1}}});
    b.box({0, 0.62f, -0.2f}, {1.3f, 0.65f, 2.1f}, body);
    b.box({0, 0.75f, 1.05f}, {0.9f, 0.9f, 0.5f}, body);
    b.box({0, 1.42f, -0.25f}, {1.36f, 0.62f, 2.0f}, dark());
    b.box({0, 1.25f, 1.05f}, {0.95f, 0.5f, 0.04f}, glass());
    b.singleWheel(0.24f, 0.14f, 1.05f);
    b.wheels(0.24f, 0.14f, 1.15f, {-0.85f});
    b.lamps(0.2f, 0.95f, 1.31f, -1.26f);
}

void car(Builder& b, int variant) {
    const auto body = paint<6>("car", variant,
                               {{{0.85f, 0.85f, 0.86f, 1},
                                 {0.10f, 0.10f, 0.12f, 1},
                                 {0.60f, 0.62f, 0.66f, 1},
                                 {0.55f, 0.08f, 0.08f, 1},
                                 {0.12f, 0.22f, 0.45f, 1},
                                 {0.95f, 0.95f, 0.95f, 1}}});
    b.box({0, 0.62f, 0}, {1.75f, 0.62f, 4.3f}, body);
    b.box({0, 1.15f, -0.2f}, {1.6f, 0.5f, 2.2f}, body);
    b.box({0, 1.15f, 0.91f}, {1.5f, 0.44f, 0.04f}, glass());
    b.box({0, 1.15f, -1.31f}, {1.45f, 0.4f, 0.04f}, glass());
    b.box({-0.81f, 1.15f, -0.2f}, {0.02f, 0.38f, 2.0f}, glass());
    b.box({0.81f, 1.15f, -0.2f}, {0.02f, 0.38f, 2.0f}, glass());
    b.wheels(0.32f, 0.22f, 1.55f, {1.35f, -1.3f});
    b.lamps(0.65f, 0.75f, 2.16f, -2.16f);
}

void van(Builder& b, int variant) {
    const auto body =
        paint<3>("van", variant, {{{0.95f, 0.95f, 0.95f, 1}, {0.70f, 0.72f, 0.75f, 1}, {0.20f, 0.35f, 0.55f, 1}}});
    b.box({0, 1.2f, -0.1f}, {1.85f, 1.7f, 4.7f}, body);
    b.box({0, 1.55f, 2.26f}, {1.7f, 0.75f, 0.04f}, glass());
    b.box({-0.93f, 1.6f, 0.0f}, {0.02f, 0.55f, 3.6f}, glass());
    b.box({0.93f, 1.6f, 0.0f}, {0.02f, 0.55f, 3.6f}, glass());
    b.wheels(0.34f, 0.22f, 1.65f, {1.5f, -1.55f});
    b.lamps(0.7f, 0.75f, 2.26f, -2.46f);
}

// A lorry: a cab in front and a tarpaulin-covered load bed behind.
void lorry(Builder& b, int variant) {
    const auto cab =
        paint<3>("lorryCab", variant, {{{0.15f, 0.35f, 0.65f, 1}, {0.80f, 0.15f, 0.10f, 1}, {0.90f, 0.75f, 0.15f, 1}}});
    const Color load{0.30f, 0.36f, 0.22f, 1};
    b.box({0, 1.65f, 3.0f}, {2.35f, 2.2f, 1.9f}, cab);
    b.box({0, 2.1f, 3.96f}, {2.1f, 0.9f, 0.04f}, glass());
    b.box({0, 0.85f, -1.0f}, {2.4f, 0.4f, 5.9f}, dark());
    b.box({0, 2.05f, -1.0f}, {2.4f, 2.0f, 5.9f}, load);
    b.wheels(0.5f, 0.35f, 2.0f, {3.0f, -2.2f, -3.3f});
    b.lamps(1.0f, 0.9f, 3.96f, -3.96f);
}

// A motorcycle and its rider.
void motorcycle(Builder& b, int variant) {
    const auto body = paint<3>("motorcycle", variant,
                               {{{0.10f, 0.10f, 0.12f, 1}, {0.65f, 0.08f, 0.08f, 1}, {0.15f, 0.25f, 0.55f, 1}}});
    const auto shirt =
        paint<3>("rider", variant, {{{0.85f, 0.85f, 0.80f, 1}, {0.25f, 0.35f, 0.60f, 1}, {0.60f, 0.20f, 0.20f, 1}}});
    b.box({0, 0.62f, 0}, {0.35f, 0.42f, 1.4f}, body);
    b.box({0, 1.25f, -0.15f}, {0.45f, 0.7f, 0.35f}, shirt);
    b.box({0, 1.72f, -0.1f}, {0.28f, 0.28f, 0.3f}, dark());
    b.singleWheel(0.3f, 0.1f, 0.68f);
    b.singleWheel(0.3f, 0.12f, -0.68f);
    b.lamps(0.0f, 0.9f, 0.72f, -0.72f);
}

// A private bus: the long, brightly painted kind that races the route buses.
void privateBus(Builder& b, int variant) {
    const auto body = paint<3>("privateBus", variant,
                               {{{0.15f, 0.30f, 0.75f, 1}, {0.90f, 0.55f, 0.10f, 1}, {0.55f, 0.10f, 0.45f, 1}}});
    const Color white{0.93f, 0.93f, 0.90f, 1};
    b.box({0, 1.15f, 0}, {2.5f, 1.4f, 11.0f}, body);
    b.box({0, 2.45f, 0}, {2.5f, 1.2f, 11.0f}, white);
    b.box({-1.26f, 2.4f, -0.2f}, {0.02f, 0.8f, 9.6f}, glass());
    b.box({1.26f, 2.4f, -0.2f}, {0.02f, 0.8f, 9.6f}, glass());
    b.box({0, 2.2f, 5.51f}, {2.3f, 1.3f, 0.04f}, glass());
    b.wheels(0.5f, 0.32f, 2.1f, {3.6f, -3.4f});
    b.lamps(1.0f, 0.8f, 5.52f, -5.52f);
}

}  // namespace

void buildTrafficLooks(bd::Scene& scene, bd::SceneObject& vehicle, const TrafficKind& kind, int variant) {
    // Scenes are built on a loading thread; the shared looks are made under a lock.
    static std::mutex lock;
    const std::lock_guard<std::mutex> held(lock);
    Parts& p = parts();
    // One look per paint: vehicles in the same paint share their meshes, so the renderer draws
    // all of them in one call per part.
    const int paint = variant % paintsOf(kind.id);
    const std::string key = std::string(kind.name) + std::to_string(paint);
    auto found = p.looks.find(key);
    if (found == p.looks.end()) {
        found = p.looks.emplace(key, Look{}).first;
        Builder b{found->second};
        switch (kind.id) {
            case TrafficKind::Id::ThreeWheeler: threeWheeler(b, paint); break;
            case TrafficKind::Id::Car: car(b, paint); break;
            case TrafficKind::Id::Van: van(b, paint); break;
            case TrafficKind::Id::Lorry: lorry(b, paint); break;
            case TrafficKind::Id::Motorcycle: motorcycle(b, paint); break;
            case TrafficKind::Id::PrivateBus: privateBus(b, paint); break;
        }
        auto [lamps, fresh] =
            p.lamps.try_emplace(std::string(kind.name), found->second.headLamps, found->second.tailLamps);
        if (!fresh) {
            found->second.headLamps = lamps->second.first;
            found->second.tailLamps = lamps->second.second;
        }
    }
    const Look& look = found->second;
    auto part = [&](const char* name, const bd::MeshPtr& mesh, const bd::MaterialPtr& material) {
        auto& o = scene.createObject(name, &vehicle);
        o.addComponent<bd::MeshRenderer>(mesh, material);
    };
    part("vehicleBody", look.body, p.body);
    part("vehicleHeadLamps", look.headLamps, p.head);
    part("vehicleTailLamps", look.tailLamps, p.tail);
}

void lightTrafficLamps(bool night) {
    Parts& p = parts();
    p.head->emission = night ? kHeadByNight : kHeadByDay;
    p.tail->emission = night ? kTailByNight : kTailByDay;
}

void TrafficLampsAtNight::start() {
    if (!lights) lights = scene().findFirstActive<NightLights>();
}

void TrafficLampsAtNight::update() {
    const int night = lights && lights->night() ? 1 : 0;
    if (night == shown_) return;
    shown_ = night;
    lightTrafficLamps(night == 1);
}

}  // namespace scenes
