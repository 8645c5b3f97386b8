// The sound bank: a source per entry at wake, routed to the mixer; each control's sound by exact
// name; repeated presses restart rather than layer; the first of two equal names wins.
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "equipment/sounaudio.h"
#include "platform/audio/AudioDevice.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Engine.h"
#include "tests/support/TempDir.h"

namespace {

// Wakes a sounaudio bank in a running scene and checks the sources it makes, the sound each
// control reaches and what arrives at the mixer. makeBank fills in the entries and the mixer
// before the scene is set, since waking is when the bank creates its sources from them. Tests then
// call the bank's controls and read the sources back through its entries, moving time on with
// fixed frames of a sixtieth of a second.
constexpr double kFrame = 1.0 / 60.0;

// A constant level of 0.25 in one channel at 48000 samples a second, so tone(1) holds 48000
// samples and the mixed output can be predicted exactly.
bd::AudioClipPtr tone(float seconds) {
    return bd::AudioClip::fromSamples("tone", std::vector<float>(std::size_t(seconds * 48000), 0.25f), 1, 48000);
}

class SoundBankTest : public ::testing::Test {
protected:
    // A bank with `entries`, woken in a running scene.
    sounaudio& makeBank(std::vector<sounmanage> entries) {
        auto scene = engine.makeScene("bank");
        auto& b = scene->createObject("soundBank").addComponent<sounaudio>();
        b.sound = std::move(entries);
        b.musc = mixer;
        // No frame is run after this: the tests use the sources at once, so waking has to happen
        // within this call.
        engine.setScene(std::move(scene));
        return b;
    }
    bool playing(sounaudio& b, std::size_t i) { return b.sound[i].source->isPlaying(); }

