// A test fixture with the whole game in an offscreen window: an engine on a scratch data folder,
// its window service and every scene registered, class-wide values reset before and after.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/core/Engine.h"
#include "platform/gl/Window.h"
#include "scenes/SceneList.h"
#include "tests/render/OffscreenWindow.h"
#include "tests/support/ClassWideValues.h"
#include "tests/support/TempDir.h"

namespace rendertest {

class GameWindowTest : public ::testing::Test {
protected:
    // Called from a test's SetUp (after any skip): opens the game at `width` x `height`.
    void openGame(int width, int height) {
        testsupport::resetClassWideValues();
        engine =
            std::make_unique<bd::Engine>(bd::EngineConfig{.dataDir = dir.str(), .headless = false, .echoLog = false});
        std::string error;
        window = openOffscreenWindow(*engine, width, height, error);
        ASSERT_TRUE(window) << error;
        scenes::registerScenes(engine->scenes());
    }
    void TearDown() override {
        engine.reset();
        testsupport::resetClassWideValues();
    }

    testsupport::TempDir dir;
    std::unique_ptr<bd::Engine> engine;
    bd::Window* window = nullptr;
};

}  // namespace rendertest
