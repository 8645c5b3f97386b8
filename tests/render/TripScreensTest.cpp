// The driving and garage screens drawn offscreen as a player sees them: the driver's-seat view with
// its view controls on screen, the trip-complete panel at the stand reached, and every garage lamp
// on the garage's bus and on the road bus seen from the same place. With BUSDRIVE_SHOT_DIR set, each
// frame is kept there as a PNG for a look; the trip-complete and lamp frames are taken only then
// (the scene tests check the same things without drawing).
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "driving/VELK_CarController.h"
#include "driving/VELK_Follow.h"
#include "platform/app/SceneLoader.h"
#include "platform/core/Engine.h"
#include "platform/core/Scene.h"
#include "platform/gl/Window.h"
#include "platform/input/ControlPresser.h"
#include "platform/physics/RigidBody.h"
#include "platform/render/Camera.h"
#include "platform/render/MeshRenderer.h"
#include "platform/ui/Button.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/RectTransform.h"
#include "progress/ProgressKeys.h"
#include "scenes/SceneList.h"
#include "scenes/driving/DrivingSceneParts.h"
#include "scenes/island/IslandCache.h"
#include "tests/render/GameWindowTest.h"
#include "tests/support/ClassWideValues.h"
#include "tests/support/TempDir.h"

namespace {

constexpr int kWidth = 1280;
constexpr int kHeight = 720;

class TripScreens : public rendertest::GameWindowTest {
protected:
    void SetUp() override { openGame(kWidth, kHeight); }
    bd::Scene& load(int index) {
        engine->loadSceneNow(index);
        engine->frame(0.02);
        return engine->scene();
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) engine->frame(0.02);
    }
    static bool keepingShots() { return std::getenv("BUSDRIVE_SHOT_DIR") != nullptr; }
    void keep(const std::string& name) {
        if (const char* out = std::getenv("BUSDRIVE_SHOT_DIR")) {
            window->requestScreenshot(std::string(out) + "/" + name + ".png");
            engine->frame(0.02);
            window->finishScreenshots();
        }
    }
    void press(const std::string& name) {
        bd::SceneObject* o = bd::ControlPresser::findControl(engine->scene(), name);
        ASSERT_TRUE(o) << name;
        o->getComponent<bd::Button>()->click();
        engine->frame(0.02);
    }
    float brightnessAt(bd::Vec2 p) {
        const auto pixels = window->capture();
        const std::size_t i = (std::size_t(kHeight - 1 - int(p.y)) * kWidth + std::size_t(p.x)) * 3;
        return (pixels[i] + pixels[i + 1] + pixels[i + 2]) / (3.0f * 255.0f);
    }
    // Looks at `bus` from `from` toward `at`, both in the bus's frame, with the camera in use.
    void lookAtBus(bd::Scene& scene, const bd::Transform& bus, bd::Vec3 from, bd::Vec3 at) {
        bd::SceneObject& chase = *scene.find("chaseCamera");
        chase.getComponent<VELK_Follow>()->enabled = false;
        chase.transform().setPosition(bus.transformPoint(from));
        chase.transform().lookAt(bus.transformPoint(at), bus.up());
    }
};

