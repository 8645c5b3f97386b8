// Decoding sound files into float samples with libsndfile: WAV, Ogg Vorbis, FLAC, MP3 and the
// other formats it reads. A decoder reads an opened AudioFile at its own position, so a song can
// be decoded whole (short sounds) or block by block as it plays (long songs). Files with more than
// two channels keep their first two.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/audio/AudioFile.h"

// libsndfile's handle and file description, kept out of the callers' view.
typedef struct sf_private_tag SNDFILE;
struct SF_INFO;

namespace bd {

struct DecodedAudio {
    std::vector<float> samples;  // interleaved
    int channels = 0;
    int sampleRate = 0;
};

class AudioDecoder {
public:
    // Opens the sound in `file`; ok() tells whether it can be decoded, error() why not.
    explicit AudioDecoder(std::shared_ptr<const AudioFile> file);
    ~AudioDecoder();
    AudioDecoder(const AudioDecoder&) = delete;
    AudioDecoder& operator=(const AudioDecoder&) = delete;

    bool ok() const { return sound_ != nullptr; }
    const std::string& error() const { return error_; }
    // Output channels (1 or 2) and samples per second per channel.
    int channels() const { return outChannels_; }
    int sampleRate() const { return sampleRate_; }
    // Sample frames in the file as its header tells (an estimate for MP3); -1 when unknown.
    std::int64_t framesHint() const;
    // Decodes up to `frames` frames into `out` (interleaved, channels() each); the number decoded,
    // 0 at the end or on a decoding error (then error() says which).
    std::size_t read(float* out, std::size_t frames);
    // Goes back to the first frame; false when the file cannot seek.
    bool rewind();

private:
    std::shared_ptr<const AudioFile> file_;
    std::int64_t offset_ = 0;
    std::unique_ptr<SF_INFO> info_;
    SNDFILE* sound_ = nullptr;
    int outChannels_ = 0;
    int sampleRate_ = 0;
    std::vector<float> block_;
    std::string error_;
    friend struct AudioDecoderIo;
};

// Decodes the whole of `file`; on failure returns false and says why in `error`.
bool decodeAudioFile(const std::shared_ptr<const AudioFile>& file, DecodedAudio& out, std::string& error);
// Opens and decodes the whole file at `path` (tools and benchmarks).
bool decodeAudioFile(const std::string& path, DecodedAudio& out, std::string& error);

}  // namespace bd
