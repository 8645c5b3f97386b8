// The driving scene on the island, built headless: its sections, route objects and start
// placements as the route board expects them, the HUD's named controls, and a bus that settles on
// the road at every start placement instead of falling through it.
#include <algorithm>
#include <cmath>
#include <string>

#include "driving/OpponentDriver.h"
#include "driving/VELK_CarController.h"
#include "driving/VELK_VButton.h"
#include "platform/core/Scene.h"
#include "platform/physics/RigidBody.h"
#include "platform/physics/StaticCollider.h"
#include "platform/physics/TriggerVolume.h"
#include "platform/render/MeshRenderer.h"
#include "platform/ui/RectTransform.h"
#include "progress/ProgressKeys.h"
#include "scenes/driving/DrivingScene.h"
#include "scenes/island/IslandCache.h"
#include "scenes/island/PropColliders.h"
#include "tests/scenes/SceneFixture.h"

namespace {

using scenetest::SceneTest;

class DrivingScene : public SceneTest {
protected:
    // The scene as built, before it becomes the engine's scene (nothing has started yet).
    std::unique_ptr<bd::Scene> built() {
        auto s = engine->makeScene("driving");
        scenes::buildDrivingScene(*s);
        return s;
    }
};

TEST_F(DrivingScene, IslandLoads) {
    std::string error;
    ASSERT_NE(scenes::loadedIsland(&error), nullptr) << error;
    EXPECT_TRUE(error.empty());
}

TEST_F(DrivingScene, SectionsRouteObjectsAndStartsAsTheRouteBoardExpectsThem) {
    auto s = built();
    for (const char* section : world::kRoadSections) {
        bd::SceneObject* o = s->find(section);
        ASSERT_NE(o, nullptr) << section;
        EXPECT_FALSE(o->activeSelf()) << section << " starts closed";
        EXPECT_NE(o->getComponentInChildren<bd::MeshRenderer>(), nullptr) << section << " has roads to show";
    }
    ASSERT_NE(s->find("openRoads"), nullptr);
    EXPECT_TRUE(s->find("openRoads")->activeInHierarchy());

    const scenes::Island& island = *scenes::loadedIsland();
    for (int i = 0; i < world::kRouteObjectCount; ++i) {
        bd::SceneObject* o = s->find("whelRod" + std::to_string(i));
        ASSERT_NE(o, nullptr) << i;
        EXPECT_FALSE(o->activeSelf()) << i;
        // Every stop of the data is a volume with its waiting people and reset placement.
        int stops = 0;
        for (bd::Transform* c : o->transform().children()) {
            bd::SceneObject& child = c->object();
            if (child.name != "stop") continue;
            ++stops;
            EXPECT_NE(child.getComponent<bd::TriggerVolume>(), nullptr);
            EXPECT_NE(child.findChild("busraod"), nullptr);
            EXPECT_NE(child.findChild("transformMod"), nullptr);
        }
        EXPECT_EQ(stops, int(island.world.whelRod[std::size_t(i)].busStops.size())) << i;
    }
    for (int i = 0; i < world::kStartPlacementCount; ++i) {
        bd::SceneObject* o = s->find("baseRod" + std::to_string(i));
        ASSERT_NE(o, nullptr) << i;
        const glm::vec3 want = island.world.baseRod[std::size_t(i)].placement.position;
        EXPECT_LT(glm::length(o->transform().position() - want), 1e-3f) << i;
    }
    bd::SceneObject* bus = s->find("bus");
    ASSERT_NE(bus, nullptr);
    EXPECT_EQ(bus->tag, "busrodh");
}

TEST_F(DrivingScene, HudControlsByName) {
    load(scenes::kDrivingScene);
    for (const char* name : {"accelerator", "brake", "handbrake", "steerwheel", "steerLeft", "steerRight",
                             "resetButton", "resetConfirm", "camera0", "camera1", "camera2", "indicatorLeft",
                             "indicatorRight", "headLamps", "fogLamps", "door", "horn", "pause"}) {
        bd::SceneObject* o = scene->find(name);
        ASSERT_NE(o, nullptr) << name;
        EXPECT_NE(o->getComponent<bd::RectTransform>(), nullptr) << name;
    }
    auto* cc = scene->find("bus")->getComponent<VELK_CarController>();
    ASSERT_NE(cc, nullptr);
    EXPECT_EQ(cc->accelerateButton, scene->find("accelerator")->getComponent<VELK_VButton>());
    EXPECT_EQ(cc->brakeButton, scene->find("brake")->getComponent<VELK_VButton>());
    EXPECT_EQ(cc->handBrakeButton, scene->find("handbrake")->getComponent<VELK_VButton>());
}

// With every section open, the bus put down at each start placement settles on its wheels on the
// road there: neither sinking through the surface nor sliding away.
TEST_F(DrivingScene, BusRestsOnTheRoadAtEveryStart) {
    load(scenes::kDrivingScene);
    for (const char* section : world::kRoadSections) scene->find(section)->setActive(true);
    bd::SceneObject& bus = *scene->find("bus");
    auto* body = bus.getComponent<bd::RigidBody>();
    ASSERT_NE(body, nullptr);
    for (int i = 0; i < world::kStartPlacementCount; ++i) {
        const bd::Placement start = scene->find("baseRod" + std::to_string(i))->transform().placement();
        bus.transform().setPosition(start.position + glm::vec3(0, 0.2f, 0));
        bus.transform().setRotation(start.rotation);
        body->setVelocity(glm::vec3(0.0f));
        steps(250);
        const glm::vec3 p = bus.transform().position();
        EXPECT_NEAR(p.y, start.position.y, 0.35f) << "baseRod" << i;
        EXPECT_LT(std::hypot(p.x - start.position.x, p.z - start.position.z), 1.0f) << "baseRod" << i;
        EXPECT_LT(glm::length(body->velocity()), 0.3f) << "baseRod" << i;
        EXPECT_GT(bus.transform().up().y, 0.98f) << "baseRod" << i << " stands upright";
    }
}

// A second build of the scene (back from the menu, the next drive of --drive all) puts the same
// island colliders on the same shapes as the first, made once.
TEST_F(DrivingScene, LaterBuildsShareTheIslandsCollisionShapes) {
    const auto islandShapes = [](bd::Scene& built) {
        std::vector<const bd::CollisionShape*> shapes;
        for (const bd::StaticCollider* c : built.findAll<bd::StaticCollider>()) {
            const bd::SceneObject* parent = c->object().parent();
            const bool island = c->object().name == "land" || c->object().name == scenes::kPropCollidersName ||
                                (parent && parent->name == "islandEdges");
            if (island) shapes.push_back(c->definition().shape.get());
        }
        return shapes;
    };
    auto first = built();
    auto second = built();
    const auto a = islandShapes(*first), b = islandShapes(*second);
    EXPECT_GT(a.size(), 50u) << "the land, the edges and the props' cells";
    EXPECT_EQ(a, b);
    EXPECT_EQ(std::count(a.begin(), a.end(), nullptr), 0);
    EXPECT_EQ(first->findAll<bd::StaticCollider>().size(), second->findAll<bd::StaticCollider>().size());
}

}  // namespace

