// libsndfile decoding. The frame count libsndfile gives for MP3 is an estimate, so we read in
// blocks until the decoder returns nothing instead of trusting it.
#include "platform/audio/AudioDecoder.h"

#include <sndfile.h>

#include <algorithm>

namespace bd {

bool decodeAudioFile(const std::string& path, DecodedAudio& out, std::string& error) {
    SF_INFO info{};
    SNDFILE* file = sf_open(path.c_str(), SFM_READ, &info);
    if (!file) {
        error = std::string("cannot decode '") + path + "': " + sf_strerror(nullptr);
        return false;
    }
    if (info.channels < 1 || info.samplerate <= 0) {
        sf_close(file);
        error = "cannot decode '" + path + "': no audio channels";
        return false;
    }
    const int inChannels = info.channels;
    const int outChannels = std::min(inChannels, 2);
    constexpr sf_count_t kBlock = 4096;
    std::vector<float> block(std::size_t(kBlock) * std::size_t(inChannels));
    out.samples.clear();
    if (info.frames > 0 && info.frames < (sf_count_t(1) << 28))
        out.samples.reserve(std::size_t(info.frames) * std::size_t(outChannels));
    for (;;) {
        sf_count_t got = sf_readf_float(file, block.data(), kBlock);
        if (got <= 0) break;
        for (sf_count_t f = 0; f < got; ++f)
            for (int c = 0; c < outChannels; ++c) out.samples.push_back(block[std::size_t(f * inChannels + c)]);
    }
    const int err = sf_error(file);
    std::string why = err ? sf_strerror(file) : "";
    sf_close(file);
    if (out.samples.empty()) {
        error = "cannot decode '" + path + "': " + (why.empty() ? std::string("no audio data") : why);
        return false;
    }
    out.channels = outChannels;
    out.sampleRate = info.samplerate;
    return true;
}

}  // namespace bd