TEST_F(TripScreens, CockpitViewShowsItsViewControls) {
    progress::set(engine->prefs(), progress::keys::routeName, "r2g");
    bd::Scene& scene = load(scenes::kDrivingScene);
    frames(20);
    press("camera1");
    frames(2);
    keep("cockpit-view");
    // The driver's seat looks out through the windscreen at the road and the sky, over the
    // dashboard and the steering wheel: the road ahead shows above the instrument panel.
    {
        const auto pixels = window->capture();
        auto at = [&](int x, int y) { return (std::size_t(kHeight - 1 - y) * kWidth + std::size_t(x)) * 3; };
        const std::size_t i = at(600, 530);
        EXPECT_GT(pixels[i + 2], pixels[i] + 25) << "sky blue above the road";
        const std::size_t d = at(640, 230);
        EXPECT_LT(pixels[d] + pixels[d + 1] + pixels[d + 2], 3 * 90) << "the dark dashboard before the driver";
        const std::size_t r = at(700, 319);
        EXPECT_GT(pixels[r] + pixels[r + 1] + pixels[r + 2], 3 * 25) << "the road ahead over the instrument panel";
    }
    press("viewBack");
    keep("cockpit-view-back");
    press("viewFront");
    // Each view control is drawn where it is laid out, and only in the driver's seat.
    for (const char* name : {"viewFront", "viewSide", "viewBack", "lookAround"}) {
        bd::SceneObject* control = bd::ControlPresser::findControl(scene, name);
        ASSERT_TRUE(control) << name;
        const bd::Vec2 centre = bd::ControlPresser::controlCentre(*control);
        // Beside the caption, a little in from the left edge.
        const auto c = control->getComponent<bd::RectTransform>()->screenCorners();
        const bd::Vec2 p{c[0].x + 6.0f, centre.y};
        const float shown = brightnessAt(p);
        control->setActive(false);
        engine->frame(0.02);
        const float hidden = brightnessAt(p);
        control->setActive(true);
        engine->frame(0.02);
        EXPECT_GT(std::abs(shown - hidden), 0.02f) << name << " is drawn";
    }
}

TEST_F(TripScreens, TripCompletePanelAtGalle) {
    if (!keepingShots()) GTEST_SKIP() << "a screenshot for a look; set BUSDRIVE_SHOT_DIR";
    progress::set(engine->prefs(), progress::keys::routeName, "r2g");
    progress::set(engine->prefs(), progress::keys::moneyern, 400.0f);
    bd::Scene& scene = load(scenes::kDrivingScene);
    const world::World& w = scenes::loadedIsland()->world;
    for (const world::Terminal& t : w.whelRod[0].terminals) {
        if (t.place < 0 || w.places[std::size_t(t.place)].name != "Galle") continue;
        bd::SceneObject& bus = *scene.find("bus");
        const bd::Placement at = scenes::parts::toPlacement(t.bay);
        bus.transform().setPosition(at.position + glm::vec3(0, 0.2f, 0));
        bus.transform().setRotation(at.rotation);
        bus.getComponent<bd::RigidBody>()->setVelocity(glm::vec3(0.0f));
    }
    frames(60);
    ASSERT_TRUE(scene.find("tripComplete")->activeInHierarchy());
    keep("trip-complete");
    const bd::Vec2 middle = bd::ControlPresser::controlCentre(*scene.find("tripComplete"));
    EXPECT_LT(brightnessAt(middle + bd::Vec2(250, 0)), 0.3f) << "the dark panel is drawn";
}

// All ten garage lamps fitted: the garage's bus from its front and back cameras, then the road
// bus from the same places around it.
TEST_F(TripScreens, GarageLampsAndTheSameLampsOnTheRoad) {
    if (!keepingShots()) GTEST_SKIP() << "screenshots for a look; set BUSDRIVE_SHOT_DIR";
    for (const auto& key : progress::kGarageLampKeys) progress::set(engine->prefs(), key, progress::kLampFitted);
    bd::Scene& menu = load(scenes::kMenuScene);
    press("garageOpen");
    const struct {
        const char* button;
        const char* name;
        bd::Vec3 from, at;
    } views[] = {{"camFront", "front", {3.4f, 2.4f, 13.5f}, {-0.2f, 1.6f, 1.5f}},
                 {"camBack", "back", {-4.0f, 3.0f, -15.5f}, {-0.6f, 1.7f, -1.5f}}};
    for (const auto& v : views) {
        press(v.button);
        frames(2);
        keep(std::string("garage-lamps-") + v.name);
    }
    EXPECT_TRUE(menu.find("sideBarLight")->activeInHierarchy());

    progress::set(engine->prefs(), progress::keys::routeName, "r2g");
    bd::Scene& road = load(scenes::kDrivingScene);
    frames(30);
    road.find("hud")->setActive(false);
    const bd::Transform& bus = road.find("bus")->transform();
    for (const auto& v : views) {
        lookAtBus(road, bus, v.from, v.at);
        frames(1);
        keep(std::string("road-lamps-") + v.name);
    }
    EXPECT_TRUE(road.find("sideBarLight")->activeInHierarchy());
}

