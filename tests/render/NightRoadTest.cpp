// The road as drawn offscreen at a stop and by night: without head lamps the moon leaves the
// road dim but readable (its lane markings stand out from the asphalt), darker than by day; the
// head lamps light it further. With BUSDRIVE_SHOT_DIR set, the frames are kept there as PNGs
// (the night road with and without head lamps, and passengers walking to the open door).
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
#include "platform/ui/Button.h"
#include "progress/ProgressKeys.h"
#include "scenes/SceneList.h"
#include "scenes/driving/DrivingSceneParts.h"
#include "scenes/island/IslandCache.h"
#include "tests/render/GameWindowTest.h"
#include "tests/support/ClassWideValues.h"
#include "tests/support/TempDir.h"

namespace {

constexpr int kWidth = 640;
constexpr int kHeight = 360;

class NightRoad : public rendertest::GameWindowTest {
protected:
    void SetUp() override { openGame(kWidth, kHeight); }
    // The driving scene on r2g (by night or day), the bus at rest in the first stop.
    bd::Scene& atFirstStop(bool night) {
        progress::set(engine->prefs(), progress::keys::routeName, "r2g");
        progress::set(engine->prefs(), progress::keys::daytext, night ? 2 : 1);
        engine->loadSceneNow(scenes::kDrivingScene);
        engine->frame(0.02);
        bd::Scene& road = engine->scene();
        bd::SceneObject& bus = *road.find("bus");
        const bd::Placement at =
            scenes::parts::toPlacement(scenes::loadedIsland()->world.whelRod[0].busStops.front().transformMod);
        bus.transform().setPosition(at.position + glm::vec3(0, 0.2f, 0));
        bus.transform().setRotation(at.rotation);
        bus.getComponent<bd::RigidBody>()->setVelocity(glm::vec3(0.0f));
        frames(40);
        road.find("hud")->setActive(false);
        return road;
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) engine->frame(0.02);
    }
    // Presses a control on the HUD, which is hidden again for the pictures.
    void press(const std::string& name) {
        bd::SceneObject& hud = *engine->scene().find("hud");
        hud.setActive(true);
        bd::SceneObject* o = bd::ControlPresser::findControl(engine->scene(), name);
        ASSERT_TRUE(o) << name;
        o->getComponent<bd::Button>()->click();
        engine->frame(0.02);
        hud.setActive(false);
    }
    // Looks from `from` toward `at`, both in the bus's frame.
    void look(bd::Scene& scene, bd::Vec3 from, bd::Vec3 at) {
        const bd::Transform& bus = scene.find("bus")->transform();
        bd::SceneObject& chase = *scene.find("chaseCamera");
        chase.getComponent<VELK_Follow>()->enabled = false;
        chase.transform().setPosition(bus.transformPoint(from));
        chase.transform().lookAt(bus.transformPoint(at), bus.up());
        frames(1);
    }
    // Mean and brightest grey level (0..1) of the screen's lower half, where the road lies ahead.
    std::pair<float, float> roadLevels() {
        const auto pixels = window->capture();
        double sum = 0.0;
        float brightest = 0.0f;
        int n = 0;
        for (int y = 0; y < kHeight / 2; ++y)
            for (int x = kWidth / 4; x < kWidth * 3 / 4; ++x) {
                const std::size_t i = (std::size_t(y) * kWidth + std::size_t(x)) * 3;
                const float v = (pixels[i] + pixels[i + 1] + pixels[i + 2]) / (3.0f * 255.0f);
                sum += v;
                brightest = std::max(brightest, v);
                ++n;
            }
        return {float(sum / n), brightest};
    }
    void keep(const std::string& name) {
        if (const char* out = std::getenv("BUSDRIVE_SHOT_DIR")) {
            window->requestScreenshot(std::string(out) + "/" + name + ".png");
            engine->frame(0.02);
            window->finishScreenshots();
        }
    }
};

// Standing in front of the bus, looking down the road it faces.
constexpr bd::Vec3 kFrom{0.0f, 2.6f, 9.0f}, kAhead{0.0f, 0.0f, 40.0f};

TEST_F(NightRoad, MoonlightLeavesTheRoadDimButReadable) {
    bd::Scene& day = atFirstStop(false);
    look(day, kFrom, kAhead);
    const auto [dayMean, dayBright] = roadLevels();
    keep("road-day");

    bd::Scene& night = atFirstStop(true);
    look(night, kFrom, kAhead);
    const auto [moonMean, moonBright] = roadLevels();
    keep("night-road-no-lamps");
    EXPECT_LT(moonMean, dayMean * 0.7f) << "night is darker than day";
    EXPECT_GT(moonMean, 0.05f) << "the road is not black";
    EXPECT_GT(moonBright, moonMean + 0.12f) << "the markings stand out from the asphalt";

    press("headLamps");
    look(night, kFrom, kAhead);
    keep("night-road-lamps");
    // From behind the bus, as the chase camera sees it.
    look(night, {0.0f, 4.5f, -13.0f}, {0.0f, 1.0f, 20.0f});
    keep("night-chase-lamps");
    press("headLamps");
    look(night, {0.0f, 4.5f, -13.0f}, {0.0f, 1.0f, 20.0f});
    keep("night-chase-no-lamps");
    (void)dayBright;
}

// Passengers on their way from the shelter to the open door, seen from the kerb ahead of the bus.
TEST_F(NightRoad, PassengersBoardingFromTheKerb) {
    if (!std::getenv("BUSDRIVE_SHOT_DIR")) GTEST_SKIP() << "a screenshot for a look; set BUSDRIVE_SHOT_DIR";
    bd::Scene& road = atFirstStop(false);
    press("door");
    frames(260);
    look(road, {-7.0f, 2.0f, 13.0f}, {-3.0f, 1.0f, 0.0f});
    keep("boarding-kerb");
}

}  // namespace
