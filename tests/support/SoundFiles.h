// Small sound files for tests, written with libsndfile: a sine tone in a chosen format.
#pragma once

#include <sndfile.h>

#include <cmath>
#include <string>
#include <vector>

namespace testsupport {

// Writes `seconds` of a `hz` sine at amplitude 0.5 to `path` in `format` (SF_FORMAT_...); true on
// success.
inline bool writeTone(const std::string& path, int format, double seconds = 0.25, int rate = 44100, int channels = 1,
                      double hz = 440.0) {
    SF_INFO info{};
    info.samplerate = rate;
    info.channels = channels;
    info.format = format;
    SNDFILE* f = sf_open(path.c_str(), SFM_WRITE, &info);
    if (!f) return false;
    const auto frames = static_cast<sf_count_t>(seconds * rate);
    std::vector<float> data(static_cast<std::size_t>(frames * channels));
    for (sf_count_t i = 0; i < frames; ++i)
        for (int c = 0; c < channels; ++c)
            data[static_cast<std::size_t>(i * channels + c)] =
                0.5f * float(std::sin(2.0 * M_PI * hz * double(i) / rate));
    const bool ok = sf_writef_float(f, data.data(), frames) == frames;
    sf_close(f);
    return ok;
}

inline constexpr int kWav = SF_FORMAT_WAV | SF_FORMAT_PCM_16;
inline constexpr int kOgg = SF_FORMAT_OGG | SF_FORMAT_VORBIS;
inline constexpr int kFlac = SF_FORMAT_FLAC | SF_FORMAT_PCM_16;
inline constexpr int kMp3 = SF_FORMAT_MPEG | SF_FORMAT_MPEG_LAYER_III;

}  // namespace testsupport