// The bus standing at the first stop of Colombo - Galle with its door open, seen from the kerb
// ahead, from the road side and from behind.
TEST_F(TripScreens, BusAtAStopFromOutside) {
    if (!keepingShots()) GTEST_SKIP() << "screenshots for a look; set BUSDRIVE_SHOT_DIR";
    for (const bool night : {false, true}) {
        progress::set(engine->prefs(), progress::keys::routeName, "r2g");
        progress::set(engine->prefs(), progress::keys::daytext, night ? 2 : 1);
        bd::Scene& road = load(scenes::kDrivingScene);
        const world::World& w = scenes::loadedIsland()->world;
        ASSERT_FALSE(w.whelRod[0].busStops.empty());
        bd::SceneObject& bus = *road.find("bus");
        const bd::Placement at = scenes::parts::toPlacement(w.whelRod[0].busStops.front().transformMod);
        bus.transform().setPosition(at.position + glm::vec3(0, 0.2f, 0));
        bus.transform().setRotation(at.rotation);
        bus.getComponent<bd::RigidBody>()->setVelocity(glm::vec3(0.0f));
        frames(40);
        press("door");
        if (night) press("headLamps");
        frames(20);
        road.find("hud")->setActive(false);
        const struct {
            const char* name;
            bd::Vec3 from, at;
        } views[] = {{"stop-front", {-5.5f, 2.0f, 13.0f}, {0.0f, 1.6f, 2.0f}},
                     {"stop-side", {11.0f, 2.2f, 1.0f}, {0.0f, 1.7f, 0.5f}},
                     {"stop-back", {3.0f, 2.6f, -14.0f}, {0.0f, 1.7f, -1.0f}}};
        for (const auto& v : views) {
            lookAtBus(road, bus.transform(), v.from, v.at);
            frames(1);
            keep(std::string(v.name) + (night ? "-night" : ""));
        }
    }
}

// The driver's seat on the move: the speedometer up, the wheel turned, the left arrow blinking.
TEST_F(TripScreens, CockpitWhileDriving) {
    if (!keepingShots()) GTEST_SKIP() << "screenshots for a look; set BUSDRIVE_SHOT_DIR";
    progress::set(engine->prefs(), progress::keys::routeName, "r2g");
    bd::Scene& road = load(scenes::kDrivingScene);
    frames(20);
    press("camera1");
    road.find("bus")->getComponent<VELK_CarController>()->steerOverride = -0.3f;
    const bd::Vec2 pedal = bd::ControlPresser::controlCentre(*bd::ControlPresser::findControl(road, "accelerator"));
    road.service<bd::EventSystem>().pointerDown(5, pedal);
    frames(300);
    road.service<bd::EventSystem>().pointerUp(5, pedal);
    press("indicatorLeft");
    for (int i = 0; i < 40; ++i) {
        frames(1);
        if (glm::length(road.find("dashSignalLeft")->getComponent<bd::MeshRenderer>()->sharedMaterial->emission) > 0.0f)
            break;
    }
    keep("cockpit-driving");
}

// The body design bought in the garage paints the bus's sides on the road: its lower side panel
// seen from the road side is red in the first design and blue in the second.
TEST_F(TripScreens, BodyDesignPaintsTheSidesOfTheBus) {
    for (const auto& [design, name] : {std::pair{0, "red"}, std::pair{1, "blue"}}) {
        SCOPED_TRACE(name);
        progress::set(engine->prefs(), progress::keys::routeName, "r2g");
        progress::set(engine->prefs(), progress::keys::lver, design);
        bd::Scene& road = load(scenes::kDrivingScene);
        frames(3);
        road.find("hud")->setActive(false);
        const bd::Transform& bus = road.find("bus")->transform();
        lookAtBus(road, bus, {11.0f, 2.2f, 1.0f}, {0.0f, 1.7f, 0.5f});
        frames(1);
        keep(std::string("body-design-") + name);
        const auto* camera = road.find("chaseCamera")->getComponent<bd::Camera>();
        const bd::Vec3 p = camera->worldToScreenPoint(bus.transformPoint({1.26f, 1.3f, -1.0f}), kWidth, kHeight);
        const auto pixels = window->capture();
        const std::size_t i = (std::size_t(kHeight - 1 - int(p.y)) * kWidth + std::size_t(p.x)) * 3;
        const int r = pixels[i], b = pixels[i + 2];
        if (design == 0)
            EXPECT_GT(r, b + 60);
        else
            EXPECT_GT(b, r + 60);
    }
}

