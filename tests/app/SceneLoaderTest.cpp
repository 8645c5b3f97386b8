// Background scene loading: progress while the worker builds, the switch at the frame boundary,
// unknown indices and failing builders refused while the current scene goes on; work done ahead
// on the warm-up thread.
#include <gtest/gtest.h>

#include <mutex>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "platform/app/LoadProgress.h"
#include "platform/app/SceneLoader.h"
#include "platform/core/Engine.h"
#include "tests/support/Gate.h"
#include "tests/support/TempDir.h"

namespace {

using testsupport::Gate;

// Drives background loads through a gate that holds the "driving" builder halfway, so the main
// thread can look at a load that is certainly unfinished. A load passes through two stages: the
// builder runs on a worker, then a call to engine.frame() on the main thread makes the new scene
// current. The tests check each stage apart, and use the same gate technique for warm-up jobs and
// for an engine destroyed while work is running.
class SceneLoaderTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine.scenes().add(0, "menu", [](bd::Scene& s) { s.createObject("menu object"); });
        engine.scenes().add(1, "driving", [this](bd::Scene& s) {
            // Reported before the gate, so a test that has seen the gate reached can rely on this
            // value.
            s.service<bd::LoadProgress>().report(0.5f);
            gate.arriveAndWait();
            s.createObject("bus");
        });
        engine.scenes().add(7, "broken", [](bd::Scene&) { throw std::runtime_error("road data missing"); });
        // Every test starts with "menu" current, which is the scene that must survive a refused or
        // failed load.
        engine.loadSceneNow(0);
    }
    testsupport::TempDir dir;
    bd::Engine engine{bd::EngineConfig{.dataDir = dir.str(), .echoLog = false}};
    bd::SceneLoader& loader = engine.service<bd::SceneLoader>();
    Gate gate;
};

TEST_F(SceneLoaderTest, ProgressRisesWhileBuildingAndTheSwitchComesAtTheFrameBoundary) {
    auto load = loader.loadAsync(1);
    ASSERT_TRUE(load);
    gate.waitReached();
    // 0.5 of the builder's own progress times 0.9 gives 0.45; the last tenth is kept for the
    // switch.
    EXPECT_FLOAT_EQ(load->progress(), 0.45f);  // half built, shown on the 0..0.9 building range
    engine.frame(1.0 / 60.0);
    EXPECT_EQ(engine.scene().name(), "menu");  // the game goes on meanwhile
    EXPECT_FALSE(load->isDone());

    gate.release();
    // Waits for the worker only. It does not switch scenes, as the checks before the next frame
    // show.
    loader.waitForBuilds();
    EXPECT_FLOAT_EQ(load->progress(), 0.9f);
    EXPECT_FALSE(load->isDone());
    EXPECT_EQ(engine.scene().name(), "menu");  // not before the frame's poll

    engine.frame(1.0 / 60.0);
    EXPECT_TRUE(load->isDone());
    EXPECT_FLOAT_EQ(load->progress(), 1.0f);
    EXPECT_EQ(engine.scene().name(), "driving");
    EXPECT_TRUE(engine.scene().find("bus"));
    EXPECT_FALSE(engine.scene().find("menu object"));
    EXPECT_EQ(engine.currentSceneIndex(), 1);
    EXPECT_EQ(loader.running(), 0u);
}

TEST_F(SceneLoaderTest, UnknownIndexIsRefusedWithALogLine) {
    // One index below zero, one in the gap between the registered 1 and 7, and one far past the
    // end.
    for (int index : {-1, 3, 1000}) {
        EXPECT_FALSE(loader.loadAsync(index));
        EXPECT_NE(engine.log().lastLine().find("scene index " + std::to_string(index)), std::string::npos);
    }
    engine.frame(1.0 / 60.0);
    EXPECT_EQ(engine.scene().name(), "menu");
    EXPECT_EQ(engine.currentSceneIndex(), 0);
}

