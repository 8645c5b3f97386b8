// The first-start graphics preset: a slow machine starts on Low, a quick one on High, the choice is
// stored and later starts begin on it without measuring, and a level the player picks meanwhile wins.
#include <gtest/gtest.h>

#include <memory>

#include "equipment/QualityProbe.h"
#include "platform/core/Engine.h"
#include "platform/core/FrameClock.h"
#include "platform/render/QualitySettings.h"
#include "progress/ProgressKeys.h"
#include "tests/support/ClassWideValues.h"
#include "tests/support/TempDir.h"

namespace {

class QualityProbeTest : public ::testing::Test {
protected:
    testsupport::TempDir dir;
    std::unique_ptr<bd::Engine> engine;
    QualityProbe* probe = nullptr;

    void SetUp() override { run(); }
    void TearDown() override { testsupport::resetClassWideValues(); }
    // A new run of the game on the same profile, with a probe in its first scene.
    void run(bool headlessToo = true, const std::string& profile = "/profile") {
        testsupport::resetClassWideValues();
        engine.reset();
        engine = std::make_unique<bd::Engine>(bd::EngineConfig{.dataDir = dir.str() + profile, .echoLog = false});
        engine->service<bd::QualitySettings>().keepIn(progress::keys::settingsQuality.name);
        auto s = engine->makeScene("first");
        probe = &s->createObject("qualityProbe").addComponent<QualityProbe>();
        probe->measureHeadless = headlessToo;
        engine->service<bd::FrameClock>().measuresItself = false;
        engine->setScene(std::move(s));
    }
    // Frames of `wallMs` real time and `cpuMs` CPU time each, as the window's clock would see them.
    void frames(int n, double wallMs, double cpuMs) {
        auto& clock = engine->service<bd::FrameClock>();
        for (int i = 0; i < n; ++i) {
            clock.record(wallMs / 1000.0, cpuMs / 1000.0);
            engine->frame(1.0 / 60.0);
        }
    }
    int level() { return engine->service<bd::QualitySettings>().current(); }
    int stored() { return progress::get(engine->prefs(), progress::keys::settingsQuality); }
    int chosen() { return progress::get(engine->prefs(), progress::keys::qualityPresetChosen); }
};

TEST_F(QualityProbeTest, MeasuredFramesPickTheLevel) {
    struct Case {
        const char* machine;
        double wallMs, cpuMs;
        int level;
    };
    const Case cases[] = {
        {"software renderer on two cores", 55.0, 80.0, 0},
        {"just under 30 fps", 34.0, 30.0, 1},
        {"vsync with a busy CPU", 16.7, 14.0, 1},
        {"vsync with a graphics card", 16.7, 3.0, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.machine);
        run(true, std::string("/") + c.machine);
        EXPECT_EQ(level(), 1) << "every profile starts on Medium";
        frames(probe->settleFrames + probe->measureFrames + 5, c.wallMs, c.cpuMs);
        EXPECT_EQ(level(), c.level);
        EXPECT_EQ(stored(), c.level);
        EXPECT_EQ(chosen(), 1);
    }
}

TEST_F(QualityProbeTest, LaterStartsBeginOnTheStoredLevelWithoutMeasuring) {
    frames(200, 60.0, 90.0);
    ASSERT_EQ(stored(), 0);
    run();
    frames(1, 5.0, 1.0);
    EXPECT_EQ(level(), 0);
    EXPECT_FALSE(probe->enabled);
    frames(200, 5.0, 1.0);  // a quick machine now: the stored choice stays
    EXPECT_EQ(level(), 0);
    EXPECT_EQ(stored(), 0);
}

TEST_F(QualityProbeTest, APlayersChoiceDuringTheMeasurementWins) {
    frames(10, 60.0, 90.0);
    engine->service<bd::QualitySettings>().setLevel(2);
    frames(200, 60.0, 90.0);
    EXPECT_EQ(level(), 2);
    EXPECT_EQ(stored(), 2);
    EXPECT_EQ(chosen(), 1);
}

TEST_F(QualityProbeTest, HeadlessRunsNeitherMeasureNorStore) {
    run(false);
    frames(200, 60.0, 90.0);
    EXPECT_EQ(level(), 1);
    EXPECT_EQ(chosen(), 0);
}

}  // namespace