// Every fitting in its first variant and every garage lamp on the garage's bus, from the front,
// the back and the engine side.
TEST_F(TripScreens, GarageFittingsOnTheBus) {
    if (!keepingShots()) GTEST_SKIP() << "screenshots for a look; set BUSDRIVE_SHOT_DIR";
    for (const auto& a : progress::kAccessories) progress::set(engine->prefs(), a.key, 1);
    for (const auto& key : progress::kGarageLampKeys) progress::set(engine->prefs(), key, progress::kLampFitted);
    load(scenes::kMenuScene);
    press("garageOpen");
    for (const char* view : {"camFront", "camBack", "camEngine"}) {
        press(view);
        frames(2);
        keep(std::string("garage-fittings-") + view);
    }
}

// The garage while unbought rims are looked at, then on the lamps tab: the bus wears its own rims
// again, the fog lamp bought says "Fitted" and the open tab shows as chosen.
TEST_F(TripScreens, GarageAfterALookAtRims) {
    if (!keepingShots()) GTEST_SKIP() << "screenshots for a look; set BUSDRIVE_SHOT_DIR";
    load(scenes::kMenuScene);
    press("garageOpen");
    press("camEngine");
    press("wheel2");
    frames(2);
    keep("garage-looking-at-rims");
    press("tabLamps");
    press("lampFog");
    frames(2);
    keep("garage-after-the-look");
    // A fitting bought and one of its styles fitted: its tile says so, the style shows as chosen.
    press("tabFittings");
    press("buyLadder");
    press("confirmBuy");
    press("itemLadder2");
    frames(2);
    keep("garage-fitting-fitted");
}

// A returning driver with little experience taps a locked town: no welcome, the town says what
// opens it.
TEST_F(TripScreens, LockedTownTapped) {
    if (!keepingShots()) GTEST_SKIP() << "a screenshot for a look; set BUSDRIVE_SHOT_DIR";
    progress::set(engine->prefs(), progress::keys::fuelcoun, 60.0f);
    progress::set(engine->prefs(), progress::keys::exprVal, 12);
    bd::Scene& menu = load(scenes::kMenuScene);
    const bd::Vec2 at = bd::ControlPresser::controlCentre(*menu.find("townBadulla"));
    menu.service<bd::EventSystem>().pointerDown(0, at);
    menu.service<bd::EventSystem>().pointerUp(0, at);
    frames(2);
    keep("locked-town-tapped");
}

// A driving scene that cannot be built: the menu stays, with the failure named over it.
TEST_F(TripScreens, LoadFailureNoticeOverTheMenu) {
    engine->scenes().add(scenes::kDrivingScene, "driving",
                         [](bd::Scene&) { throw std::runtime_error("island data is missing"); });
    bd::Scene& menu = load(scenes::kMenuScene);
    press("noticeClose");
    press("townColombo");
    press("routeGalle");
    press("startButton");
    engine->service<bd::SceneLoader>().waitForBuilds();
    frames(3);
    ASSERT_EQ(&engine->scene(), &menu);
    ASSERT_TRUE(menu.find("loadFailure")->activeInHierarchy());
    keep("load-failure");
    const bd::Vec2 middle = bd::ControlPresser::controlCentre(*menu.find("loadFailure"));
    const auto pixels = window->capture();
    const auto c = menu.find("loadFailure")->getComponent<bd::RectTransform>()->screenCorners();
    const std::size_t i = (std::size_t(kHeight - 1 - int(middle.y)) * kWidth + std::size_t(c[0].x + 8)) * 3;
    EXPECT_GT(pixels[i], pixels[i + 1] + 40) << "the red notice is drawn";
}

}  // namespace
