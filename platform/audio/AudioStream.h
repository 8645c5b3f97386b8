// One playback of a long song, decoded from its file as it plays: a background thread decodes
// blocks into a ring of about two seconds, the audio thread takes frames out of it. Memory stays
// the same for a song of any length. The ring has one filler and one reader; the filler side is
// also locked, so tests may fill by hand while the background thread runs.
#pragma once

#include <atomic>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "platform/audio/AudioDecoder.h"
#include "platform/audio/AudioFile.h"

namespace bd {

class AudioStream {
public:
    // Frames decoded per block, and the ring's size in frames.
    static constexpr std::size_t kBlockFrames = 4096;
    static constexpr std::size_t kRingFrames = 24 * kBlockFrames;

    // A playback of `file` (channels and rate as the loader found them), starting at its beginning.
    AudioStream(std::shared_ptr<const AudioFile> file, int channels, int sampleRate);

    int channels() const { return channels_; }
    int sampleRate() const { return sampleRate_; }

    // Filler side: decodes blocks until the ring is full or the song has ended (going round to its
    // start when looping). Opens the decoder on first use, so the caller of play() never reads.
    void fill();
    // Filler side: true once the song has ended and every frame has been decoded, or on an error.
    bool doneFilling() const { return done_.load(std::memory_order_acquire); }
    // Why decoding stopped early; empty otherwise. Valid once doneFilling().
    std::string error() const;

    // Reader side: takes up to `frames` frames into `out` (interleaved); the number taken.
    std::size_t take(float* out, std::size_t frames);
    // Reader side: true when nothing more will come (ended and the ring is empty).
    bool finished() const;
    // Go round to the start at the end instead of ending.
    void setLoop(bool loop) { loop_.store(loop, std::memory_order_relaxed); }

private:
    std::size_t buffered() const;

    std::shared_ptr<const AudioFile> file_;
    int channels_;
    int sampleRate_;
    std::vector<float> ring_;  // kRingFrames frames
    // Frames written and read since the start; the ring index is the count modulo kRingFrames.
    std::atomic<std::size_t> written_{0}, read_{0};
    std::atomic<bool> done_{false}, loop_{false};

    mutable std::mutex fillMutex_;  // the filler side: decoder_, error_
    std::unique_ptr<AudioDecoder> decoder_;
    std::vector<float> block_;
    std::string error_;
};

}  // namespace bd
