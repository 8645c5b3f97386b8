// The menu's sounds go through the mixer its volume control sets: a button press clicks, the depot
// hums behind the menu, and the volume slider at its left end silences both.
#include <string>

#include "equipment/expcolt.h"
#include "platform/audio/AudioSource.h"
#include "platform/ui/Slider.h"
#include "tests/scenes/PressFixture.h"

namespace {

class MenuSounds : public scenetest::PressTest {
protected:
    void SetUp() override {
        PressTest::SetUp();
        load(scenes::kMenuScene);
    }
    bd::AudioSource& source(const std::string& name) {
        bd::SceneObject* o = scene->find(name);
        EXPECT_TRUE(o) << name;
        auto* s = o ? o->getComponent<bd::AudioSource>() : nullptr;
        if (!s) s = &scene->createObject("missing " + name).addComponent<bd::AudioSource>();
        return *s;
    }
};

TEST_F(MenuSounds, ButtonsClickAndTheDepotHumsThroughTheMenuMixer) {
    const bd::AudioMixerPtr mixer = scene->findFirstActive<expcolt>()->sound;
    ASSERT_TRUE(mixer);
    bd::AudioSource& click = source("menuClick");
    bd::AudioSource& hum = source("depotHum");
    EXPECT_TRUE(hum.isPlaying());
    EXPECT_TRUE(hum.loop);
    EXPECT_FALSE(click.isPlaying());
    tap("settingsOpen");
    EXPECT_TRUE(click.isPlaying()) << "a press clicks";
    for (bd::AudioSource* s : {&click, &hum}) {
        ASSERT_TRUE(s->outputAudioMixerGroup) << s->object().name;
        EXPECT_EQ(s->outputAudioMixerGroup.get(), mixer->outputGroup().get()) << s->object().name;
    }

    // The settings panel's volume slider at its left end silences the menu.
    auto* volume = shownObject("volume")->getComponent<bd::Slider>();
    volume->setValue(volume->minValue);
    EXPECT_EQ(click.outputAudioMixerGroup->gain(), 0.0f);
    volume->setValue(volume->maxValue);
    EXPECT_GT(click.outputAudioMixerGroup->gain(), 0.9f);
}

}  // namespace
