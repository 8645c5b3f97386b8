// The mixer on samples: source volume, pitch by resampling, group volume through the exposed
// parameter, restart instead of layering, and the end of a clip that does not loop.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "platform/audio/AudioDevice.h"
#include "platform/audio/AudioMixer.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Engine.h"
#include "tests/support/TempDir.h"

namespace {

// Checks the mixer by comparing single output samples with values worked out by hand. Clips are
// built in memory as constants or ramps: a constant shows the gain, and a ramp shows the position,
// because each sample's value tells where in the clip it came from. Sources in a scene feed a null
// device, which moves on either when a test calls mix() or, with auto-advance on, with the
// engine's frames. Output is interleaved stereo, so frame k has its left sample at 2k and its
// right at 2k + 1.
constexpr int kRate = 48000;

// The scene is declared after the engine and so is destroyed before it, taking its sources along.
class MixerTest : public ::testing::Test {
protected:
    void SetUp() override {
        device = &engine.installService(bd::AudioDevice::makeNull(engine, kRate));
        // With auto-advance off, only mix() moves the voices, so each test knows the exact
        // position.
        device->setAutoAdvance(false);
        scene = engine.makeScene("audio");
    }
    bd::AudioSource& source(bd::AudioClipPtr clip) {
        auto& s = scene->createObject("src").addComponent<bd::AudioSource>();
        s.clip = std::move(clip);
        return s;
    }
    // Mixes `frames` stereo frames and returns them.
    std::vector<float> mix(int frames) {
        // Filled with 99, far outside the output range, so a sample the mixer failed to write
        // would stand out.
        std::vector<float> out(std::size_t(frames) * 2, 99.0f);
        device->mix(out.data(), frames);
        return out;
    }
    static bd::AudioClipPtr constant(float value, std::size_t frames, int rate = kRate) {
        return bd::AudioClip::fromSamples("const", std::vector<float>(frames, value), 1, rate);
    }
    // Sample i holds i / frames.
    static bd::AudioClipPtr ramp(std::size_t frames, int rate = kRate) {
        std::vector<float> s(frames);
        for (std::size_t i = 0; i < frames; ++i) s[i] = float(i) / float(frames);
        return bd::AudioClip::fromSamples("ramp", std::move(s), 1, rate);
    }

