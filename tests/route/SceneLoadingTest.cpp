// The loaders' routine: panel shown, bar at progress / 0.9, the new scene replacing the old one,
// the advert flag raised by loadlev and not by menuclk, and an unknown index refused.
#include <gtest/gtest.h>

#include <vector>

#include "platform/app/LoadProgress.h"
#include "platform/app/SceneLoader.h"
#include "platform/core/Engine.h"
#include "platform/ui/Slider.h"
#include "route/SceneLoading.h"
#include "route/loadlev.h"
#include "route/managergol.h"
#include "route/menuclk.h"
#include "tests/support/Gate.h"
#include "tests/support/TempDir.h"

namespace {

constexpr double kFrame = 1.0 / 60.0;

// The "next" scene's builder stops at two gates, so a test can run frames while the build is held
// at a known point: waitReached() returns once the builder has arrived, release() lets it go on.
// The "quick" scene has no gates and suits tests that care only about the outcome.
class SceneLoadingTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The flag is class-wide and outlives each engine, so it is put back here and again in
        // TearDown().
        managergol::showClk = 0;
        engine.scenes().add(1, "next", [this](bd::Scene& s) {
            started.arriveAndWait();
            s.service<bd::LoadProgress>().report(0.5f);
            halfway.arriveAndWait();
            s.createObject("next object");
        });
        engine.scenes().add(2, "quick", [](bd::Scene& s) { s.createObject("quick object"); });
        auto scene = engine.makeScene("current");
        panel = &scene->createObject("loadingPanel");
        panel->setActive(false);
        slider = &scene->createObject("loadingBar", panel).addComponent<bd::Slider>();
        // Records what the bar is changed to; a bar left at its initial 0 adds nothing.
        slider->onValueChanged.push_back([this](float v) { barValues.push_back(v); });
        auto& loaders = scene->createObject("loaders");
        lev = &loaders.addComponent<loadlev>();
        clk = &loaders.addComponent<menuclk>();
        lev->loadPla = clk->loadPla = panel;
        lev->slider = clk->slider = slider;
        manager = &scene->createObject("adverts").addComponent<managergol>();
        engine.setScene(std::move(scene));
        engine.frame(kFrame);
    }
    void TearDown() override {
        // A test that ends early may leave the builder waiting at a gate; releasing both lets the
        // build finish before the engine is destroyed.
        started.release();
        halfway.release();
        managergol::showClk = 0;
    }

    // Declared before the engine, which takes its path, so the directory exists first and goes
    // last.
    testsupport::TempDir dir;
    bd::Engine engine{bd::EngineConfig{.dataDir = dir.str(), .echoLog = false}};
    testsupport::Gate started, halfway;
    bd::SceneObject* panel = nullptr;
    bd::Slider* slider = nullptr;
    loadlev* lev = nullptr;
    menuclk* clk = nullptr;
    managergol* manager = nullptr;
    std::vector<float> barValues;  // outlives the scene that holds the bar
};

TEST(LoadingBar, ProgressIsShownOverNinetyPercent) {
    struct Case {
        float progress, bar;
    };
    // 0.45 / 0.9 gives 0.5, while 0.95 / 0.9 is about 1.06 and is held at 1; negative progress is
    // held at 0.
    for (Case c : {Case{0.0f, 0.0f}, Case{0.45f, 0.5f}, Case{0.9f, 1.0f}, Case{0.95f, 1.0f}, Case{1.0f, 1.0f},
                   Case{-0.2f, 0.0f}})
        EXPECT_FLOAT_EQ(route::loadingBarValue(c.progress), c.bar) << c.progress;
}

TEST_F(SceneLoadingTest, BarFollowsTheLoadUntilTheNewSceneReplacesThisOne) {
    lev->loadlevel(1);
    EXPECT_TRUE(panel->activeSelf());
    // Without this wait the frame could run before the builder had begun, and the empty bar would
    // prove little.
    started.waitReached();
    engine.frame(kFrame);
    EXPECT_TRUE(barValues.empty());  // nothing built yet: the bar stays at 0
    started.release();
    halfway.waitReached();
    engine.frame(kFrame);
    // The builder's 0.5 is scaled to the 0.9 that building accounts for, 0.45, and the bar divides
    // by 0.9 again.
    EXPECT_EQ(barValues, std::vector<float>{0.5f});  // progress 0.45 shows 0.5
    halfway.release();
    // Makes the next frame find a finished build whatever the thread timing.
    engine.service<bd::SceneLoader>().waitForBuilds();
    engine.frame(kFrame);  // built (0.9): the bar is full, and the scene switches at the frame's end
    EXPECT_EQ(barValues, (std::vector<float>{0.5f, 1.0f}));
    // From here panel, slider and lev point into the replaced scene, so only barValues and the
    // engine are read.
    EXPECT_EQ(engine.scene().name(), "next");
    EXPECT_TRUE(engine.scene().find("next object"));
    EXPECT_EQ(engine.scene().routines().pending(), 0u);
}

TEST_F(SceneLoadingTest, LoadlevRaisesTheFlagAndTheAdvertManagerLowersItNextFrame) {
    lev->loadlevel(2);
    // Checked before a frame runs: the flag goes up within the call itself.
    EXPECT_EQ(managergol::showClk, 1);
    engine.service<bd::SceneLoader>().waitForBuilds();
    engine.frame(kFrame);  // the manager of this scene lowers it, then the quick scene takes over
    EXPECT_EQ(managergol::showClk, 0);
    EXPECT_EQ(engine.scene().name(), "quick");

    // Without a manager in the scene nothing lowers it.
    managergol::showClk = 1;
    // The "quick" scene is now running and its builder adds no managergol, so the flag stays up
    // over both frames.
    engine.frame(kFrame);
    engine.frame(kFrame);
    EXPECT_EQ(managergol::showClk, 1);
}

TEST_F(SceneLoadingTest, MenuclkLeavesTheFlagAlone) {
    clk->loadlevel(2);
    EXPECT_EQ(managergol::showClk, 0);
    // The loading panel still shows, so the two loaders differ here only in the flag.
    EXPECT_TRUE(panel->activeSelf());
    engine.service<bd::SceneLoader>().waitForBuilds();
    engine.frame(kFrame);
    EXPECT_EQ(engine.scene().name(), "quick");
    EXPECT_EQ(managergol::showClk, 0);
}

TEST_F(SceneLoadingTest, UnknownIndexIsRefusedAndTheGameGoesOn) {
    lev->loadlevel(42);
    // The refusal happens inside loadlevel(), so the log, the panel and the routine count are
    // checked before the next frame.
    EXPECT_NE(engine.log().lastLine().find("scene index 42"), std::string::npos);
    EXPECT_FALSE(panel->activeSelf());  // not left behind a loading panel
    EXPECT_EQ(engine.scene().routines().pending(), 0u);
    engine.frame(kFrame);
    EXPECT_EQ(engine.scene().name(), "current");
}

TEST_F(SceneLoadingTest, AdvertHooksDoNothing) {
    // Each hook must leave the flag at 0 and start no scene change, even after a frame has given
    // queued work a chance to run.
    manager->RequestBanner();
    manager->RequestInterstitial();
    manager->RequestLoad();
    manager->showChn();
    manager->showFuel();
    manager->showTrv();
    engine.frame(kFrame);
    EXPECT_EQ(managergol::showClk, 0);
    EXPECT_EQ(engine.scene().name(), "current");
}

}  // namespace
