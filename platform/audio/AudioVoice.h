// Internal to platform/audio: one playing sound as the mixer sees it. A source owns its voice; the
// device keeps the voices that are playing and reads them on the audio thread.
#pragma once

#include <atomic>

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioMixer.h"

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
};

}  // namespace bd
