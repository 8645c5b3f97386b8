// The island is solid in the driving scene: the bus driven at a town shop stops against it, the
// chase camera stays out of the shop and out of the bus when the bus backs up to it, and the bus cannot drive into
// the sea or off the land's border. The pedals are pressed as a finger presses them.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include <glm/gtc/quaternion.hpp>

#include "driving/TripRecorder.h"
#include "driving/VELK_Follow.h"
#include "platform/core/Scene.h"
#include "platform/input/ControlPresser.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/RigidBody.h"
#include "platform/ui/EventSystem.h"
#include "progress/ProgressKeys.h"
#include "scenes/island/IslandCache.h"
#include "scenes/island/IslandEdges.h"
#include "scenes/island/PropColliders.h"
#include "tests/scenes/SceneFixture.h"
#include "world/BusLoader.h"

namespace {

// A shop standing in the scene: its model-to-world transform and its collider box.
struct Shop {
    glm::mat4 transform{1.0f};
    bd::ShapePart box;
};

class SolidWorld : public scenetest::SceneTest {
protected:
    void SetUp() override {
        SceneTest::SetUp();
        progress::set(engine->prefs(), progress::keys::routeName, "r2g");
        load(scenes::kDrivingScene);
        bus = scene->find("bus");
        ASSERT_NE(bus, nullptr);
        body = bus->getComponent<bd::RigidBody>();
        physics = &scene->service<bd::PhysicsWorld>();
    }
    // The ground's height under (x, z), from the static colliders.
    float groundAt(float x, float z) {
        bd::RaycastHit hit;
        EXPECT_TRUE(physics->raycast({x, 500.0f, z}, {x, -200.0f, z}, hit));
        return hit.point.y;
    }
    // The shop nearest the bus's start whose collider is in the scene.
    Shop nearestShop() {
        const glm::vec3 start = bus->transform().position();
        std::vector<Shop> shops;
        for (const auto& [group, props] : scenes::loadedIsland()->props)
            for (const scenes::PlacedModel& m : props.placed)
                if (m.model.rfind("shop_", 0) == 0) shops.push_back({m.transform, scenes::modelSolids(m.model).at(0)});
        std::sort(shops.begin(), shops.end(), [&](const Shop& a, const Shop& b) {
            return glm::distance(glm::vec3(a.transform[3]), start) < glm::distance(glm::vec3(b.transform[3]), start);
        });
        for (const Shop& s : shops) {
            const glm::vec3 top = glm::vec3(s.transform * glm::vec4(s.box.center, 1.0f));
            bd::RaycastHit hit;
            if (physics->raycast(top + glm::vec3(0, 30, 0), top, hit) && hit.object &&
                hit.object->name == scenes::kPropCollidersName)
                return s;
        }
        ADD_FAILURE() << "no shop with a collider near the start";
        return {};
    }
    // A point in the shop's own space (+Z toward the road).
    static glm::vec3 local(const Shop& s, glm::vec3 world) {
        return glm::vec3(glm::inverse(s.transform) * glm::vec4(world, 1.0f));
    }
    static bool inside(const Shop& s, glm::vec3 world) {
        const glm::vec3 d = glm::abs(local(s, world) - s.box.center);
        return d.x < s.box.halfExtents.x && d.y < s.box.halfExtents.y && d.z < s.box.halfExtents.z;
    }
    // The bus set down `ahead` metres in front of the shop's face, facing it or facing away.
    void standBefore(const Shop& s, float ahead, bool facingShop) {
        const float front = s.box.center.z + s.box.halfExtents.z;
        const glm::vec3 at = glm::vec3(s.transform * glm::vec4(0.0f, 0.0f, front + ahead, 1.0f));
        const glm::vec3 out = glm::normalize(glm::vec3(s.transform[2].x, 0.0f, s.transform[2].z));
        bus->transform().setPosition({at.x, groundAt(at.x, at.z) + 0.4f, at.z});
        bus->transform().setRotation(bd::lookRotation(facingShop ? -out : out));
        body->setVelocity(glm::vec3(0.0f));
        steps(30);
    }
    void hold(const char* control) {
        scene->service<bd::EventSystem>().pointerDown(0, bd::ControlPresser::controlCentre(*scene->find(control)));
    }
    void release(const char* control) {
        scene->service<bd::EventSystem>().pointerUp(0, bd::ControlPresser::controlCentre(*scene->find(control)));
    }
    bd::SceneObject* bus = nullptr;
    bd::RigidBody* body = nullptr;
    bd::PhysicsWorld* physics = nullptr;
};

TEST_F(SolidWorld, TheBusDrivenAtAShopStopsAgainstIt) {
    const Shop shop = nearestShop();
    auto& recorder = bus->addComponent<TripRecorder>();
    recorder.solids = {scenes::kPropCollidersName};
    standBefore(shop, 14.0f, true);
    hold("accelerator");
    float nearest = 1e9f;
    for (int i = 0; i < 400; ++i) {  // 8 s, time to ram it and push
        steps(1);
        nearest = std::min(nearest,
                           local(shop, bus->transform().position()).z - (shop.box.center.z + shop.box.halfExtents.z));
    }
    release("accelerator");
    EXPECT_GE(recorder.collisions(), 1) << "the bus meets the shop";
    EXPECT_EQ(recorder.firstHit(), scenes::kPropCollidersName);
    // The bus's centre stays more than the front half of its length away from the shop's face.
    EXPECT_GT(nearest, 3.0f) << "the bus never goes into the shop";
    EXPECT_LT(glm::length(body->velocity()), 2.0f) << "and stands against it";
}

TEST_F(SolidWorld, TheChaseCameraStaysOutOfAShopTheBusBacksAgainst) {
    const Shop shop = nearestShop();
    standBefore(shop, 8.0f, false);
    const VELK_Follow* camera = scene->findFirstActive<VELK_Follow>();
    ASSERT_NE(camera, nullptr);
    hold("brake");  // at a standstill the brake pedal reverses
    // The bus's own body, as its collider box: the camera's near plane must not cut into it either.
    const world::BusTuning::Body& box = world::gameBus().body;
    auto insideBus = [&](glm::vec3 eye) {
        const glm::vec3 d = glm::abs(bus->transform().inverseTransformPoint(eye) - box.boxCentre);
        return d.x < box.boxHalfSize.x && d.y < box.boxHalfSize.y && d.z < box.boxHalfSize.z;
    };
    float closest = 1e9f;
    for (int i = 0; i < 300; ++i) {
        steps(1);
        const glm::vec3 eye = camera->transform().position();
        ASSERT_FALSE(inside(shop, eye)) << "the camera is inside the shop after " << i << " steps";
        ASSERT_FALSE(insideBus(eye)) << "the camera is inside the bus after " << i << " steps";
        closest = std::min(closest, glm::distance(eye, bus->transform().position()));
    }
    release("brake");
    EXPECT_LT(closest, 12.0f) << "the shop pulled the camera in toward the bus";
    // Backed right up against the shop, the camera looks on from over the roof.
    const glm::vec3 eye = bus->transform().inverseTransformPoint(camera->transform().position());
    EXPECT_GT(eye.y, box.boxCentre.y + box.boxHalfSize.y) << "over the roof";
}

// The bus driven straight out from the land, at speed, is held back: by the sea wall in the
// shallows off the coast road, and by the walls on the land's border.
TEST_F(SolidWorld, TheBusCannotLeaveTheIsland) {
    const scenes::Island& island = *scenes::loadedIsland();
    const scenes::IslandTerrain& t = island.terrain;
    // The coast road's point nearest the coast, heading straight out to sea.
    glm::vec2 shore(0.0f), seaward(0.0f);
    float best = 1e9f;
    for (const world::Road& r : island.world.roads)
        for (std::size_t i = 0; i < r.line.samples().size(); i += 5) {
            const glm::vec2 p(float(r.line.samples()[i].x), float(r.line.samples()[i].z));
            for (const glm::dvec2& c : t.coast)
                if (const float d = glm::distance(p, glm::vec2(c)); d < best && d > 1.0f) {
                    best = d;
                    shore = p;
                    seaward = glm::normalize(glm::vec2(c) - p);
                }
        }
    const glm::vec2 lo = t.origin, hi = t.origin + glm::vec2(float(t.columns - 1), float(t.rows - 1)) * t.cell;
    struct Case {
        const char* name;
        glm::vec2 from, heading;
        bool fromLand;  // the border stands out at sea, past the sea wall
    } cases[] = {{"out to sea from the coast road", shore, seaward, true},
                 {"over the east border", {hi.x - 120.0f, (lo.y + hi.y) * 0.5f}, {1, 0}, false},
                 {"over the north border", {(lo.x + hi.x) * 0.5f, hi.y - 120.0f}, {0, 1}, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        bus->transform().setPosition({c.from.x, groundAt(c.from.x, c.from.y) + 0.5f, c.from.y});
        bus->transform().setRotation(bd::lookRotation({c.heading.x, 0.0f, c.heading.y}));
        body->setVelocity(glm::vec3(c.heading.x, 0.0f, c.heading.y) * 15.0f);
        hold("accelerator");
        float deepest = 1e9f;
        for (int i = 0; i < 1500; ++i) {  // 30 s flat out
            steps(1);
            const glm::vec3 p = bus->transform().position();
            deepest = std::min(deepest, t.heightAt(p.x, p.z));
            ASSERT_TRUE(p.x > lo.x && p.x < hi.x && p.z > lo.y && p.z < hi.y) << "off the land's border";
            ASSERT_GT(p.y - t.heightAt(p.x, p.z), -1.0f) << "the bus fell through the ground";
        }
        release("accelerator");
        if (c.fromLand) {
            EXPECT_GT(deepest, scenes::IslandTerrain::kSeaLevel - scenes::kSeaWallDepth - 1.0f)
                << "never in deep water";
        }
    }
}

}  // namespace
