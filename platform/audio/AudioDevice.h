// The audio output as an engine service: our own mixer of every playing source, fed to an SDL audio
// device, or to a null device (headless runs, tests, machines without sound) nobody hears. The
// null device advances playback by the real frame time at each frame's background poll, without
// mixing, so sounds end on time at little cost; tests may instead mix by hand and inspect samples.
#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioMixer.h"
#include "platform/audio/AudioStreamer.h"
#include "platform/core/Services.h"

namespace bd {

class Engine;
struct AudioVoice;

class AudioDevice : public EngineService {
public:
    // Output sample rate of the null device, and the rate asked of a real one.
    static constexpr int kDefaultRate = 48000;

    // Opens the SDL audio device, unless the engine is headless, tests are running
    // (BUSDRIVE_TEST=1) or there is no device; then runs silent with one log line.
    explicit AudioDevice(Engine& engine);
    // A null device at `sampleRate`, whatever the engine is.
    static std::unique_ptr<AudioDevice> makeNull(Engine& engine, int sampleRate = kDefaultRate);
    // Closes the SDL device if one was opened.
    ~AudioDevice() override;
    AudioDevice(const AudioDevice&) = delete;
    AudioDevice& operator=(const AudioDevice&) = delete;

    // True when nothing reaches speakers.
    bool isNull() const { return sdlDevice_ == 0; }
    // Output samples per second per channel.
    int sampleRate() const { return rate_; }

    // Mixes `frames` stereo frames (interleaved left, right) of every playing voice into `out`,
    // overwriting it, and advances them. Runs on the audio thread for a real device.
    void mix(float* out, int frames);
    // Fills every playing stream's ring now, on this thread (tests that mix by hand).
    void fillStreamsNow() { streamer_.fillNow(); }
    // Null device: whether each frame's poll advances playback (on by default).
    void setAutoAdvance(bool on) { autoAdvance_ = on; }

    // Source side: (re)starts a voice from the beginning of `clip` routed to `group`; a streamed
    // clip gets a fresh stream, filled in the background.
    void start(const std::shared_ptr<AudioVoice>& voice, const AudioClip& clip, AudioMixerGroupPtr group);
    // Source side: (re)starts a voice from its beginning on `samples` routed to `group`, or stops it.
    void start(const std::shared_ptr<AudioVoice>& voice, AudioSamples samples, int channels, int sampleRate,
               AudioMixerGroupPtr group);
    void stop(const std::shared_ptr<AudioVoice>& voice);
    // Playback position of a voice, in seconds of its clip.
    double playbackSeconds(const AudioVoice& voice) const;
    // Number of voices playing now.
    std::size_t playingCount() const;

    // Frame step 5: the null device advances playback by the frame's real duration.
    void pollBackground(Engine& engine) override;

private:
    AudioDevice(Engine& engine, int sampleRate, bool tryHardware);
    void openHardware(Engine& engine);
    void mixLocked(float* out, int frames);
    void advanceLocked(int frames);
    void mixStreamed(AudioVoice& voice, float* out, int frames, float gain, double step);
    static void callback(void* self, std::uint8_t* stream, int bytes);

    mutable std::mutex mutex_;
    std::vector<std::shared_ptr<AudioVoice>> voices_;
    std::vector<float> scratch_;
    std::uint32_t sdlDevice_ = 0;
    int rate_ = kDefaultRate;
    bool autoAdvance_ = true;
    AudioStreamer streamer_;
};

}  // namespace bd