    testsupport::TempDir dir;
    bd::Engine engine{bd::EngineConfig{.dataDir = dir.str(), .echoLog = false}};
    bd::AudioMixerPtr mixer = bd::AudioMixer::create("game");
};

// The order matters: the position of each name is the entry index that the table of controls
// expects.
const char* const kNames[] = {"horn", "hornsouna", "hornsounb", "hornsounc", "hornsoun", "slowsoun", "fastsoun"};

TEST_F(SoundBankTest, WakeGivesEveryEntryItsOwnSourceWithItsSettings) {
    // The last entry has no clip and leaves volume and pitch at their defaults, yet it still gets
    // a source, which makes three.
    auto& b = makeBank({{tone(1), "horn", 0.8f, 1.2f}, {tone(1), "slowsoun", 0.3f, 0.9f}, {nullptr, "fastsoun"}});
    ASSERT_EQ(b.object().getComponents<bd::AudioSource>().size(), 3u);
    for (auto& s : b.sound) {
        ASSERT_TRUE(s.source);
        EXPECT_EQ(&s.source->object(), &b.object());
        EXPECT_EQ(s.source->clip, s.clip);
        EXPECT_FLOAT_EQ(s.source->volume, s.volume);
        EXPECT_FLOAT_EQ(s.source->pitch, s.pitch);
        EXPECT_EQ(s.source->outputAudioMixerGroup, mixer->outputGroup());
        EXPECT_FALSE(s.source->loop);
        EXPECT_FALSE(s.source->isPlaying());  // nothing starts by itself
    }
    b.fastSoun();  // an entry without a clip plays nothing
    EXPECT_FALSE(playing(b, 2));
}

TEST_F(SoundBankTest, EachControlPlaysOrStopsItsOwnSound) {
    std::vector<sounmanage> entries;
    for (const char* n : kNames) entries.push_back({tone(2), n});
    auto& b = makeBank(entries);
    struct Case {
        std::function<void()> op;
        std::size_t entry;
    };
    const Case cases[] = {{[&] { b.sounPlay(); }, 0},  {[&] { b.hornSounA(); }, 1}, {[&] { b.hornSounB(); }, 2},
                          {[&] { b.hornSounC(); }, 3}, {[&] { b.horSoun(); }, 4},   {[&] { b.slowSoun(); }, 5},
                          {[&] { b.fastSoun(); }, 6}};
    for (const Case& c : cases) {
        // Silencing every source first means that exactly one may be playing after the control is
        // used.
        for (auto& e : b.sound) e.source->stop();
        c.op();
        for (std::size_t i = 0; i < b.sound.size(); ++i) EXPECT_EQ(playing(b, i), i == c.entry) << kNames[c.entry];
    }
    // fastSounSlo stops "fastsoun" whoever started it, and does nothing when it is not playing.
    b.playsound("fastsoun");
    // The horn sounds alongside, so the checks can tell stopping one sound from stopping them all.
    b.sounPlay();
    b.fastSounSlo();
    EXPECT_FALSE(playing(b, 6));
    EXPECT_TRUE(playing(b, 0));
    b.fastSounSlo();
    EXPECT_TRUE(playing(b, 0));
}

TEST_F(SoundBankTest, RepeatedHornPressesRestartTheOneSound) {
    auto& b = makeBank({{tone(1), "horn"}});
    auto& device = engine.service<bd::AudioDevice>();
    b.sounPlay();
    // Thirty frames are half a second, the middle of the one-second tone.
    for (int i = 0; i < 30; ++i) engine.frame(kFrame);
    EXPECT_NEAR(b.sound[0].source->time(), 0.5, 0.01);
    b.sounPlay();
    b.sounPlay();
    // Two presses in a row leave one playing sound, because the entry's single source is started
    // over.
    EXPECT_EQ(device.playingCount(), 1u);
    EXPECT_DOUBLE_EQ(b.sound[0].source->time(), 0.0);
    for (int i = 0; i < 30; ++i) engine.frame(kFrame);
    EXPECT_TRUE(b.sound[0].source->isPlaying());  // restarted, so it is still sounding
    // With the 30 frames above this makes 61 since the last press, about 1.017 seconds, just past
    // the end of the tone.
    for (int i = 0; i < 31; ++i) engine.frame(kFrame);
    EXPECT_FALSE(b.sound[0].source->isPlaying());
}

TEST_F(SoundBankTest, NamesMatchExactlyAndTheFirstOfTwoWins) {
    auto& b = makeBank({{tone(1), "Horn"}, {tone(1), "hornsouna"}, {tone(1), "hornsouna"}});
    b.sounPlay();  // "horn" is not "Horn"
    // Near misses in letter case, a trailing space, a shorter name that begins "hornsouna", and an
    // empty name: none may start a sound.
    for (const char* near : {"HORN", "horn ", "hornsoun", "hornsounA", ""}) b.playsound(near);
    EXPECT_FALSE(playing(b, 0));
    EXPECT_FALSE(playing(b, 1));
    b.hornSounA();
    EXPECT_TRUE(playing(b, 1));
    EXPECT_FALSE(playing(b, 2));
    b.playsoundClk("hornsouna");
    EXPECT_FALSE(playing(b, 1));
    b.playsoundClk("nothing by this name");  // nothing happens
}

TEST_F(SoundBankTest, SourcesFeedTheMixerGroup) {
    auto& b = makeBank({{tone(1), "horn"}});
    mixer->exposeVolume("volu", mixer->master());
    auto& device = engine.service<bd::AudioDevice>();
    // The test pulls audio from the device itself through mix, so automatic advance is turned off
    // first.
    device.setAutoAdvance(false);
    b.sounPlay();
    // Room for one stereo frame, which is what each mix call below asks for.
    float out[2];
    device.mix(out, 1);
    EXPECT_FLOAT_EQ(out[0], 0.25f);
    mixer->setFloat("volu", -80.0f);
    // At a gain of 0.0001 the output would be 0.000025, so the exact 0 needs -80 dB to mute
    // completely.
    device.mix(out, 1);
    EXPECT_FLOAT_EQ(out[0], 0.0f);
}

}  // namespace