namespace {

// Each route object that has a planned path carries its opponent bus, hidden with it.
TEST_F(DrivingScene, OneOpponentPerRouteObject) {
    auto s = built();
    const scenes::Island& island = *scenes::loadedIsland();
    for (int i = 0; i < world::kRouteObjectCount; ++i) {
        bd::SceneObject* o = s->find("whelRod" + std::to_string(i));
        bd::SceneObject* bus = o->findChild("opponentBus");
        if (island.world.whelRod[std::size_t(i)].opponentPaths.empty()) {
            EXPECT_EQ(bus, nullptr) << i;
            continue;
        }
        ASSERT_NE(bus, nullptr) << i;
        EXPECT_EQ(bus->tag, "cardetl");
        EXPECT_NE(bus->getComponent<OpponentDriver>(), nullptr);
        EXPECT_FALSE(bus->getComponent<VELK_CarController>()->publishesSpeed);
    }
}

// The opponent of the coast route drives a minute on the island's own roads: it makes its way
// along the planned path and keeps to its lane.
TEST_F(DrivingScene, OpponentDrivesTheCoastRoad) {
    progress::set(engine->prefs(), progress::keys::routeName, "r2b");
    load(scenes::kDrivingScene);
    bd::SceneObject* route = scene->find("whelRod0");
    ASSERT_NE(route, nullptr);
    route->setActive(true);
    auto* driver = route->findChild("opponentBus")->getComponent<OpponentDriver>();
    steps(1);
    ASSERT_NE(driver->path(), nullptr);
    EXPECT_EQ(driver->path()->code, "r2b");
    float worstOff = 0.0f;
    for (int i = 0; i < 60 * 50; ++i) {
        steps(1);
        if (driver->progress() > 20.0f) worstOff = std::max(worstOff, driver->offPath());  // out on its path
    }
    EXPECT_GT(driver->progress(), 400.0f);
    EXPECT_LT(worstOff, 3.0f);
}

}  // namespace
