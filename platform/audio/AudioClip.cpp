// Audio clip load-state changes.
#include "platform/audio/AudioClip.h"

namespace bd {

// Moves a clip between its load states and keeps samples, layout and error in step. finishLoading
// holds the samples in memory, finishStreaming keeps the opened file and an empty sample buffer,
// and both turn to failLoading for a layout they do not take. fromSamples runs finishLoading at
// once, so its clip comes back Loaded or Failed.
AudioClipPtr AudioClip::fromSamples(std::string name, std::vector<float> samples, int channels, int sampleRate) {
    auto clip = std::make_shared<AudioClip>(std::move(name));
    clip->finishLoading(std::move(samples), channels, sampleRate);
    return clip;
}

void AudioClip::markLoading() {
    state_ = AudioLoadState::Loading;
    error_.clear();
}

void AudioClip::finishLoading(std::vector<float> samples, int channels, int sampleRate) {
    if (channels < 1 || channels > 2 || sampleRate <= 0) {
        failLoading("unsupported layout: " + std::to_string(channels) + " channels at " + std::to_string(sampleRate) +
                    " Hz");
        return;
    }
    // Drops a trailing partial frame: 7 stereo samples become 6, so frames_ is 3.
    samples.resize(samples.size() - samples.size() % std::size_t(channels));
    channels_ = channels;
    sampleRate_ = sampleRate;
    frames_ = samples.size() / std::size_t(channels);
    streamFile_.reset();
    // A new vector is made rather than the old one changed, so voices still holding the old
    // samples are not disturbed.
    samples_ = std::make_shared<const std::vector<float>>(std::move(samples));
    state_ = AudioLoadState::Loaded;
    error_.clear();
}

void AudioClip::finishStreaming(std::shared_ptr<const AudioFile> file, int channels, int sampleRate,
                                std::size_t frames) {
    if (!file || channels < 1 || channels > 2 || sampleRate <= 0) {
        failLoading("unsupported layout: " + std::to_string(channels) + " channels at " + std::to_string(sampleRate) +
                    " Hz");
        return;
    }
    channels_ = channels;
    sampleRate_ = sampleRate;
    frames_ = frames;
    streamFile_ = std::move(file);
    samples_ = std::make_shared<const std::vector<float>>();
    state_ = AudioLoadState::Loaded;
    error_.clear();
}

void AudioClip::failLoading(std::string why) {
    state_ = AudioLoadState::Failed;
    error_ = std::move(why);
}

}  // namespace bd
