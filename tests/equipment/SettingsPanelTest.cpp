// The settings panel: the one-time starting balance, the experience shown, the pause ended, the
// volume parameter, the quality level, and the panel opened and closed.
#include <gtest/gtest.h>

#include "equipment/expcolt.h"
#include "platform/core/Engine.h"
#include "platform/render/QualitySettings.h"
#include "platform/ui/Graphic.h"
#include "progress/ProgressKeys.h"
#include "tests/support/TempDir.h"

namespace {

using namespace progress;

// Runs expcolt inside a real engine and checks what it does to the preference store, the mixer,
// the time scale and the quality service. Each startScene call builds a new scene around the same
// store and mixer, so calling it again within a test stands for a later start on one profile. A
// test that needs particular stored values or a paused clock sets them before that call, because
// the panel's start is what acts on them.
class SettingsPanelTest : public ::testing::Test {
protected:
    // Loads a scene holding the panel and runs its start.
    expcolt& startScene() {
        auto scene = engine.makeScene("settings");
        auto& o = scene->createObject("settings");
        auto& panel = o.addComponent<expcolt>();
        panel.exp = &scene->createObject("expLabel").addComponent<bd::Text>();
        panel.sound = mixer;
        panel.showPanel = &scene->createObject("settingsPanel");
        // Hidden before the scene goes live, so that showPan has a closed panel to open.
        panel.showPanel->setActive(false);
        // The scene owns the panel, so a reference returned earlier should not be used once a
        // later startScene call has replaced that scene.
        engine.setScene(std::move(scene));
        engine.frame(1.0 / 60.0);
        return panel;
    }

    // Declared before the engine because the engine's configuration reads its path; members are
    // destroyed in reverse order, so the engine is gone before the folder object.
    testsupport::TempDir dir;
    bd::Engine engine{bd::EngineConfig{.dataDir = dir.str(), .echoLog = false}};
    bd::AudioMixerPtr mixer = [] {
        auto m = bd::AudioMixer::create("game");
        m->exposeVolume("volu", m->master());
        return m;
    }();
};

TEST_F(SettingsPanelTest, NewProfileGetsTheStartingBalanceOnceAndKeepsWhatItEarnsAfter) {
    startScene();
    EXPECT_FLOAT_EQ(get(engine.prefs(), keys::moneycoun), 27000.0f);
    EXPECT_EQ(get(engine.prefs(), keys::startGrant), 1);
    set(engine.prefs(), keys::moneycoun, 1250.5f);  // spent in the garage, earned on a trip
    startScene();
    startScene();
    EXPECT_FLOAT_EQ(get(engine.prefs(), keys::moneycoun), 1250.5f);
}

TEST_F(SettingsPanelTest, GrantTopsAnOlderProfileUpToTheStartingBalanceButNeverLowersIt) {
    // One balance below the grant, one equal to it and one above: 300 rises to 27000, while 27000
    // and 40000.5 stay as they are. The grant flag is cleared for each pair because the previous
    // start set it to 1.
    const std::pair<float, float> cases[] = {{300.0f, 27000.0f}, {27000.0f, 27000.0f}, {40000.5f, 40000.5f}};
    for (auto [before, after] : cases) {
        set(engine.prefs(), keys::startGrant, 0);
        set(engine.prefs(), keys::moneycoun, before);
        startScene();
        EXPECT_FLOAT_EQ(get(engine.prefs(), keys::moneycoun), after) << before;
        EXPECT_EQ(get(engine.prefs(), keys::startGrant), 1);
    }
}

TEST_F(SettingsPanelTest, StartShowsExperienceAndEndsAPause) {
    engine.time().setTimeScale(0.0f);
    EXPECT_EQ(startScene().exp->text, "0");
    EXPECT_FLOAT_EQ(engine.time().timeScale(), 1.0f);
    set(engine.prefs(), keys::exprVal, 41);
    EXPECT_EQ(startScene().exp->text, "41");
}

TEST_F(SettingsPanelTest, VolumeGoesUnchangedToTheMixerAndSurvivesClosingThePanel) {
    auto& panel = startScene();
    panel.showPan();
    EXPECT_TRUE(panel.showPanel->activeSelf());
    for (float v : {-20.0f, 0.0f, -80.0f, -35.5f}) {
        panel.changeVol(v);
        // 1.0 is none of the values tried, so a read that left it untouched would fail the
        // comparison.
        float stored = 1.0f;
        ASSERT_TRUE(mixer->getFloat("volu", stored));
        EXPECT_FLOAT_EQ(stored, v);
    }
    panel.clsPanl();
    EXPECT_FALSE(panel.showPanel->activeSelf());
    float stored = 0.0f;
    mixer->getFloat("volu", stored);
    EXPECT_FLOAT_EQ(stored, -35.5f);
    EXPECT_FLOAT_EQ(get(engine.prefs(), keys::settingsVolume), -35.5f);  // kept for the next start
}

TEST_F(SettingsPanelTest, QualityControlSetsTheLevelAndIgnoresUnknownOnes) {
    auto& panel = startScene();
    auto& quality = engine.service<bd::QualitySettings>();
    panel.changeGrc(0);
    EXPECT_EQ(quality.current(), 0);
    panel.changeGrc(2);
    EXPECT_EQ(quality.current(), 2);
    // Sent while level 2 is current, so a refused level has to leave 2 in place rather than fall
    // back to a default.
    panel.changeGrc(7);
    EXPECT_EQ(quality.current(), 2);
    panel.clsPanl();
    EXPECT_EQ(quality.current(), 2);
}

}  // namespace