TEST_F(SceneLoaderTest, FailingBuilderEndsTheLoadAndKeepsTheScene) {
    auto load = loader.loadAsync(7);
    ASSERT_TRUE(load);
    loader.waitForBuilds();
    engine.frame(1.0 / 60.0);
    // A failed load also counts as done, so code waiting on isDone() must ask failed() as well.
    EXPECT_TRUE(load->isDone());
    EXPECT_TRUE(load->failed());
    EXPECT_EQ(engine.scene().name(), "menu");
    EXPECT_NE(engine.log().history().find("road data missing"), std::string::npos);
}

TEST_F(SceneLoaderTest, EngineGoingAwayMidBuildWaitsForTheWorker) {
    // A second engine with its own data directory, so it can be destroyed while the fixture's
    // engine lives on.
    auto other = std::make_unique<bd::Engine>(bd::EngineConfig{.dataDir = dir.str() + "/b", .echoLog = false});
    Gate local;
    other->scenes().add(1, "slow", [&](bd::Scene& s) {
        local.arriveAndWait();
        s.createObject("late");
    });
    auto load = other->service<bd::SceneLoader>().loadAsync(1);
    local.waitReached();
    // The release has to come from another thread, because reset() blocks this one until the
    // builder returns. Calling release() here and then reset() could let the build finish first,
    // and the teardown would have nothing to wait for.
    std::thread releaser([&] { local.release(); });
    other.reset();  // joins the worker; nothing is left running
    releaser.join();
    // The test's own handle outlives the loader. No frame ran after the build, so the load never
    // became done.
    EXPECT_FALSE(load->isDone());
}

TEST_F(SceneLoaderTest, WarmUpsRunOneAfterTheOtherOffTheMainThreadAndAFailureIsLogged) {
    std::vector<int> order;
    std::thread::id ranOn;
    Gate first;
    // Parks the first job, so the two queued behind it cannot start and order must still be empty
    // after the frame.
    loader.warmUp([&] {
        ranOn = std::this_thread::get_id();
        first.arriveAndWait();
        order.push_back(1);
    });
    loader.warmUp([] { throw std::runtime_error("no island today"); });
    loader.warmUp([&] { order.push_back(3); });
    first.waitReached();
    engine.frame(1.0 / 60.0);  // the game goes on while it works
    EXPECT_TRUE(order.empty());
    first.release();
    loader.waitForWarmUps();
    EXPECT_NE(ranOn, std::this_thread::get_id());
    // 3 follows 1: the exception in the second job neither ends the thread nor drops the third
    // job.
    EXPECT_EQ(order, (std::vector<int>{1, 3}));
    EXPECT_NE(engine.log().history().find("warm-up failed (the next load does the work instead): no island today"),
              std::string::npos);
}

TEST_F(SceneLoaderTest, EngineGoingAwayWaitsForAWarmUp) {
    auto other = std::make_unique<bd::Engine>(bd::EngineConfig{.dataDir = dir.str() + "/c", .echoLog = false});
    Gate local;
    bool finished = false;
    other->service<bd::SceneLoader>().warmUp([&] {
        local.arriveAndWait();
        finished = true;
    });
    local.waitReached();
    std::thread releaser([&] { local.release(); });
    other.reset();
    releaser.join();
    // Read only after reset() has returned, so true means that teardown waited for the job to run
    // to its end.
    EXPECT_TRUE(finished);
}

TEST_F(SceneLoaderTest, TextsAskedForAheadReachThePreparerFromAWarmUp) {
    loader.prepareText("Galle", true);  // no preparer (headless): nothing to do, nothing breaks
    // The preparer is called from the warm-up thread and from the main thread, so the list is
    // guarded.
    std::mutex m;
    std::vector<std::string> asked;
    loader.setTextPreparer([&](std::string text, bool bold) {
        std::lock_guard lock(m);
        asked.push_back(text + (bold ? " bold" : ""));
    });
    loader.warmUp([this] { loader.prepareText("ගාල්ල", true); });
    loader.waitForWarmUps();
    loader.prepareText("Matara", false);
    // Removing the preparer makes later requests do nothing, which is why "Kandy" is absent below.
    // It also drops the lambda before the locals it refers to go out of scope.
    loader.setTextPreparer(nullptr);
    loader.prepareText("Kandy", false);
    EXPECT_EQ(asked, (std::vector<std::string>{"ගාල්ල bold", "Matara"}));
}

}  // namespace
