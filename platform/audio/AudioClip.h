// An audio clip: decoded PCM samples (float, interleaved, mono or stereo) and its load state.
//
// A clip made from samples is loaded at once; a clip asked for through the AudioLoader starts out
// loading and becomes loaded or failed on the main thread, when the loader is polled. The samples
// never change once a clip is loaded, so voices on the audio thread read them without locking.
// A long song is not decoded whole: its clip is loaded as a streamed clip that keeps the opened
// file, and each playback decodes it as it plays (AudioStream).
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/audio/AudioFile.h"

namespace bd {

enum class AudioLoadState { Unloaded, Loading, Loaded, Failed };

class AudioClip;
using AudioClipPtr = std::shared_ptr<AudioClip>;
using AudioSamples = std::shared_ptr<const std::vector<float>>;

class AudioClip {
public:
    // An empty clip, not loaded, called `name`.
    explicit AudioClip(std::string name) : name_(std::move(name)) {}

    // A loaded clip holding `samples` (interleaved, `channels` 1 or 2, at `sampleRate` Hz).
    static AudioClipPtr fromSamples(std::string name, std::vector<float> samples, int channels, int sampleRate);

    // The clip's name (for loaded files, the location it came from).
    const std::string& name() const { return name_; }
    // Unloaded, loading, loaded or failed.
    AudioLoadState loadState() const { return state_; }
    // True once the samples are there.
    bool isLoaded() const { return state_ == AudioLoadState::Loaded; }
    // Why the clip failed to load; empty otherwise.
    const std::string& error() const { return error_; }

    // 1 mono, 2 stereo; 0 until loaded.
    int channels() const { return channels_; }
    // Samples per second per channel; 0 until loaded.
    int sampleRate() const { return sampleRate_; }
    // Number of sample frames (one sample per channel each).
    // (For a streamed MP3 the file's own estimate.)
    std::size_t frames() const { return frames_; }
    // Length in seconds.
    double length() const { return sampleRate_ ? double(frames()) / sampleRate_ : 0.0; }
    // The interleaved samples (empty until loaded); shared so that playing voices keep them alive.
    const AudioSamples& samples() const { return samples_; }
    // True for a streamed clip: no samples in memory, played from streamFile().
    bool isStreamed() const { return streamFile_ != nullptr; }
    const std::shared_ptr<const AudioFile>& streamFile() const { return streamFile_; }

    // Loader side: marks the clip as being loaded.
    void markLoading();
    // Loader side: the decoded samples arrived.
    void finishLoading(std::vector<float> samples, int channels, int sampleRate);
    // Loader side: the file decodes and is played as a stream of `frames` frames.
    void finishStreaming(std::shared_ptr<const AudioFile> file, int channels, int sampleRate, std::size_t frames);
    // Loader side: decoding failed with `why`.
    void failLoading(std::string why);

private:
    std::string name_;
    AudioLoadState state_ = AudioLoadState::Unloaded;
    std::string error_;
    int channels_ = 0;
    int sampleRate_ = 0;
    std::size_t frames_ = 0;
    std::shared_ptr<const AudioFile> streamFile_;
    AudioSamples samples_ = std::make_shared<const std::vector<float>>();
};

}  // namespace bd
