// Traffic looks, kind by kind: three-wheeler, car, van, lorry, motorcycle and private bus.
#include "scenes/TrafficModels.h"

#include <array>
#include <map>
#include <mutex>
#include <string>

#include "platform/core/Scene.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshRenderer.h"

namespace scenes {

namespace {

using bd::Vec3;

// Materials and meshes shared by every vehicle of the run's scene (made on first use).
struct Parts {
    // Both maps keep what they make under a text key, so many vehicles share a few materials and
    // meshes. Nothing is ever removed.
    std::map<std::string, bd::MaterialPtr> materials;
    std::map<std::string, bd::MeshPtr> meshes;
    bd::MaterialPtr material(const std::string& name, bd::Vec4 color, Vec3 emission = Vec3(0.0f)) {
        // Indexing inserts an empty pointer for a new name, which the next line fills. The name
        // alone is the key: a later call with the same name but another colour or glow gets the
        // first material back.
        auto& m = materials[name];
        if (!m) m = bd::makeMaterial("traffic_" + name, color, emission);
        return m;
    }
    bd::MeshPtr box(Vec3 size) {
        // The key is the size as text with six decimals, such as 1.300000x0.650000x2.100000, so
        // equal sizes share one mesh.
        const std::string key = std::to_string(size.x) + "x" + std::to_string(size.y) + "x" + std::to_string(size.z);
        auto& m = meshes[key];
        if (!m) m = bd::meshes::box(size);
        return m;
    }
    bd::MeshPtr wheel(float radius, float width) {
        // The prefix keeps wheels apart from boxes, which live in the same map under keys that
        // start with a number.
        const std::string key = "wheel" + std::to_string(radius) + "x" + std::to_string(width);
        auto& m = meshes[key];
        if (!m) m = bd::meshes::cylinderX(radius, width, 12);
        return m;
    }
};

// The language makes the creation of this object thread safe, but not the filling of its maps, so
// callers must hold the lock taken in `buildTrafficLooks`.
Parts& parts() {
    static Parts p;
    return p;
}

// Places parts as children of one vehicle, in its own space: x across, y up from the ground, z
// forward. It holds plain references and is meant to live for one build.
struct Builder {
    bd::Scene& scene;
    bd::SceneObject& vehicle;
    // `at` is the box's centre and `size` its full extent: centre height 0.62 with height 0.65
    // spans 0.295 to 0.945.
    void box(Vec3 at, Vec3 size, const bd::MaterialPtr& material) {
        auto& o = scene.createObject("part", &vehicle);
        o.transform().setLocalPosition(at);
        o.addComponent<bd::MeshRenderer>(parts().box(size), material);
    }
    // `track` is the full distance between left and right wheel centres, so 1.15 puts them at x
    // -0.575 and 0.575. Each axle position adds one such pair.
    void wheels(float radius, float width, float track, std::initializer_list<float> axles) {
        const bd::MaterialPtr tyre = parts().material("tyre", {0.06f, 0.06f, 0.06f, 1});
        for (float z : axles)
            for (float side : {-1.0f, 1.0f}) {
                auto& o = scene.createObject("wheel", &vehicle);
                // A centre height equal to the radius rests the tyre on the vehicle's ground
                // level, y 0.
                o.transform().setLocalPosition({side * track * 0.5f, radius, z});
                o.addComponent<bd::MeshRenderer>(parts().wheel(radius, width), tyre);
            }
    }
    void singleWheel(float radius, float width, float z) {
        auto& o = scene.createObject("wheel", &vehicle);
        o.transform().setLocalPosition({0.0f, radius, z});
        o.addComponent<bd::MeshRenderer>(parts().wheel(radius, width), parts().material("tyre", {0.06f, 0.06f, 0.06f, 1}));
    }
    // `front` and `rear` should lie just outside the body's ends, or the lamps sink into it: the
    // car's body ends at 2.15 and its lamps sit at 2.16.
    void lamps(float halfWidth, float y, float front, float rear) {
        const bd::MaterialPtr head = parts().material("headLamp", {1.0f, 0.97f, 0.85f, 1}, {0.6f, 0.58f, 0.5f});
        const bd::MaterialPtr tail = parts().material("tailLamp", {0.8f, 0.05f, 0.05f, 1}, {0.5f, 0.02f, 0.02f});
        for (float side : {-1.0f, 1.0f}) {
            box({side * halfWidth, y, front}, {0.25f, 0.15f, 0.04f}, head);
            box({side * halfWidth, y, rear}, {0.22f, 0.12f, 0.04f}, tail);
        }
    }
};

template <std::size_t N>
bd::MaterialPtr paint(const std::string& kind, int variant, const std::array<bd::Vec4, N>& colors) {
    // The remainder wraps any variant into the palette: variant 5 of 4 colours gives index 1. A
    // negative one turns into a large unsigned number first, so it stays in range too.
    const std::size_t i = std::size_t(variant) % N;
    // The index becomes part of the material's name, so vehicles of one kind and colour share a
    // material. Two kinds must not use the same `kind` text, or they would share colours.
    return parts().material(kind + std::to_string(i), colors[i]);
}

bd::MaterialPtr glass() { return parts().material("glass", {0.10f, 0.13f, 0.17f, 1}); }
bd::MaterialPtr dark() { return parts().material("trim", {0.12f, 0.12f, 0.13f, 1}); }

// A three-wheeler: a narrow tub with a black canvas canopy, one wheel in front, two behind.
void threeWheeler(Builder& b, int variant) {
    // The palette size is written out because it cannot be deduced from a braced list; it must
    // change along with the number of colours.
    const auto body = paint<4>("threeWheeler", variant,
                               {{{0.15f, 0.45f, 0.20f, 1}, {0.55f, 0.10f, 0.12f, 1}, {0.85f, 0.70f, 0.10f, 1}, {0.15f, 0.30f, 0.60f, 1}}});
    b.box({0, 0.62f, -0.2f}, {1.3f, 0.65f, 2.1f}, body);
    b.box({0, 0.75f, 1.05f}, {0.9f, 0.9f, 0.5f}, body);
    // The canopy starts at 1.11, above the tub's top at 0.945, which leaves the sides open between
    // them.
    b.box({0, 1.42f, -0.25f}, {1.36f, 0.62f, 2.0f}, dark());
    b.box({0, 1.25f, 1.05f}, {0.95f, 0.5f, 0.04f}, glass());
    b.singleWheel(0.24f, 0.14f, 1.05f);
    b.wheels(0.24f, 0.14f, 1.15f, {-0.85f});
    b.lamps(0.2f, 0.95f, 1.31f, -1.26f);
}

void car(Builder& b, int variant) {
    const auto body = paint<6>("car", variant,
                               {{{0.85f, 0.85f, 0.86f, 1}, {0.10f, 0.10f, 0.12f, 1}, {0.60f, 0.62f, 0.66f, 1},
                                 {0.55f, 0.08f, 0.08f, 1}, {0.12f, 0.22f, 0.45f, 1}, {0.95f, 0.95f, 0.95f, 1}}});
    b.box({0, 0.62f, 0}, {1.75f, 0.62f, 4.3f}, body);
    // The cabin's underside at 0.9 dips below the body's top at 0.93, so no gap shows. The glass
    // panes below lie on its faces, for example 0.91 against a front at 0.9.
    b.box({0, 1.15f, -0.2f}, {1.6f, 0.5f, 2.2f}, body);
    b.box({0, 1.15f, 0.91f}, {1.5f, 0.44f, 0.04f}, glass());
    b.box({0, 1.15f, -1.31f}, {1.45f, 0.4f, 0.04f}, glass());
    b.box({-0.81f, 1.15f, -0.2f}, {0.02f, 0.38f, 2.0f}, glass());
    b.box({0.81f, 1.15f, -0.2f}, {0.02f, 0.38f, 2.0f}, glass());
    b.wheels(0.32f, 0.22f, 1.55f, {1.35f, -1.3f});
    b.lamps(0.65f, 0.75f, 2.16f, -2.16f);
}

void van(Builder& b, int variant) {
    const auto body = paint<3>("van", variant, {{{0.95f, 0.95f, 0.95f, 1}, {0.70f, 0.72f, 0.75f, 1}, {0.20f, 0.35f, 0.55f, 1}}});
    b.box({0, 1.2f, -0.1f}, {1.85f, 1.7f, 4.7f}, body);
    b.box({0, 1.55f, 2.26f}, {1.7f, 0.75f, 0.04f}, glass());
    // The body's side is at 0.925, so a pane 0.02 thick centred at 0.93 stands out slightly
    // instead of vanishing inside.
    b.box({-0.93f, 1.6f, 0.0f}, {0.02f, 0.55f, 3.6f}, glass());
    b.box({0.93f, 1.6f, 0.0f}, {0.02f, 0.55f, 3.6f}, glass());
    b.wheels(0.34f, 0.22f, 1.65f, {1.5f, -1.55f});
    b.lamps(0.7f, 0.75f, 2.26f, -2.46f);
}

// A lorry: a cab in front and a tarpaulin-covered load bed behind.
void lorry(Builder& b, int variant) {
    const auto cab = paint<3>("lorryCab", variant, {{{0.15f, 0.35f, 0.65f, 1}, {0.80f, 0.15f, 0.10f, 1}, {0.90f, 0.75f, 0.15f, 1}}});
    const auto load = parts().material("tarpaulin", {0.30f, 0.36f, 0.22f, 1});
    b.box({0, 1.65f, 3.0f}, {2.35f, 2.2f, 1.9f}, cab);
    b.box({0, 2.1f, 3.96f}, {2.1f, 0.9f, 0.04f}, glass());
    b.box({0, 0.85f, -1.0f}, {2.4f, 0.4f, 5.9f}, dark());
    // The load's underside at 1.05 meets the top of the bed, and its front at z 1.95 stops 0.1
    // short of the cab's back.
    b.box({0, 2.05f, -1.0f}, {2.4f, 2.0f, 5.9f}, load);
    // Three axles make six wheels: one pair under the cab and two close together at the rear.
    b.wheels(0.5f, 0.35f, 2.0f, {3.0f, -2.2f, -3.3f});
    b.lamps(1.0f, 0.9f, 3.96f, -3.96f);
}

// A motorcycle and its rider.
void motorcycle(Builder& b, int variant) {
    const auto body = paint<3>("motorcycle", variant, {{{0.10f, 0.10f, 0.12f, 1}, {0.65f, 0.08f, 0.08f, 1}, {0.15f, 0.25f, 0.55f, 1}}});
    // Bike and shirt both pick from three colours by the same variant, so they come in fixed
    // pairs: variant 1 is a red bike with a blue shirt.
    const auto shirt = paint<3>("rider", variant, {{{0.85f, 0.85f, 0.80f, 1}, {0.25f, 0.35f, 0.60f, 1}, {0.60f, 0.20f, 0.20f, 1}}});
    b.box({0, 0.62f, 0}, {0.35f, 0.42f, 1.4f}, body);
    b.box({0, 1.25f, -0.15f}, {0.45f, 0.7f, 0.35f}, shirt);
    b.box({0, 1.72f, -0.1f}, {0.28f, 0.28f, 0.3f}, dark());
    b.singleWheel(0.3f, 0.1f, 0.68f);
    b.singleWheel(0.3f, 0.12f, -0.68f);
    // A half width of 0 puts the left and right lamps on the same spot, so they look like one in
    // the middle.
    b.lamps(0.0f, 0.9f, 0.72f, -0.72f);
}

// A private bus: the long, brightly painted kind that races the route buses.
void privateBus(Builder& b, int variant) {
    const auto body = paint<3>("privateBus", variant, {{{0.15f, 0.30f, 0.75f, 1}, {0.90f, 0.55f, 0.10f, 1}, {0.55f, 0.10f, 0.45f, 1}}});
    const auto white = parts().material("busWhite", {0.93f, 0.93f, 0.90f, 1});
    b.box({0, 1.15f, 0}, {2.5f, 1.4f, 11.0f}, body);
    // The white upper half starts at 1.85, exactly where the painted lower half ends.
    b.box({0, 2.45f, 0}, {2.5f, 1.2f, 11.0f}, white);
    b.box({-1.26f, 2.4f, -0.2f}, {0.02f, 0.8f, 9.6f}, glass());
    b.box({1.26f, 2.4f, -0.2f}, {0.02f, 0.8f, 9.6f}, glass());
    b.box({0, 2.2f, 5.51f}, {2.3f, 1.3f, 0.04f}, glass());
    b.wheels(0.5f, 0.32f, 2.1f, {3.6f, -3.4f});
    b.lamps(1.0f, 0.8f, 5.52f, -5.52f);
}

}  // namespace

// Adds the parts to the vehicle and removes nothing, so call it once for each vehicle.
void buildTrafficLooks(bd::Scene& scene, bd::SceneObject& vehicle, const TrafficKind& kind, int variant) {
    // Scenes are built on a loading thread; the shared parts are made under a lock.
    static std::mutex lock;
    // Held for the whole build, since the helpers reach the shared maps at every step. They take
    // no lock themselves, so this one is not taken twice.
    const std::lock_guard<std::mutex> held(lock);
    Builder b{scene, vehicle};
    // There is no default case: a kind not listed here gets no parts.
    switch (kind.id) {
    case TrafficKind::Id::ThreeWheeler: threeWheeler(b, variant); break;
    case TrafficKind::Id::Car: car(b, variant); break;
    case TrafficKind::Id::Van: van(b, variant); break;
    case TrafficKind::Id::Lorry: lorry(b, variant); break;
    case TrafficKind::Id::Motorcycle: motorcycle(b, variant); break;
    case TrafficKind::Id::PrivateBus: privateBus(b, variant); break;
    }
}

}  // namespace scenes
