// Settings that last: the volume and graphics quality chosen on the settings panel are kept in the
// store and applied, and shown on the panel's controls, at the next start of a scene that holds the
// panel, after a restart of the game too. Absent keys mean 0 dB and Medium.
#include <gtest/gtest.h>

#include <memory>

#include "equipment/expcolt.h"
#include "platform/core/Engine.h"
#include "platform/render/QualitySettings.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Slider.h"
#include "progress/ProgressKeys.h"
#include "tests/support/TempDir.h"

namespace {

using namespace progress;

class SettingsKeptTest : public ::testing::Test {
protected:
    testsupport::TempDir dir;
    std::unique_ptr<bd::Engine> engine;
    bd::AudioMixerPtr mixer;
    expcolt* panel = nullptr;
    bd::Slider* slider = nullptr;
    int sliderCalls = 0;

    void SetUp() override { restart(); }

    // The game started again on the same store: a new engine, a new mixer, the panel's scene.
    void restart() {
        panel = nullptr;
        engine.reset();
        engine = std::make_unique<bd::Engine>(bd::EngineConfig{.dataDir = dir.str(), .echoLog = false});
        startScene();
    }
    // A scene holding the panel as the menu and the road build it, its start run.
    void startScene() {
        mixer = bd::AudioMixer::create("game");
        mixer->exposeVolume("volu", mixer->master());
        auto scene = engine->makeScene("settings");
        panel = &scene->createObject("settings").addComponent<expcolt>();
        panel->sound = mixer;
        panel->showPanel = &scene->createObject("settingsPanel");
        slider = &scene->createObject("volume").addComponent<bd::Slider>();
        slider->minValue = -80.0f;
        slider->maxValue = 0.0f;
        slider->setValueWithoutNotify(-40.0f);  // wherever the scene lays it out
        panel->volumeSlider = slider;
        slider->onValueChanged.push_back([this](float v) {
            ++sliderCalls;
            panel->changeVol(v);
        });
        for (const char* level : {"Low", "Medium", "High"}) panel->qualityMarks.push_back(&scene->createObject(level));
        engine->setScene(std::move(scene));
        engine->frame(1.0 / 60.0);
    }
    float mixerVolume() const {
        float v = 99.0f;
        EXPECT_TRUE(mixer->getFloat("volu", v));
        return v;
    }
    int quality() { return engine->service<bd::QualitySettings>().current(); }
    int markShown() const {
        int shown = -1;
        for (std::size_t i = 0; i < panel->qualityMarks.size(); ++i)
            if (panel->qualityMarks[i]->activeSelf()) shown = shown == -1 ? int(i) : -2;
        return shown;  // -2 when more than one is shown
    }
    void frames(double seconds) {
        for (double t = 0; t < seconds; t += 1.0 / 60.0) engine->frame(1.0 / 60.0);
    }
};

TEST_F(SettingsKeptTest, AFreshProfileStartsAtZeroDecibelsAndMedium) {
    EXPECT_FLOAT_EQ(mixerVolume(), 0.0f);
    EXPECT_FLOAT_EQ(slider->value(), 0.0f);
    EXPECT_EQ(quality(), 1);
    EXPECT_EQ(markShown(), 1);
    EXPECT_EQ(sliderCalls, 0);  // showing the stored volume is not a change by the player
    // Nothing chosen, nothing written.
    EXPECT_FALSE(engine->prefs().contains(keys::settingsVolume.name));
    EXPECT_FALSE(engine->prefs().contains(keys::settingsQuality.name));
}

TEST_F(SettingsKeptTest, ChosenVolumeAndQualityAreAppliedAndShownAfterARestart) {
    panel->showPan();
    slider->setValue(-24.0f);
    panel->changeGrc(2);
    EXPECT_EQ(markShown(), 2);
    panel->clsPanl();
    EXPECT_FLOAT_EQ(get(engine->prefs(), keys::settingsVolume), -24.0f);
    EXPECT_EQ(get(engine->prefs(), keys::settingsQuality), 2);

    restart();
    EXPECT_FLOAT_EQ(mixerVolume(), -24.0f);
    EXPECT_FLOAT_EQ(slider->value(), -24.0f);
    EXPECT_EQ(quality(), 2);
    EXPECT_EQ(markShown(), 2);

    // Low, kept the same way; and the next scene of the same run applies it to its own mixer.
    panel->changeGrc(0);
    restart();
    EXPECT_EQ(quality(), 0);
    EXPECT_EQ(markShown(), 0);
    startScene();
    EXPECT_FLOAT_EQ(mixerVolume(), -24.0f);
    EXPECT_EQ(markShown(), 0);
}

TEST_F(SettingsKeptTest, ADraggedVolumeIsStoredOnceItSettlesEvenWithThePanelLeftOpen) {
    panel->showPan();
    for (float v = -1.0f; v >= -30.0f; v -= 1.0f) {
        slider->setValue(v);  // one value per frame while the finger drags
        engine->frame(1.0 / 60.0);
    }
    EXPECT_FLOAT_EQ(mixerVolume(), -30.0f);
    EXPECT_FALSE(engine->prefs().contains(keys::settingsVolume.name));  // not while it moves
    frames(expcolt::kVolumeSettleSeconds + 0.1);
    EXPECT_FLOAT_EQ(get(engine->prefs(), keys::settingsVolume), -30.0f);
    restart();
    EXPECT_FLOAT_EQ(mixerVolume(), -30.0f);
}

TEST_F(SettingsKeptTest, TheMarkFollowsALevelSetElsewhere) {
    // The first start's preset, or --quality, sets the level without the panel.
    engine->service<bd::QualitySettings>().setLevel(0);
    engine->frame(1.0 / 60.0);
    EXPECT_EQ(markShown(), 0);
}

TEST_F(SettingsKeptTest, StoredValuesOutsideTheRangesAreNotApplied) {
    set(engine->prefs(), keys::settingsVolume, 55.0f);
    set(engine->prefs(), keys::settingsQuality, 9);
    restart();
    EXPECT_FLOAT_EQ(mixerVolume(), 20.0f);  // the loudest the mixer takes
    EXPECT_EQ(quality(), 1);
    EXPECT_EQ(markShown(), 1);
    EXPECT_NE(engine->log().history().find("quality level 9"), std::string::npos);
    // An unknown level chosen is refused and not kept.
    panel->changeGrc(5);
    EXPECT_EQ(get(engine->prefs(), keys::settingsQuality), 9);
    EXPECT_EQ(markShown(), 1);
}

}  // namespace
