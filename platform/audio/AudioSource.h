// An audio source: a component that plays one clip at a volume and pitch into a mixer group.
// It does not loop and does not start by itself unless told to.
#pragma once

#include <memory>

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioMixer.h"
#include "platform/core/Component.h"

namespace bd {

class AudioDevice;
struct AudioVoice;

class AudioSource : public Component {
public:
    // A source with no clip, not playing.
    AudioSource();
    // Stops the sound.
    ~AudioSource() override;

    // The clip to play; a clip that is not loaded when play() runs plays nothing.
    AudioClipPtr clip;
    // Linear volume, 0 silent to 1 full; clamped to that range.
    float volume = 1.0f;
    // Playback rate by resampling: 1 normal, 2 an octave up, 0.5 an octave down; clamped to 0..4.
    float pitch = 1.0f;
    // Mixer group the sound goes through; none plays straight to the output.
    AudioMixerGroupPtr outputAudioMixerGroup;
    // Start over at the end instead of stopping.
    bool loop = false;
    // Start playing as soon as the component wakes.
    bool playOnAwake = false;

    // Plays the clip from its beginning; a source already playing starts over.
    void play();
    // Stops playing; does nothing when not playing.
    void stop();
    // True from play() until the clip has ended or stop() ran.
    bool isPlaying() const;
    // Playback position in seconds of the clip.
    double time() const;

    // Plays at once when playOnAwake is set.
    void awake() override;
    // Passes volume, pitch and loop changes on to a playing sound.
    void update() override;

private:
    AudioDevice& device() const;
    std::shared_ptr<AudioVoice> voice_;
    mutable AudioDevice* device_ = nullptr;
};

}  // namespace bd
