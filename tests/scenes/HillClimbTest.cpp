// The hill roads at the island's height scale: on the steepest climb (Wellawaya to Kumbalwela) the
// loaded bus pulls away uphill with the accelerator held, and going down the brake pedal holds it.
// Both pedals are pressed as a finger presses them.
#include <gtest/gtest.h>

#include <cmath>

#include "platform/core/Scene.h"
#include "platform/input/ControlPresser.h"
#include "platform/physics/RigidBody.h"
#include "platform/ui/EventSystem.h"
#include "progress/ProgressKeys.h"
#include "scenes/island/IslandCache.h"
#include "tests/scenes/SceneFixture.h"

namespace {

class HillClimb : public scenetest::SceneTest {
protected:
    // The bus stood still on `road` at `at`, facing `facing`, settled on its wheels.
    void standOn(const char* road, double at, int facing) {
        const world::World& w = scenes::loadedIsland()->world;
        const world::Placement p = w.roadPlacement({w.roadIndex(road), at, facing}, 1.75);
        bus = scene->find("bus");
        body = bus->getComponent<bd::RigidBody>();
        bus->transform().setPosition(p.position + glm::vec3(0, 0.3f, 0));
        bus->transform().setRotation(p.rotation);
        body->setVelocity(glm::vec3(0.0f));
        steps(50);
    }
    void hold(const char* control) {
        scene->service<bd::EventSystem>().pointerDown(0, bd::ControlPresser::controlCentre(*scene->find(control)));
    }
    void release(const char* control) {
        scene->service<bd::EventSystem>().pointerUp(0, bd::ControlPresser::controlCentre(*scene->find(control)));
    }
    bd::SceneObject* bus = nullptr;
    bd::RigidBody* body = nullptr;
};

TEST_F(HillClimb, TheBusClimbsTheSteepestRoadAndItsBrakeHoldsItGoingDown) {
    // Matara to Bandarawela opens the climb from Wellawaya.
    progress::set(engine->prefs(), progress::keys::routeName, "r31n");
    load(scenes::kDrivingScene);
    standOn("wellawKubl", 60.0, 1);
    const float startY = bus->transform().position().y;
    hold("accelerator");
    steps(500);  // 10 s
    release("accelerator");
    const float climbed = bus->transform().position().y - startY;
    const float speed = glm::length(body->velocity());
    EXPECT_GT(climbed, 1.5f) << "gains height uphill";
    EXPECT_GT(speed, 5.0f) << "and keeps going at more than 18 km/h";

    // Facing down the same slope from standstill, the brake pedal keeps the bus at a crawl.
    standOn("wellawKubl", 200.0, -1);
    hold("brake");
    float fastest = 0.0f;
    for (int i = 0; i < 500; ++i) {
        steps(1);
        fastest = std::max(fastest, glm::length(body->velocity()));
    }
    release("brake");
    EXPECT_LT(fastest, 2.5f) << "the brake holds the bus on the descent";
}

}  // namespace
