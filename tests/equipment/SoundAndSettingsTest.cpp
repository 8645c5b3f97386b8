// The driving scene's sound and settings as a player meets them: the synthesized sounds, the horn control by name, the
// volume slider, the quality buttons, and the reload behind the loading panel.
#include <gtest/gtest.h>

#include <cmath>

#include "equipment/expcolt.h"
#include "equipment/sounaudio.h"
#include "platform/app/SceneLoader.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Engine.h"
#include "platform/render/QualitySettings.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Slider.h"
#include "route/managergol.h"
#include "scenes/driving/SoundAndSettings.h"
#include "scenes/driving/SoundLibrary.h"
#include "tests/support/TempDir.h"

namespace {

// Builds the driving scene's sound and settings controls on a bare canvas and works them through
// their buttons and slider, as a player would. The builder is registered under scene index 2, so
// the first load and the reload both go through it. Tests find objects by name, click them, and
// then read the result from the sound bank, the quality service or the scene itself. The click
// flag in managergol is static and outlives each engine, so the fixture clears it before and after
// every test.
constexpr double kFrame = 1.0 / 60.0;

void buildSoundScene(bd::Scene& scene) {
    auto& canvas = scene.createObject("canvas");
    canvas.addComponent<bd::Canvas>();
    scenes::buildSoundAndSettings(scene, canvas, canvas);
}

class SoundAndSettingsTest : public ::testing::Test {
protected:
    void SetUp() override {
        managergol::showClk = 0;
        engine.scenes().add(2, "test track", buildSoundScene);
        ASSERT_TRUE(engine.loadSceneNow(2));
        engine.frame(kFrame);
    }
    void TearDown() override { managergol::showClk = 0; }
    // Calls the button directly, without pointer input. A missing name fails the test but returns
    // only from this helper, so the calling test carries on.
    void click(const std::string& name) {
        bd::SceneObject* o = engine.scene().find(name);
        ASSERT_TRUE(o) << name;
        o->getComponent<bd::Button>()->click();
    }

    testsupport::TempDir dir;
    bd::Engine engine{bd::EngineConfig{.dataDir = dir.str(), .echoLog = false}};
};

TEST(SoundLibrary, EverySoundTheBankNeedsIsThereAndAudible) {
    const char* names[] = {"horn", "hornsouna", "hornsounb", "hornsounc", "hornsoun", "slowsoun", "fastsoun"};
    const auto& sounds = scenes::busSounds();
    // This must be an assertion that stops the test, since the loop uses the index of each sound
    // to read names.
    ASSERT_EQ(sounds.size(), std::size(names));
    for (std::size_t i = 0; i < sounds.size(); ++i) {
        const auto& clip = *sounds[i].clip;
        EXPECT_EQ(sounds[i].name, names[i]);
        ASSERT_TRUE(clip.isLoaded()) << names[i];
        EXPECT_GT(clip.length(), 0.4) << names[i];
        EXPECT_LT(clip.length(), 4.0) << names[i];
        // The root of the mean square measures loudness over the whole clip, where a peak alone
        // could come from a single spike. A silent clip gives 0 and fails the 0.05 limit.
        double sum = 0.0, peak = 0.0;
        for (float x : *clip.samples()) {
            sum += double(x) * x;
            peak = std::max(peak, double(std::abs(x)));
        }
        EXPECT_GT(std::sqrt(sum / double(clip.samples()->size())), 0.05) << names[i];
        EXPECT_LE(peak, 1.0) << names[i];
        // Starts and ends without a click.
        EXPECT_LT(std::abs(clip.samples()->front()), 0.05f) << names[i];
        EXPECT_LT(std::abs(clip.samples()->back()), 0.05f) << names[i];
    }
}

TEST_F(SoundAndSettingsTest, HornControlPlaysTheHornThroughTheDrivingMixer) {
    auto* bank = engine.scene().findFirstActive<sounaudio>();
    ASSERT_TRUE(bank);
    click("horn");
    EXPECT_TRUE(bank->sound[0].source->isPlaying());
    EXPECT_EQ(bank->sound[0].name, "horn");

    // The volume slider sets the mixer the bank feeds.
    auto* volume = engine.scene().find("volume")->getComponent<bd::Slider>();
    // Setting the value runs the slider's own handlers, which is how it reaches the mixer. By the
    // usual formula -80 dB would be a gain of 0.0001, so the exact 0 expected below shows that the
    // bottom of the range is treated as silence.
    volume->setValue(-80.0f);
    float db = 0.0f;
    ASSERT_TRUE(bank->musc->getFloat("volu", db));
    EXPECT_FLOAT_EQ(db, -80.0f);
    EXPECT_FLOAT_EQ(bank->musc->outputGroup()->gain(), 0.0f);
}

TEST_F(SoundAndSettingsTest, SettingsPanelOpensAndItsQualityButtonsSetTheLevel) {
    // The lookup has to reach inactive objects, because the panel is still hidden here.
    bd::SceneObject* panel = engine.scene().find("settingsPanel");
    EXPECT_FALSE(panel->activeSelf());
    click("soundToggle");
    EXPECT_TRUE(panel->activeSelf());
    click("qualityLow");
    EXPECT_EQ(engine.service<bd::QualitySettings>().current(), 0);
    // A second, different level shows that each button carries its own value.
    click("qualityHigh");
    EXPECT_EQ(engine.service<bd::QualitySettings>().current(), 2);
    click("settingsClose");
    EXPECT_FALSE(panel->activeSelf());
}

TEST_F(SoundAndSettingsTest, ReloadShowsTheLoadingPanelAndComesBackToAFreshScene) {
    // Kept only to compare addresses; it must not be dereferenced after the reload, when the old
    // scene may be gone.
    bd::Scene* before = &engine.scene();
    click("reloadScene");
    EXPECT_TRUE(engine.scene().find("loadingPanel")->activeSelf());
    EXPECT_EQ(managergol::showClk, 1);
    // Waiting for the build makes the single frame below enough to bring in the new scene, however
    // long building takes.
    engine.service<bd::SceneLoader>().waitForBuilds();
    engine.frame(kFrame);
    EXPECT_NE(&engine.scene(), before);
    EXPECT_EQ(engine.currentSceneIndex(), 2);
    // This looks the panel up in the new scene, where it starts hidden, and not in the one that
    // was clicked.
    EXPECT_FALSE(engine.scene().find("loadingPanel")->activeSelf());
    engine.frame(kFrame);
    EXPECT_EQ(managergol::showClk, 0);
}

}  // namespace
