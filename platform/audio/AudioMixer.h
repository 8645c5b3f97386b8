// An audio mixer: a tree of output groups, each with a volume in decibels, and parameters exposed
// by name that set a group's volume.
//
// Volume parameters are decibels, clamped to -80..+20: 0 leaves the sound unchanged, -6 is about
// half the amplitude, -80 (or anything below) is silent, +20 is ten times louder. Groups are read
// by the audio thread while the main thread sets them, so their volumes are atomic.
#pragma once

#include <atomic>
#include <memory>
#include <string>
#include <vector>

namespace bd {

class AudioMixer;
using AudioMixerPtr = std::shared_ptr<AudioMixer>;

class AudioMixerGroup {
public:
    static constexpr float kMinDb = -80.0f;
    static constexpr float kMaxDb = 20.0f;

    // A group called `name` feeding `parent` (null for a master group).
    AudioMixerGroup(std::string name, AudioMixerGroup* parent) : name_(std::move(name)), parent_(parent) {}

    // The group's name.
    const std::string& name() const { return name_; }
    // The group this one feeds, or null for the master group.
    AudioMixerGroup* parent() const { return parent_; }
    // Own volume, decibels.
    float volumeDb() const { return volumeDb_.load(std::memory_order_relaxed); }
    // Sets the own volume in decibels, clamped to -80..+20; non-finite values are ignored.
    void setVolumeDb(float db);
    // Linear gain of this group and every group above it (0 when any of them is at -80 dB).
    float gain() const;

private:
    std::string name_;
    AudioMixerGroup* parent_;
    std::atomic<float> volumeDb_{0.0f};
};

// A group held together with its mixer, so a source routed to it keeps the mixer alive.
using AudioMixerGroupPtr = std::shared_ptr<AudioMixerGroup>;

// Decibels to linear gain: 0 dB is 1, -80 dB and below is exactly 0.
float decibelsToGain(float db);

class AudioMixer : public std::enable_shared_from_this<AudioMixer> {
public:
    // A mixer with a single master group called "Master".
    static AudioMixerPtr create(std::string name);

    // The mixer's name.
    const std::string& name() const { return name_; }
    // The master group, where every other group ends.
    AudioMixerGroupPtr master();
    // The group that sources routed to this mixer feed: the master group.
    AudioMixerGroupPtr outputGroup() { return master(); }
    // Adds a group feeding `parent` (the master group when null).
    AudioMixerGroupPtr addGroup(std::string groupName, const AudioMixerGroupPtr& parent = nullptr);

    // Exposes the volume of `group` (decibels, -80..+20) under the parameter name `param`.
    void exposeVolume(std::string param, const AudioMixerGroupPtr& group);
    // Sets an exposed parameter; false when no parameter has that name or the value is not finite.
    bool setFloat(const std::string& param, float value);
    // Reads an exposed parameter into `value`; false when no parameter has that name.
    bool getFloat(const std::string& param, float& value) const;

    // Prefer create(): a mixer must be held by a shared pointer for its groups to be shared.
    explicit AudioMixer(std::string name);

private:
    AudioMixerGroupPtr share(AudioMixerGroup* group);
    struct Exposed {
        std::string name;
        AudioMixerGroup* group;
    };
    std::string name_;
    std::vector<std::unique_ptr<AudioMixerGroup>> groups_;
    std::vector<Exposed> exposed_;
};

}  // namespace bd
