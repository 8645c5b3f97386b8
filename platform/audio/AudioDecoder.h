// Decoding a whole audio file into float samples with libsndfile: WAV, Ogg Vorbis, FLAC, MP3 and
// the other formats it reads. Files with more than two channels keep their first two.
#pragma once

#include <string>
#include <vector>

namespace bd {

struct DecodedAudio {
    std::vector<float> samples;  // interleaved
    int channels = 0;
    int sampleRate = 0;
};

// Decodes the file at `path`; on failure returns false and says why in `error`.
bool decodeAudioFile(const std::string& path, DecodedAudio& out, std::string& error);

}  // namespace bd
