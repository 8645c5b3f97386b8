// Long songs are streamed: the clip keeps no samples, each playback decodes the file as it plays
// (sample for sample what a whole decode gives), starts over on play(), loops, follows the pitch,
// ends at the song's end, and is filled by the background thread without anyone's help.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <thread>
#include <vector>

#include "platform/audio/AudioDecoder.h"
#include "platform/audio/AudioDevice.h"
#include "platform/audio/AudioLoader.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Engine.h"
#include "tests/support/SoundFiles.h"
#include "tests/support/TempDir.h"

namespace {

constexpr int kRate = 48000;

class StreamingTest : public ::testing::Test {
protected:
    void SetUp() override {
        device = &engine.installService(bd::AudioDevice::makeNull(engine, kRate));
        device->setAutoAdvance(false);
        loader.setStreamThreshold(64 * 1024);  // anything longer than about a third of a second streams
        scene = engine.makeScene("audio");
    }
    // A loaded clip of `seconds` of tone at the device's rate, and the file's whole decode.
    bd::AudioClipPtr song(double seconds, int channels = 1) {
        const std::string path = (dir.path() / ("song" + std::to_string(count++) + ".flac")).string();
        EXPECT_TRUE(testsupport::writeTone(path, testsupport::kFlac, seconds, kRate, channels, 330.0));
        std::string error;
        EXPECT_TRUE(bd::decodeAudioFile(path, whole, error)) << error;
        auto req = loader.request(path);
        EXPECT_FALSE(req->isError()) << req->error;
        loader.finishAll();
        return req->clip;
    }
    bd::AudioSource& source(bd::AudioClipPtr clip) {
        auto& s = scene->createObject("src").addComponent<bd::AudioSource>();
        s.clip = std::move(clip);
        return s;
    }
    // Mixes `frames` stereo frames in blocks, filling the streams before each block.
    std::vector<float> mix(std::size_t frames) {
        std::vector<float> out(frames * 2);
        for (std::size_t at = 0; at < frames; at += 1024) {
            device->fillStreamsNow();
            const int n = int(std::min<std::size_t>(1024, frames - at));
            device->mix(out.data() + at * 2, n);
        }
        return out;
    }

    testsupport::TempDir dir;
    bd::Engine engine{bd::EngineConfig{.dataDir = dir.str(), .echoLog = false}};
    bd::AudioDevice* device = nullptr;
    bd::AudioLoader& loader = engine.service<bd::AudioLoader>();
    std::unique_ptr<bd::Scene> scene;
    bd::DecodedAudio whole;
    int count = 0;
};

TEST_F(StreamingTest, ALongSongStreamsSampleForSampleAndEndsWithTheSong) {
    auto clip = song(5.0);
    ASSERT_EQ(clip->loadState(), bd::AudioLoadState::Loaded) << clip->error();
    EXPECT_TRUE(clip->isStreamed());
    EXPECT_TRUE(clip->samples()->empty());  // nothing of the song is held by the clip
    EXPECT_EQ(clip->channels(), 1);
    EXPECT_NEAR(clip->length(), 5.0, 0.01);

    auto& s = source(clip);
    s.play();
    const std::size_t n = whole.samples.size();
    auto out = mix(n + 4096);
    for (std::size_t i = 0; i < n; i += 997) {
        ASSERT_FLOAT_EQ(out[2 * i], whole.samples[i]) << "frame " << i;
        ASSERT_FLOAT_EQ(out[2 * i + 1], whole.samples[i]) << "frame " << i;
    }
    EXPECT_FALSE(s.isPlaying());  // it ended with the song
    EXPECT_FLOAT_EQ(out[2 * (n + 100)], 0.0f);
}

TEST_F(StreamingTest, StereoSongsKeepTheirChannelsAndPlayStartsOver) {
    auto& s = source(song(2.0, 2));
    ASSERT_TRUE(s.clip->isStreamed());
    s.play();
    auto first = mix(20000);
    EXPECT_GT(s.time(), 0.4);
    s.play();  // from the beginning again
    EXPECT_DOUBLE_EQ(s.time(), 0.0);
    auto again = mix(20000);
    for (std::size_t i = 0; i < 20000; i += 1231) {
        EXPECT_FLOAT_EQ(first[2 * i], whole.samples[2 * i]) << i;
        EXPECT_FLOAT_EQ(first[2 * i + 1], whole.samples[2 * i + 1]) << i;
        EXPECT_FLOAT_EQ(again[2 * i], first[2 * i]) << i;
    }
}

TEST_F(StreamingTest, LoopsGoRoundAndPitchChangesTheSpeed) {
    auto clip = song(0.5);
    ASSERT_TRUE(clip->isStreamed());
    auto& looped = source(clip);
    looped.loop = true;
    looped.play();
    mix(kRate * 2);  // four times the song's length
    EXPECT_TRUE(looped.isPlaying());
    looped.stop();

    auto& fast = source(clip);
    fast.pitch = 2.0f;
    fast.play();
    fast.update();
    mix(kRate / 8);
    EXPECT_NEAR(fast.time(), 0.25, 0.01);  // an eighth of a second played at twice the speed
    mix(kRate / 4);
    EXPECT_FALSE(fast.isPlaying());
}

TEST_F(StreamingTest, TheBackgroundThreadFillsTheStreamOnItsOwn) {
    auto& s = source(song(3.0));
    s.play();
    // No fillStreamsNow here: the streamer thread must fill the ring by itself.
    std::vector<float> out(2048 * 2);
    double heard = 0.0;
    for (int tries = 0; tries < 500 && heard == 0.0; ++tries) {
        device->mix(out.data(), 2048);
        for (float x : out) heard += std::abs(x);
        if (heard == 0.0) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    EXPECT_GT(heard, 0.0);
    EXPECT_TRUE(s.isPlaying());
}

}  // namespace
