// Smoke test of the real test track, as the game shows it: offscreen frame with sky at the top,
// ground below and the driving controls drawn where the layout puts them.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <memory>
#include <string>

#include "platform/core/Engine.h"
#include "platform/core/HeadlessRunner.h"
#include "platform/gl/Window.h"
#include "platform/input/ControlPresser.h"
#include "scenes/SceneList.h"
#include "tests/render/OffscreenWindow.h"
#include "tests/support/TempDir.h"

namespace {

TEST(TestTrackSmoke, SkyGroundAndControlsOnScreen) {
    constexpr int w = 640, h = 360;
    testsupport::TempDir dir;
    bd::Engine engine(rendertest::drawingEngineConfig(dir.str()));
    std::string error;
    bd::Window* opened = rendertest::openOffscreenWindow(engine, w, h, error);
    ASSERT_TRUE(opened) << error;
    bd::Window& window = *opened;
    scenes::registerScenes(engine.scenes());
    ASSERT_TRUE(engine.loadSceneNow(scenes::kTestTrackScene));
    bd::HeadlessRunner(engine).run(20);

    auto pixels = window.capture();
    auto at = [&](bd::Vec2 p) {
        std::size_t i = (std::size_t(h - 1 - int(p.y)) * w + std::size_t(p.x)) * 3;
        return glm::vec3(pixels[i], pixels[i + 1], pixels[i + 2]) / 255.0f;
    };
    glm::vec3 sky = at({w * 0.3f, h - 4.0f});
    EXPECT_GT(sky.b, sky.r) << "sky blue at the top";
    EXPECT_GT(sky.b, 0.5f);
    glm::vec3 ground = at({w * 0.5f, h * 0.06f});
    EXPECT_GT(glm::length(ground - sky), 0.25f) << "ground, not sky, at the bottom";

    for (const char* name : {"accelerator", "brake", "steerwheel", "resetButton"}) {
        bd::SceneObject* control = bd::ControlPresser::findControl(engine.scene(), name);
        ASSERT_TRUE(control) << name;
        bd::Vec2 c = bd::ControlPresser::controlCentre(*control);
        ASSERT_TRUE(c.x >= 0 && c.x < w && c.y >= 0 && c.y < h) << name << " is on screen";
        // Near the centre but off any label or hub: a few pixels round it must change.
        float changed = 0;
        glm::vec3 shown[3] = {at(c), at(c + bd::Vec2(0, 6)), at(c + bd::Vec2(0, -14))};
        control->setActive(false);
        auto hiddenPixels = window.capture();
        std::swap(pixels, hiddenPixels);
        glm::vec3 hidden[3] = {at(c), at(c + bd::Vec2(0, 6)), at(c + bd::Vec2(0, -14))};
        std::swap(pixels, hiddenPixels);
        control->setActive(true);
        for (int i = 0; i < 3; ++i) changed = std::max(changed, glm::length(shown[i] - hidden[i]));
        EXPECT_GT(changed, 0.1f) << name << " drawn at " << c.x << "," << c.y;
    }
}

}  // namespace
