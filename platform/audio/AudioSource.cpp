// Audio source: hands its clip and settings to the device's mixer as a voice.
#include "platform/audio/AudioSource.h"

#include "platform/audio/AudioDevice.h"
#include "platform/audio/AudioVoice.h"
#include "platform/core/Engine.h"

namespace bd {

AudioSource::AudioSource() : voice_(std::make_shared<AudioVoice>()) {}

AudioSource::~AudioSource() {
    if (device_) device_->stop(voice_);
}

AudioDevice& AudioSource::device() const {
    // The device is looked up on first use only: a scene may be built on a worker thread, where
    // no engine service may be touched.
    if (!device_) device_ = &engine().service<AudioDevice>();
    return *device_;
}

void AudioSource::play() {
    voice_->volume = volume;
    voice_->pitch = pitch;
    voice_->loop = loop;
    if (!clip || !clip->isLoaded()) {
        if (device_) device_->stop(voice_);
        return;
    }
    device().start(voice_, *clip, outputAudioMixerGroup);
}

void AudioSource::stop() {
    if (device_) device_->stop(voice_);
}

bool AudioSource::isPlaying() const { return voice_->playing; }

double AudioSource::time() const { return device_ ? device_->playbackSeconds(*voice_) : 0.0; }

void AudioSource::awake() {
    if (playOnAwake) play();
}

void AudioSource::update() {
    // Volume and pitch changed while playing take effect from the next mix on.
    voice_->volume = volume;
    voice_->pitch = pitch;
    voice_->loop = loop;
}

}  // namespace bd
