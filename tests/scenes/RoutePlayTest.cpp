// The driving scene played through its controls: the route board lays out the chosen route, a stop
// pays once the bus stands in it with the door open, and the cockpit's camera, pause and steering
// controls switch what they name.
#include <set>
#include <string>

#include "driving/VELK_CarController.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "platform/physics/RigidBody.h"
#include "platform/render/TextMesh.h"
#include "platform/ui/Button.h"
#include "progress/ProgressKeys.h"
#include "route/conbush.h"
#include "scenes/island/IslandCache.h"
#include "tests/scenes/SceneFixture.h"

namespace {

using scenetest::SceneTest;

class RoutePlay : public SceneTest {
protected:
    void drive(const std::string& code) {
        progress::set(engine->prefs(), progress::keys::routeName, code);
        load(scenes::kDrivingScene);
        steps(1);
    }
    // Clicks the shown control of that name, as a finger would.
    void press(const std::string& name) {
        for (const auto& o : scene->objects())
            if (o->name == name && o->activeInHierarchy())
                if (auto* b = o->getComponent<bd::Button>()) {
                    b->click();
                    return;
                }
        ADD_FAILURE() << "no shown control " << name;
    }
    bool shown(const std::string& name) const {
        for (const auto& o : scene->objects())
            if (o->name == name && o->activeInHierarchy()) return true;
        return false;
    }
};

// A table of routes: the board opens exactly the route's sections and route object, writes its
// board text on both boards and puts the bus at its start.
TEST_F(RoutePlay, RouteBoardLaysOutTheChosenRoute) {
    const world::World& w = scenes::loadedIsland()->world;
    for (const char* code : {"r2g", "r31n", "r998b", "r0", ""}) {
        SCOPED_TRACE(std::string("route '") + code + "'");
        fresh();
        drive(code);
        const world::RouteEntry* row = w.route(code);
        if (!row) row = &w.fallback;
        const std::set<std::string> open(row->sections.begin(), row->sections.end());
        for (const char* s : world::kRoadSections) EXPECT_EQ(scene->find(s)->activeSelf(), open.count(s) == 1) << s;
        for (int i = 0; i < world::kRouteObjectCount; ++i)
            EXPECT_EQ(scene->find("whelRod" + std::to_string(i))->activeSelf(), row->whelRod && *row->whelRod == i)
                << i;
        EXPECT_EQ(scene->find("routeBoardFront")->getComponent<bd::TextMesh>()->text, row->board);
        EXPECT_EQ(scene->find("routeBoardRear")->getComponent<bd::TextMesh>()->text, row->board);
        const glm::vec3 start = row->baseRod >= 0 ? w.baseRod[std::size_t(row->baseRod)].placement.position
                                                  : w.fallbackStart.placement.position;
        EXPECT_LT(glm::length(scene->find("bus")->transform().position() - start), 1.0f);
        ASSERT_TRUE(VELK_CarController::transformRod.has_value());
        EXPECT_LT(glm::length(VELK_CarController::transformRod->position - start), 1e-3f)
            << "the route's start is the reset point";
    }
}

// The bus put down in the first stop of the coast route earns nothing with the door shut, and
// 100 rupees once, with the people gone, when the door opens.
TEST_F(RoutePlay, AStopPaysOnceWithTheDoorOpen) {
    drive("r2g");
    bd::SceneObject* stop = scene->find("whelRod0")->findChild("stop");
    ASSERT_NE(stop, nullptr);
    bd::SceneObject& bus = *scene->find("bus");
    const bd::Placement at = stop->findChild("transformMod")->transform().placement();
    bus.transform().setPosition(at.position + glm::vec3(0, 0.2f, 0));
    bus.transform().setRotation(at.rotation);
    bus.getComponent<bd::RigidBody>()->setVelocity(glm::vec3(0.0f));
    steps(150);
    EXPECT_FLOAT_EQ(progress::get(engine->prefs(), progress::keys::moneyern), 0.0f);
    EXPECT_TRUE(stop->findChild("busraod")->activeSelf());
    press("door");
    EXPECT_EQ(conbush::doorOpen, 1);
    steps(100);
    EXPECT_FLOAT_EQ(progress::get(engine->prefs(), progress::keys::moneyern), 100.0f);
    EXPECT_FALSE(stop->findChild("busraod")->activeSelf());
    steps(100);
    EXPECT_FLOAT_EQ(progress::get(engine->prefs(), progress::keys::moneyern), 100.0f) << "paid once";
}

TEST_F(RoutePlay, CockpitControls) {
    drive("r2g");
    EXPECT_TRUE(shown("chaseCamera"));
    EXPECT_FALSE(shown("cockpitCamera"));
    press("camera1");
    EXPECT_TRUE(shown("cockpitCamera"));
    EXPECT_FALSE(shown("chaseCamera"));
    press("camera2");
    EXPECT_TRUE(shown("orbitCameraLens"));
    press("camera0");
    EXPECT_TRUE(shown("chaseCamera"));

    press("pause");
    EXPECT_EQ(engine->time().timeScale(), 0.0f);
    EXPECT_TRUE(shown("pauseMenu"));
    press("pauseResume");
    EXPECT_EQ(engine->time().timeScale(), 1.0f);
    EXPECT_FALSE(shown("pauseMenu"));

    EXPECT_TRUE(shown("steerwheel"));
    EXPECT_FALSE(shown("steerLeft"));
    press("steerMode");
    EXPECT_TRUE(shown("steerLeft"));
    EXPECT_FALSE(shown("steerwheel"));
    EXPECT_EQ(VELK_CarController::steerRoun, 0);
    press("steerMode");
    EXPECT_TRUE(shown("steerwheel"));
    EXPECT_EQ(VELK_CarController::steerRoun, 1);
}

}  // namespace
