// The driving HUD's panels drawn offscreen for a look, with BUSDRIVE_SHOT_DIR set: the message line
// with the rival's banner, the refuel panel under the pause menu, the game-over panel, and the
// "Sound & settings" panel, and the menu's settings panel built from the same rows. The scene tests (HudPanelsTest)
// check the same things without drawing.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "platform/core/Engine.h"
#include "platform/core/Scene.h"
#include "platform/gl/Window.h"
#include "platform/input/ControlPresser.h"
#include "platform/ui/Button.h"
#include "platform/ui/Graphic.h"
#include "progress/ProgressKeys.h"
#include "route/begencarh.h"
#include "route/gamecounvh.h"
#include "scenes/SceneList.h"
#include "tests/render/OffscreenWindow.h"
#include "tests/support/ClassWideValues.h"
#include "tests/support/TempDir.h"

namespace {

TEST(HudShots, MessagesAndPanels) {
    const char* out = std::getenv("BUSDRIVE_SHOT_DIR");
    if (!out) GTEST_SKIP() << "screenshots for a look; set BUSDRIVE_SHOT_DIR";
    testsupport::resetClassWideValues();
    testsupport::TempDir dir;
    auto engine =
        std::make_unique<bd::Engine>(bd::EngineConfig{.dataDir = dir.str(), .headless = false, .echoLog = false});
    std::string error;
    bd::Window* window = rendertest::openOffscreenWindow(*engine, 1280, 720, error);
    ASSERT_TRUE(window) << error;
    scenes::registerScenes(engine->scenes());
    progress::set(engine->prefs(), progress::keys::routeName, "r2g");
    engine->loadSceneNow(scenes::kDrivingScene);
    bd::Scene& scene = engine->scene();
    auto frames = [&](int n) {
        for (int i = 0; i < n; ++i) engine->frame(0.02);
    };
    auto keep = [&](const std::string& name) {
        window->requestScreenshot(std::string(out) + "/" + name + ".png");
        engine->frame(0.02);
        window->finishScreenshots();
    };
    auto press = [&](const char* name) {
        bd::SceneObject* o = bd::ControlPresser::findControl(scene, name);
        ASSERT_TRUE(o) << name;
        o->getComponent<bd::Button>()->click();
        engine->frame(0.02);
    };
    frames(10);
    scene.findFirstActive<begencarh>()->onTriggerEnter(*scene.find("opponentBus"));
    scene.find("earnings")->getComponent<bd::Text>()->text = "+ Rs 100";  // as a served stop writes it
    frames(2);
    keep("hud-message");
    press("camera1");
    keep("hud-message-cockpit");
    press("camera2");
    keep("hud-message-orbit");
    press("camera0");
    scene.find("refuelPanel")->setActive(true);
    frames(2);
    keep("hud-refuel");
    press("pause");
    keep("hud-refuel-under-pause");
    press("pauseResume");
    press("closeFuel");
    press("soundToggle");
    keep("hud-sound-settings");
    press("settingsClose");
    auto* fuel = scene.find("fuel")->getComponent<gamecounvh>();
    fuel->fuelValSampl = 0.5f;
    fuel->secnVal = 59.99f;
    frames(2);
    press("gameOverHint");
    keep("hud-game-over");

    // The menu's settings panel holds the same rows.
    engine->loadSceneNow(scenes::kMenuScene);
    frames(5);
    if (bd::SceneObject* notice = bd::ControlPresser::findControl(engine->scene(), "noticeClose")) {
        notice->getComponent<bd::Button>()->click();
        frames(1);
    }
    bd::ControlPresser::findControl(engine->scene(), "settingsOpen")->getComponent<bd::Button>()->click();
    frames(2);
    keep("menu-settings");
    engine.reset();
    testsupport::resetClassWideValues();
}

}  // namespace
