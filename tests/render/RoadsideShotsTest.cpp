// Screenshots of the road furniture as a driver meets it, kept in BUSDRIVE_SHOT_DIR for a look:
// a direction sign before a junction with its kilometre posts and power poles, the shops of a
// town with their names, by day and by night with the head lamps on, and a terminal's bus stand.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <string>

#include "driving/VELK_Follow.h"
#include "platform/core/Engine.h"
#include "platform/core/Scene.h"
#include "platform/gl/Window.h"
#include "platform/input/ControlPresser.h"
#include "platform/physics/RigidBody.h"
#include "platform/render/TextMesh.h"
#include "platform/ui/Button.h"
#include "progress/ProgressKeys.h"
#include "scenes/SceneList.h"
#include "tests/render/GameWindowTest.h"
#include "tests/support/ClassWideValues.h"
#include "tests/support/TempDir.h"

namespace {

class RoadsideShots : public rendertest::GameWindowTest {
protected:
    void SetUp() override {
        if (!std::getenv("BUSDRIVE_SHOT_DIR")) GTEST_SKIP() << "screenshots for a look; set BUSDRIVE_SHOT_DIR";
        openGame(1280, 720);
    }
    bd::Scene& drive(const std::string& code, bool night) {
        progress::set(engine->prefs(), progress::keys::routeName, code);
        progress::set(engine->prefs(), progress::keys::daytext, night ? 2 : 1);
        engine->loadSceneNow(scenes::kDrivingScene);
        engine->frame(0.02);
        return engine->scene();
    }
    // The first shown roadside text holding both parts.
    bd::SceneObject* textWith(bd::Scene& scene, const std::string& part, const std::string& also = "") {
        for (const auto& o : scene.objects())
            if (o->name == "roadsideText" && o->activeInHierarchy())
                if (auto* t = o->getComponent<bd::TextMesh>();
                    t && t->text.find(part) != std::string::npos && t->text.find(also) != std::string::npos)
                    return o.get();
        return nullptr;
    }
    // The bus put down at `busAt` and the camera at `eye`, both in the frame of `thing` (its -Z
    // toward the road), the camera looking at it.
    void showFrom(bd::Scene& scene, const bd::SceneObject& thing, bd::Vec3 busAt, bd::Vec3 eye) {
        const bd::Transform& at = thing.transform();
        bd::SceneObject& bus = *scene.find("bus");
        bus.transform().setPosition(at.transformPoint(busAt));
        bus.transform().setRotation(at.rotation());
        bus.getComponent<bd::RigidBody>()->setVelocity(glm::vec3(0.0f));
        frames(30);
        scene.find("hud")->setActive(false);
        bd::SceneObject& chase = *scene.find("chaseCamera");
        chase.getComponent<VELK_Follow>()->enabled = false;
        chase.transform().setPosition(at.transformPoint(eye));
        chase.transform().lookAt(at.position() - bd::Vec3(0, 0.8f, 0));
        frames(2);
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) engine->frame(0.02);
    }
    void keep(const std::string& name) {
        window->requestScreenshot(std::string(std::getenv("BUSDRIVE_SHOT_DIR")) + "/" + name + ".png");
        engine->frame(0.02);
        window->finishScreenshots();
    }
    void press(bd::Scene& scene, const std::string& name) {
        scene.find("hud")->setActive(true);
        bd::SceneObject* o = bd::ControlPresser::findControl(scene, name);
        ASSERT_TRUE(o) << name;
        o->getComponent<bd::Button>()->click();
        engine->frame(0.02);
    }
};

TEST_F(RoadsideShots, DirectionSignBeforeAJunction) {
    bd::Scene& scene = drive("r99b", false);
    bd::SceneObject* sign = textWith(scene, "Balangoda", "Udawalawe");
    ASSERT_NE(sign, nullptr);
    // From the lane, 13 m before the sign, the bus further back (the lane lies to the sign's right, +X).
    showFrom(scene, *sign, {5.5f, -2.4f, -40.0f}, {5.0f, -0.6f, -13.0f});
    keep("direction-sign");
}

TEST_F(RoadsideShots, KilometrePost) {
    bd::Scene& scene = drive("r2g", false);
    bd::SceneObject* post = nullptr;
    for (const auto& o : scene.objects())
        if (o->name == "roadsideText" && o->activeInHierarchy())
            // "<town>\n<n> km", no arrows (those are direction signs).
            if (auto* t = o->getComponent<bd::TextMesh>(); t && std::count(t->text.begin(), t->text.end(), '\n') == 1 &&
                                                           t->text.find(" km") != std::string::npos &&
                                                           t->text.find("\xe2\x86") == std::string::npos)
                post = o.get();
    ASSERT_NE(post, nullptr);
    showFrom(scene, *post, {3.5f, -0.6f, -30.0f}, {1.2f, 0.6f, -4.0f});
    keep("km-post");
}

TEST_F(RoadsideShots, TownShopsByDayAndByNight) {
    for (bool night : {false, true}) {
        bd::Scene& scene = drive("r2g", night);
        bd::SceneObject* shop = textWith(scene, "Stores");
        ASSERT_NE(shop, nullptr);
        if (night) press(scene, "headLamps");
        showFrom(scene, *shop, {4.0f, -3.0f, -11.0f}, {14.0f, -0.8f, -16.0f});
        keep(night ? "town-night-lamps" : "town-day");
    }
}

TEST_F(RoadsideShots, BusStopSign) {
    bd::Scene& scene = drive("r2g", false);
    bd::SceneObject* sign = scene.find("whelRod0")->findChild("busStopSign");
    ASSERT_NE(sign, nullptr);
    // From the lane coming in, the bay and shelter beyond the sign.
    showFrom(scene, *sign, {4.8f, 0.3f, -40.0f}, {3.2f, 2.0f, -7.5f});
    scene.find("chaseCamera")->transform().lookAt(sign->transform().transformPoint({-1.5f, 1.6f, 8.0f}));
    frames(1);
    keep("bus-stop-sign");
}

TEST_F(RoadsideShots, BusStandAtTheTerminal) {
    bd::Scene& scene = drive("r2g", false);
    bd::SceneObject* stand = nullptr;
    for (bd::Transform* c : scene.find("whelRod0")->transform().children())
        if (c->object().name == "busStand") stand = &c->object();
    ASSERT_NE(stand, nullptr);
    // The stand's +Z runs along the bay; the road lies to its right, the town to its left.
    showFrom(scene, *stand, {2.6f, 0.3f, 6.0f}, {-9.0f, 3.0f, 24.0f});
    keep("bus-stand");
}

}  // namespace
