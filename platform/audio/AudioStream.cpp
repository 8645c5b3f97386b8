// The stream's ring: written by the filler, read by the mixer, without a lock between the two.
#include "platform/audio/AudioStream.h"

#include <algorithm>

namespace bd {

// A ring of interleaved floats carries decoded audio from fill() to take(). Both sides count
// frames upwards and wrap only the slot index. fill() copies samples first and then publishes
// written_ with a release store, which take() acquires before reading; the same pairing on read_
// keeps fill() from overwriting frames still being copied out. fillMutex_ covers fill() and
// error() but not take(), so take() must have a single caller at a time.
AudioStream::AudioStream(std::shared_ptr<const AudioFile> file, int channels, int sampleRate)
    : file_(std::move(file)),
      channels_(channels),
      sampleRate_(sampleRate),
      ring_(kRingFrames * std::size_t(channels)) {}

void AudioStream::fill() {
    std::lock_guard lock(fillMutex_);
    if (done_.load(std::memory_order_relaxed)) return;
    if (!decoder_) {
        decoder_ = std::make_unique<AudioDecoder>(file_);
        // The ring and the frame stride were sized from channels_, so a decoder that reports
        // another count would put samples in the wrong slots.
        if (!decoder_->ok() || decoder_->channels() != channels_) {
            error_ = decoder_->ok() ? "'" + file_->path() + "' changed while playing" : decoder_->error();
            done_.store(true, std::memory_order_release);
            return;
        }
        block_.resize(kBlockFrames * std::size_t(channels_));
    }
    bool wentRound = false;
    // Space is tested a whole block at a time: with 90000 of 98304 frames buffered, 8304 are free,
    // so two full blocks of 4096 go in and the loop ends with 112 free.
    while (kRingFrames - buffered() >= kBlockFrames) {
        std::size_t got = decoder_->read(block_.data(), kBlockFrames);
        if (got == 0) {
            // The end (or a block that does not decode): round again when looping, once per fill
            // so that a file with nothing in it cannot spin here.
            if (decoder_->error().empty() && loop_.load(std::memory_order_relaxed) && !wentRound &&
                decoder_->rewind()) {
                wentRound = true;
                continue;
            }
            error_ = decoder_->error();
            done_.store(true, std::memory_order_release);
            return;
        }
        wentRound = false;
        const std::size_t start = written_.load(std::memory_order_relaxed);
        const std::size_t ch = std::size_t(channels_);
        for (std::size_t f = 0; f < got; ++f) {
            const std::size_t slot = ((start + f) % kRingFrames) * ch;
            for (std::size_t c = 0; c < ch; ++c) ring_[slot + c] = block_[f * ch + c];
        }
        written_.store(start + got, std::memory_order_release);
    }
}

std::string AudioStream::error() const {
    std::lock_guard lock(fillMutex_);
    return error_;
}

std::size_t AudioStream::buffered() const {
    return written_.load(std::memory_order_acquire) - read_.load(std::memory_order_acquire);
}

std::size_t AudioStream::take(float* out, std::size_t frames) {
    const std::size_t start = read_.load(std::memory_order_relaxed);
    const std::size_t n = std::min(frames, written_.load(std::memory_order_acquire) - start);
    const std::size_t ch = std::size_t(channels_);
    for (std::size_t f = 0; f < n; ++f) {
        const std::size_t slot = ((start + f) % kRingFrames) * ch;
        for (std::size_t c = 0; c < ch; ++c) out[f * ch + c] = ring_[slot + c];
    }
    read_.store(start + n, std::memory_order_release);
    return n;
}

// done_ is read first: its acquire makes the last written_ visible. The other way round, an empty
// ring could be seen just before a final block arrives and the stream be called finished with
// frames left.
bool AudioStream::finished() const { return done_.load(std::memory_order_acquire) && buffered() == 0; }

}  // namespace bd
