// Internal to platform/audio: one playing sound as the mixer sees it. A source owns its voice; the
// device keeps the voices that are playing and reads them on the audio thread.
#pragma once

#include <atomic>
#include <memory>
#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioMixer.h"
#include "platform/audio/AudioStream.h"

namespace bd {

struct AudioVoice {
    // Set by the source at play(), under the device lock.
    AudioSamples samples;
    int channels = 1;
    int sampleRate = 48000;
    AudioMixerGroupPtr group;
    // Pushed by the source every frame; read by the mixer.
    std::atomic<float> volume{1.0f};
    std::atomic<float> pitch{1.0f};
    std::atomic<bool> loop{false};
    // Position in source frames; touched only under the device lock.
    double position = 0.0;
    std::atomic<bool> playing{false};

    // A streamed clip's playback (null for a clip in memory), and the mixer's place in it: frames
    // taken from the stream but not mixed yet, the two frames the position lies between, and how
    // far between them. Touched only under the device lock.
    std::shared_ptr<AudioStream> stream;
    std::vector<float> window;
    std::size_t windowPos = 0, windowLen = 0;
    float current[2]{}, next[2]{};
    bool haveCurrent = false, haveNext = false;
    double between = 0.0;
    double passed = 0.0;  // frames moved past since the start
};

}  // namespace bd