    testsupport::TempDir dir;
    bd::Engine engine{bd::EngineConfig{.dataDir = dir.str(), .echoLog = false}};
    bd::AudioDevice* device = nullptr;
    std::unique_ptr<bd::Scene> scene;
};

TEST_F(MixerTest, SourceVolumeScalesBothChannelsAndIsClampedToOne) {
    struct Case {
        float volume;
        float expected;
    };
    // The volume is held to 0..1: 3 sounds like 1, giving 0.5, and -1 like 0, giving silence.
    for (Case c : {Case{1.0f, 0.5f}, Case{0.5f, 0.25f}, Case{0.0f, 0.0f}, Case{3.0f, 0.5f}, Case{-1.0f, 0.0f}}) {
        auto& s = source(constant(0.5f, 1000));
        s.volume = c.volume;
        s.play();
        auto out = mix(64);
        EXPECT_FLOAT_EQ(out[0], c.expected) << "volume " << c.volume;
        // Index 127 is the right sample of frame 63, the last one mixed, so a mono clip must reach
        // both sides for the whole block.
        EXPECT_FLOAT_EQ(out[127], c.expected) << "volume " << c.volume;
        s.stop();
    }
}

TEST_F(MixerTest, StereoClipKeepsItsChannelsApart) {
    auto& s = source(bd::AudioClip::fromSamples("lr", {0.25f, -0.5f, 0.25f, -0.5f, 0.25f, -0.5f}, 2, kRate));
    s.play();
    auto out = mix(2);
    EXPECT_FLOAT_EQ(out[0], 0.25f);
    EXPECT_FLOAT_EQ(out[1], -0.5f);
}

TEST_F(MixerTest, PitchResamplesAndShortensOrLengthens) {
    struct Case {
        float pitch;
        int clipRate;
        double step;  // source frames per output frame
    };
    const std::size_t n = 4800;
    // The step is pitch times clip rate over device rate: pitch 1.5 on a clip of twice the rate
    // gives 3 source frames per output frame.
    for (Case c : {Case{1.0f, kRate, 1.0}, Case{2.0f, kRate, 2.0}, Case{0.5f, kRate, 0.5}, Case{1.0f, kRate / 2, 0.5},
                   Case{1.5f, kRate * 2, 3.0}}) {
        auto& s = source(ramp(n, c.clipRate));
        s.pitch = c.pitch;
        s.play();
        auto out = mix(101);
        // At step 0.5, frame 37 falls at source position 18.5. The tolerance is smaller than half
        // a ramp step, so taking the nearest sample would fail; the value has to be interpolated.
        for (int k : {1, 37, 100})
            EXPECT_NEAR(out[2 * k], float(c.step * k / n), 1e-5) << "pitch " << c.pitch << " rate " << c.clipRate;
        // The clip lasts n / step output frames in all.
        const int total = int(std::ceil(n / c.step));
        // Stops one frame short of the end. At step 3 the total is 4800 / 3 = 1600; 101 frames are
        // already mixed and 1498 more make 1599, so the next two pass the end.
        mix(total - 101 - 1);
        EXPECT_TRUE(s.isPlaying()) << "pitch " << c.pitch;
        mix(2);
        EXPECT_FALSE(s.isPlaying()) << "pitch " << c.pitch;
    }
}

TEST_F(MixerTest, ExposedVolumeParameterSetsTheMasterGroupInDecibels) {
    auto mixer = bd::AudioMixer::create("game");
    mixer->exposeVolume("volu", mixer->master());
    auto music = mixer->addGroup("music");
    struct Case {
        float db;
        float gain;
        float stored;
    };
    // Gain is 10 to the power dB / 20, so -6.0206 halves and 6.0206 doubles. The stored value is
    // held to -80..20: -300 is kept as -80, which is full silence, and 90 as 20, a gain of 10.
    for (Case c : {Case{0.0f, 1.0f, 0.0f}, Case{-6.0206f, 0.5f, -6.0206f}, Case{-80.0f, 0.0f, -80.0f},
                   Case{-300.0f, 0.0f, -80.0f}, Case{6.0206f, 2.0f, 6.0206f}, Case{90.0f, 10.0f, 20.0f}}) {
        ASSERT_TRUE(mixer->setFloat("volu", c.db));
        // Starts at a value no case expects, so a getFloat() that wrote nothing would be noticed.
        float stored = 1.0f;
        ASSERT_TRUE(mixer->getFloat("volu", stored));
        EXPECT_NEAR(stored, c.stored, 1e-4);
        // Quiet enough that a gain of 10 gives 0.5, below the level where the output is clipped.
        auto& s = source(constant(0.05f, 1000));
        s.outputAudioMixerGroup = music;  // a child group: the master's volume applies on top
        s.play();
        auto out = mix(8);
        EXPECT_NEAR(out[4], 0.05f * c.gain, 1e-5) << c.db << " dB";
        s.stop();
    }
    // Unknown names and values that are not numbers change nothing.
    mixer->setFloat("volu", -3.0f);
    EXPECT_FALSE(mixer->setFloat("Volu", 0.0f));
    EXPECT_FALSE(mixer->setFloat("volu", std::nanf("")));
    float stored = 0.0f;
    mixer->getFloat("volu", stored);
    EXPECT_FLOAT_EQ(stored, -3.0f);
}

TEST_F(MixerTest, PlayingAgainRestartsInsteadOfLayering) {
    auto& s = source(ramp(4800));
    s.play();
    mix(1000);
    s.play();
    auto out = mix(11);
    // A second layered voice would stand at frame 1010 and add 1010 / 4800 to this sample.
    EXPECT_NEAR(out[2 * 10], 10.0f / 4800.0f, 1e-6);  // one copy, from the start
    EXPECT_EQ(device->playingCount(), 1u);
}

TEST_F(MixerTest, ClipEndsWithoutLoopingAndSilenceFollows) {
    auto& s = source(constant(0.5f, 10));
    s.play();
    auto out = mix(20);
    // Frame 9 is the last of the ten and still has full level; frame 10 is already silent, with no
    // fade between them.
    EXPECT_FLOAT_EQ(out[2 * 9], 0.5f);
    EXPECT_FLOAT_EQ(out[2 * 10], 0.0f);
    EXPECT_FLOAT_EQ(out[2 * 19 + 1], 0.0f);
    EXPECT_FALSE(s.isPlaying());
}

TEST_F(MixerTest, NothingPlaysWithoutALoadedClipAndStopSilences) {
    auto& none = source(nullptr);
    none.play();
    // A clip object without samples, left in the Loading state: play() on it must not start a
    // voice, nor remember to start one later.
    auto& loading = source(std::make_shared<bd::AudioClip>("pending"));
    loading.clip->markLoading();
    loading.play();
    EXPECT_FALSE(none.isPlaying());
    EXPECT_FALSE(loading.isPlaying());

    auto& s = source(constant(0.5f, 1000));
    s.play();
    s.stop();
    s.stop();  // stopping a stopped source does nothing
    EXPECT_FLOAT_EQ(mix(4)[0], 0.0f);
}

TEST_F(MixerTest, SumIsClippedAndDestroyedSourcesGoSilent) {
    for (int i = 0; i < 4; ++i) source(constant(0.5f, 1000)).play();
    // Four voices of 0.5 add up to 2.0, which is held to 1.0.
    EXPECT_FLOAT_EQ(mix(1)[0], 1.0f);
    scene.reset();  // the sources go with their scene
    EXPECT_EQ(device->playingCount(), 0u);
    EXPECT_FLOAT_EQ(mix(1)[0], 0.0f);
}

TEST_F(MixerTest, NullDeviceMovesVoicesOnAsMixingWould) {
    // Frames of 20 ms are 960 output frames; each case is played through by mixing and again by
    // the null device's frames, and both must stand at the same place and agree on the end.
    struct Case {
        std::size_t frames;  // clip length
        float pitch;
        bool loop;
        int engineFrames;
    };
    // The cases sit around the end of the clip. 4800 frames are exactly five blocks of 960, so 4,
    // 5 and 6 blocks stop before, at and after it. At pitch 0.5 ten blocks reach source frame 4800
    // of 4801 and still play. Looping wraps: 7 blocks make 6720 frames, which is position 720 in a
    // clip of 1000.
    for (Case c : {Case{4800, 1.0f, false, 4}, Case{4800, 1.0f, false, 5}, Case{4800, 1.0f, false, 6},
                   Case{4800, 1.7f, false, 3}, Case{4800, 1.7f, false, 2}, Case{1000, 1.0f, true, 7},
                   Case{1000, 2.5f, true, 9}, Case{4801, 0.5f, false, 10}, Case{4801, 0.5f, false, 11}}) {
        auto& s = source(ramp(c.frames));
        s.pitch = c.pitch;
        s.loop = c.loop;
        s.play();
        for (int i = 0; i < c.engineFrames; ++i) mix(960);
        const double mixedTime = s.time();
        const bool mixedPlaying = s.isPlaying();
        // Ends the mixed pass, so that the second play() starts again from the beginning.
        s.stop();

        device->setAutoAdvance(true);
        s.play();
        for (int i = 0; i < c.engineFrames; ++i) engine.frame(0.02);
        device->setAutoAdvance(false);
        EXPECT_EQ(s.isPlaying(), mixedPlaying) << c.frames << " frames, pitch " << c.pitch << ", " << c.engineFrames;
        // Positions are compared only while the voice plays; for an ended one, agreeing that it
        // ended is enough.
        if (mixedPlaying) {
            EXPECT_NEAR(s.time(), mixedTime, 1e-6) << c.frames << " frames, pitch " << c.pitch;
        }
        s.stop();
    }
}

TEST_F(MixerTest, NullDeviceAdvancesWithRealFrameTime) {
    device->setAutoAdvance(true);
    auto& s = source(constant(0.5f, kRate / 2));  // half a second
    s.play();
    engine.time().setTimeScale(0.0f);  // paused game time does not hold sounds back
    // 20 frames of 0.02 s make 0.4 s of the 0.5 s clip; the six after them reach 0.52 s, past its
    // end.
    for (int i = 0; i < 20; ++i) engine.frame(0.02);
    EXPECT_NEAR(s.time(), 0.4, 1e-3);
    EXPECT_TRUE(s.isPlaying());
    for (int i = 0; i < 6; ++i) engine.frame(0.02);
    EXPECT_FALSE(s.isPlaying());
}

}  // namespace
