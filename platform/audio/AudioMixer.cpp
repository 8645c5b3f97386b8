// Mixer groups, decibel gains and exposed parameters.
#include "platform/audio/AudioMixer.h"

#include <algorithm>
#include <cmath>

namespace bd {

// Group volumes are stored in decibels and turned into linear gain only when asked for, by walking
// from a group up to its master. The mixer owns its groups and hands them out as pointers that
// keep the whole mixer alive. Exposed parameters are names bound to a group, so setting one
// changes that group's volume.
float decibelsToGain(float db) {
    // Written as a negated comparison so that NaN also gives silence.
    if (!(db > AudioMixerGroup::kMinDb)) return 0.0f;
    return std::pow(10.0f, std::min(db, AudioMixerGroup::kMaxDb) / 20.0f);
}

void AudioMixerGroup::setVolumeDb(float db) {
    if (!std::isfinite(db)) return;
    volumeDb_.store(std::clamp(db, kMinDb, kMaxDb), std::memory_order_relaxed);
}

float AudioMixerGroup::gain() const {
    float g = 1.0f;
    // Multiplying gains adds decibels: -20 under -20 gives 0.1 * 0.1 = 0.01, which is -40 dB.
    for (const AudioMixerGroup* group = this; group; group = group->parent_) g *= decibelsToGain(group->volumeDb());
    return g;
}

AudioMixer::AudioMixer(std::string name) : name_(std::move(name)) {
    // The master must stay first, because master() and addGroup() find it at the front.
    groups_.push_back(std::make_unique<AudioMixerGroup>("Master", nullptr));
}

AudioMixerPtr AudioMixer::create(std::string name) { return std::make_shared<AudioMixer>(std::move(name)); }

AudioMixerGroupPtr AudioMixer::share(AudioMixerGroup* group) {
    // Aliasing pointer: it points at the group and owns the mixer.
    return group ? AudioMixerGroupPtr(shared_from_this(), group) : nullptr;
}

AudioMixerGroupPtr AudioMixer::master() { return share(groups_.front().get()); }

AudioMixerGroupPtr AudioMixer::addGroup(std::string groupName, const AudioMixerGroupPtr& parent) {
    AudioMixerGroup* up = parent ? parent.get() : groups_.front().get();
    groups_.push_back(std::make_unique<AudioMixerGroup>(std::move(groupName), up));
    return share(groups_.back().get());
}

void AudioMixer::exposeVolume(std::string param, const AudioMixerGroupPtr& group) {
    if (!group) return;
    // Exposing a name again points it at the new group, so names stay unique.
    for (auto& e : exposed_)
        if (e.name == param) {
            e.group = group.get();
            return;
        }
    exposed_.push_back(Exposed{std::move(param), group.get()});
}

bool AudioMixer::setFloat(const std::string& param, float value) {
    if (!std::isfinite(value)) return false;
    for (auto& e : exposed_)
        if (e.name == param) {
            e.group->setVolumeDb(value);
            return true;
        }
    return false;
}

bool AudioMixer::getFloat(const std::string& param, float& value) const {
    for (auto& e : exposed_)
        if (e.name == param) {
            // This is the clamped volume: after setting 30 it reads 20.
            value = e.group->volumeDb();
            return true;
        }
    return false;
}

}  // namespace bd
