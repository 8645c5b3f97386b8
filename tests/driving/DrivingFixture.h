// Shared set-up of the driving tests: a fresh engine and store, class-wide values back at their
// program-start state, and either an empty scene or the test track.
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

namespace drivingtest {

using testsupport::resetClassWideValues;

class DrivingTest : public ::testing::Test {
protected:
    testsupport::TempDir dir;
    std::unique_ptr<bd::Engine> engine;
    bd::Scene* scene = nullptr;

    void SetUp() override { fresh(); }
    void TearDown() override { resetClassWideValues(); }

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
    // A new engine on the test track, its start routines run.
    VELK_CarController& track() {
        fresh();
        engine->loadSceneNow(scenes::kTestTrackScene);
        scene = &engine->scene();
        engine->frame(0.0);
        return *scene->findFirstActive<VELK_CarController>();
    }
    // Frames of one physics step each.
    void steps(int n) {
        for (int i = 0; i < n; ++i) engine->frame(0.02);
    }
};

}  // namespace drivingtest
