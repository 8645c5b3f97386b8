// Shared set-up of the scene tests: a fresh engine and store with the game's scenes registered,
// and the class-wide values the driving components share back at their program-start state.
#pragma once

#include <gtest/gtest.h>

#include <memory>

#include "driving/VELK_CarController.h"
#include "driving/steeringwhl.h"
#include "equipment/lightcontrolh.h"
#include "platform/core/Engine.h"
#include "route/conbush.h"
#include "route/managergol.h"
#include "scenes/SceneList.h"
#include "tests/support/ClassWideValues.h"
#include "tests/support/TempDir.h"

namespace scenetest {

using testsupport::resetClassWideValues;

class SceneTest : public ::testing::Test {
protected:
    testsupport::TempDir dir;
    std::unique_ptr<bd::Engine> engine;
    bd::Scene* scene = nullptr;

    void SetUp() override { fresh(); }
    void TearDown() override {
        engine.reset();
        resetClassWideValues();
    }

    // A new engine with an empty active scene.
    void fresh() {
        resetClassWideValues();
        engine.reset();
        engine = std::make_unique<bd::Engine>(bd::EngineConfig{.dataDir = dir.str(), .echoLog = false});
        scenes::registerScenes(engine->scenes());
        auto s = engine->makeScene("test");
        scene = s.get();
        engine->setScene(std::move(s));
    }
    // Loads scene `index` at once and runs its start routines.
    void load(int index) {
        engine->loadSceneNow(index);
        scene = &engine->scene();
        engine->frame(0.0);
    }
    // Frames of one physics step each.
    void steps(int n) {
        for (int i = 0; i < n; ++i) engine->frame(0.02);
    }
};

}  // namespace scenetest
