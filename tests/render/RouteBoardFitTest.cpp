// The driving scene drawn offscreen behind the bus of the longest board text: the rear route board's
// lettering stays on the board instead of running off its ends onto the bus body.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "driving/VELK_Follow.h"
#include "platform/core/Engine.h"
#include "platform/core/Scene.h"
#include "platform/gl/Window.h"
#include "platform/render/Camera.h"
#include "platform/render/TextMesh.h"
#include "progress/ProgressKeys.h"
#include "scenes/SceneList.h"
#include "tests/support/ClassWideValues.h"
#include "tests/support/TempDir.h"

namespace {

constexpr int kWidth = 1280;
constexpr int kHeight = 720;

TEST(RouteBoardFit, LongBoardTextStaysOnTheRearBoard) {
    testsupport::resetClassWideValues();
    testsupport::TempDir dir;
    auto engine =
        std::make_unique<bd::Engine>(bd::EngineConfig{.dataDir = dir.str(), .headless = false, .echoLog = false});
    bd::WindowConfig wc;
    wc.width = kWidth;
    wc.height = kHeight;
    wc.offscreen = true;
    std::string error;
    auto w = bd::Window::open(*engine, wc, error);
    ASSERT_TRUE(w) << error;
    bd::Window& window = engine->installService(std::move(w));
    scenes::registerScenes(engine->scenes());
    progress::set(engine->prefs(), progress::keys::routeName, "r230l");  // "Panadura Embilipitiya"
    engine->loadSceneNow(scenes::kDrivingScene);
    bd::Scene& scene = engine->scene();
    engine->frame(0.02);
    engine->frame(0.02);
    ASSERT_EQ(scene.find("routeBoardRear")->getComponent<bd::TextMesh>()->text, "Panadura Embilipitiya");
    // Nothing but the world (the controls would hide the board), seen from 15 m behind the bus.
    scene.find("hud")->setActive(false);
    bd::SceneObject& chase = *scene.find("chaseCamera");
    chase.getComponent<VELK_Follow>()->enabled = false;
    const bd::Transform& bus = scene.find("bus")->transform();
    chase.transform().setPosition(bus.transformPoint({0, 3.2f, -15.0f}));
    chase.transform().lookAt(scene.find("rearBoardBacking")->transform().position(), bus.up());
    engine->frame(0.02);
    const std::vector<std::uint8_t> pixels = window.capture();

    // The board's ends and its height band on the screen.
    const bd::Camera& camera = *bd::activeCamera(scene);
    const bd::Transform& board = scene.find("rearBoardBacking")->transform();
    const bd::Vec3 left = camera.worldToScreenPoint(board.transformPoint({-1.0f, 0, 0}), kWidth, kHeight);
    const bd::Vec3 right = camera.worldToScreenPoint(board.transformPoint({1.0f, 0, 0}), kWidth, kHeight);
    const bd::Vec3 top = camera.worldToScreenPoint(board.transformPoint({0, 0.18f, 0}), kWidth, kHeight);
    const bd::Vec3 bottom = camera.worldToScreenPoint(board.transformPoint({0, -0.18f, 0}), kWidth, kHeight);
    const int x0 = int(std::min(left.x, right.x)), x1 = int(std::max(left.x, right.x));
    const int y0 = int(std::min(top.y, bottom.y)), y1 = int(std::max(top.y, bottom.y));
    ASSERT_GT(x1 - x0, 40) << "the board is in view";

    // The board's amber lettering, inside the board and past its ends.
    int inside = 0, outside = 0;
    const int reach = (x1 - x0);
    for (int y = std::max(0, y0); y <= std::min(kHeight - 1, y1); ++y)
        for (int x = std::max(0, x0 - reach); x <= std::min(kWidth - 1, x1 + reach); ++x) {
            const std::size_t i = (std::size_t(kHeight - 1 - y) * kWidth + std::size_t(x)) * 3;
            const float r = pixels[i] / 255.0f, g = pixels[i + 1] / 255.0f, b = pixels[i + 2] / 255.0f;
            // The lit lettering is brighter than any sunlit yellow shop board in the street behind.
            if (!(r > 0.88f && g > 0.35f && g < 0.8f && b < 0.35f)) continue;
            (x >= x0 - 1 && x <= x1 + 1 ? inside : outside)++;
        }
    EXPECT_GT(inside, 30) << "the lettering shows on the board";
    EXPECT_EQ(outside, 0) << "no lettering past the board's ends";
    engine.reset();
    testsupport::resetClassWideValues();
}

}  // namespace
