// libsndfile over our own file reads (its virtual I/O), so every decoder keeps its own position.
// The frame count libsndfile gives for MP3 is an estimate, so whole decodes read until the decoder
// returns nothing instead of trusting it.
#include "platform/audio/AudioDecoder.h"

#include <sndfile.h>

#include <algorithm>

namespace bd {

// Lets libsndfile read an AudioFile through callbacks and turns the result into interleaved float
// frames. The callbacks get the AudioDecoder itself as user data and move its offset_, so decoders
// sharing one file do not disturb each other. The constructor opens the sound and settles the
// output layout, read() then yields blocks until it returns 0, and rewind() goes back to the first
// frame. decodeAudioFile runs that loop to the end and collects the blocks.
struct AudioDecoderIo {
    static AudioDecoder& of(void* user) { return *static_cast<AudioDecoder*>(user); }
    static sf_count_t length(void* user) { return of(user).file_->size(); }
    static sf_count_t seek(sf_count_t offset, int whence, void* user) {
        AudioDecoder& d = of(user);
        sf_count_t to = offset;
        if (whence == SEEK_CUR)
            to = d.offset_ + offset;
        else if (whence == SEEK_END)
            to = d.file_->size() + offset;
        // A target before the start is refused and offset_ stays; one past the end is accepted.
        if (to < 0) return -1;
        d.offset_ = to;
        return to;
    }
    static sf_count_t read(void* out, sf_count_t bytes, void* user) {
        AudioDecoder& d = of(user);
        const std::int64_t got = d.file_->readAt(out, bytes, d.offset_);
        // To libsndfile a failed read looks like the end of the data.
        if (got <= 0) return 0;
        d.offset_ += got;
        return got;
    }
    static sf_count_t write(const void*, sf_count_t, void*) { return 0; }
    static sf_count_t tell(void* user) { return of(user).offset_; }
};

AudioDecoder::AudioDecoder(std::shared_ptr<const AudioFile> file)
    : file_(std::move(file)), info_(std::make_unique<SF_INFO>()) {
    const std::string name = "'" + file_->path() + "'";
    if (file_->size() == 0) {
        error_ = "cannot decode " + name + ": the file is empty";
        return;
    }
    SF_VIRTUAL_IO io{&AudioDecoderIo::length, &AudioDecoderIo::seek, &AudioDecoderIo::read, &AudioDecoderIo::write,
                     &AudioDecoderIo::tell};
    // libsndfile keeps `this` as user data for its later callbacks, so the decoder must stay at
    // its address; the deleted copy operations see to that.
    sound_ = sf_open_virtual(&io, SFM_READ, info_.get(), this);
    if (!sound_) {
        // Without a handle, sf_strerror gives the reason the last open failed.
        error_ = "cannot decode " + name + ": not a sound file that can be played (" + sf_strerror(nullptr) + ")";
        return;
    }
    if (info_->channels < 1 || info_->samplerate <= 0) {
        sf_close(sound_);
        sound_ = nullptr;
        error_ = "cannot decode " + name + ": no audio channels";
        return;
    }
    outChannels_ = std::min(info_->channels, 2);
    sampleRate_ = info_->samplerate;
}

AudioDecoder::~AudioDecoder() {
    if (sound_) sf_close(sound_);
}

// Counts of 0 or less, or of 2^40 and more, are taken as unknown, so decodeAudioFile reserves
// nothing for them.
std::int64_t AudioDecoder::framesHint() const {
    return info_->frames > 0 && info_->frames < (sf_count_t(1) << 40) ? std::int64_t(info_->frames) : -1;
}

std::size_t AudioDecoder::read(float* out, std::size_t frames) {
    if (!sound_ || frames == 0) return 0;
    const int in = info_->channels;
    if (in == outChannels_) {
        const sf_count_t got = sf_readf_float(sound_, out, sf_count_t(frames));
        if (got <= 0 && sf_error(sound_)) error_ = "cannot decode '" + file_->path() + "': " + sf_strerror(sound_);
        return got > 0 ? std::size_t(got) : 0;
    }
    // Wider files go through block_: with 6 channels in and 2 out, frame 1 copies block_[6] and
    // block_[7] to out[2] and out[3], and its other four samples are dropped.
    block_.resize(frames * std::size_t(in));
    const sf_count_t got = sf_readf_float(sound_, block_.data(), sf_count_t(frames));
    if (got <= 0) {
        if (sf_error(sound_)) error_ = "cannot decode '" + file_->path() + "': " + sf_strerror(sound_);
        return 0;
    }
    for (sf_count_t f = 0; f < got; ++f)
        for (int c = 0; c < outChannels_; ++c)
            out[std::size_t(f) * std::size_t(outChannels_) + std::size_t(c)] = block_[std::size_t(f * in + c)];
    return std::size_t(got);
}

bool AudioDecoder::rewind() { return sound_ && sf_seek(sound_, 0, SEEK_SET) == 0; }

bool decodeAudioFile(const std::shared_ptr<const AudioFile>& file, DecodedAudio& out, std::string& error) {
    AudioDecoder decoder(file);
    if (!decoder.ok()) {
        error = decoder.error();
        return false;
    }
    constexpr std::size_t kBlock = 4096;
    const std::size_t channels = std::size_t(decoder.channels());
    out.samples.clear();
    // The hint only saves reallocations. The loop below decides the real length, so a wrong count
    // costs memory or time, not samples.
    if (decoder.framesHint() > 0 && decoder.framesHint() < (std::int64_t(1) << 28))
        out.samples.reserve(std::size_t(decoder.framesHint()) * channels);
    std::vector<float> block(kBlock * channels);
    for (;;) {
        const std::size_t got = decoder.read(block.data(), kBlock);
        if (got == 0) break;
        out.samples.insert(out.samples.end(), block.begin(), block.begin() + std::ptrdiff_t(got * channels));
    }
    // A decoding error after some blocks does not fail the call: what was read so far is kept.
    if (out.samples.empty()) {
        error = decoder.error().empty() ? "cannot decode '" + file->path() + "': no audio data" : decoder.error();
        return false;
    }
    out.channels = decoder.channels();
    out.sampleRate = decoder.sampleRate();
    return true;
}

bool decodeAudioFile(const std::string& path, DecodedAudio& out, std::string& error) {
    auto file = AudioFile::open(path, error);
    return file && decodeAudioFile(file, out, error);
}

}  // namespace bd
