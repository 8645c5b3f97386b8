// Memory while the music player plays a 3-hour song in the driving scene: resident memory of the
// game with the scene loaded, then its highest value while the whole song is played through the
// mixer (as fast as it decodes, on the null device). Long songs stream from disk, so the figure
// stays near the game's own; a whole decode of this song would need about 3.8 GB.
//
// The song (3 h of stereo 44.1 kHz MP3, about 70 MB) is written once to the temp folder and kept.
#include <benchmark/benchmark.h>

#include <sndfile.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "equipment/musicplh.h"
#include "platform/audio/AudioDevice.h"
#include "platform/audio/AudioLoader.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Engine.h"
#include "scenes/SceneList.h"

namespace {

constexpr double kSongSeconds = 3.0 * 3600.0;
constexpr int kSongRate = 44100;

// Resident memory of this process now, in MB.
double residentMb() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmRSS:", 0) == 0) return std::stod(line.substr(6)) / 1024.0;
    return 0.0;
}

// A slowly changing stereo tone, written a second at a time so that writing it needs no memory.
bool writeLongSong(const std::string& path) {
    SF_INFO info{};
    info.samplerate = kSongRate;
    info.channels = 2;
    info.format = SF_FORMAT_MPEG | SF_FORMAT_MPEG_LAYER_III;
    SNDFILE* f = sf_open(path.c_str(), SFM_WRITE, &info);
    if (!f) return false;
    std::vector<float> second(std::size_t(kSongRate) * 2);
    bool ok = true;
    for (int s = 0; ok && s < int(kSongSeconds); ++s) {
        const double hz = 220.0 + 110.0 * std::sin(s / 60.0);
        for (int i = 0; i < kSongRate; ++i) {
            const double t = s + double(i) / kSongRate;
            second[std::size_t(2 * i)] = 0.4f * float(std::sin(2.0 * M_PI * hz * t));
            second[std::size_t(2 * i + 1)] = 0.4f * float(std::sin(2.0 * M_PI * hz * 1.5 * t));
        }
        ok = sf_writef_float(f, second.data(), kSongRate) == kSongRate;
    }
    sf_close(f);
    return ok;
}

std::string songFolder() {
    const auto dir = std::filesystem::temp_directory_path() / "busdrive-bench-3h-song";
    std::filesystem::create_directories(dir);
    return dir.string();
}

void BM_ThreeHourSongMemory(benchmark::State& state) {
    const std::string folder = songFolder();
    const std::string song = folder + "/songpln.mp3";
    const std::string done = folder + "/complete";
    if (!std::filesystem::exists(done)) {
        if (!writeLongSong(song)) {
            state.SkipWithError("cannot write the 3-hour song (no MP3 encoder in libsndfile?)");
            return;
        }
        std::ofstream(done) << "ok";
    }
    for (auto _ : state) {
        bd::Engine engine(bd::EngineConfig{.dataDir = folder + "/profile", .echoLog = false});
        scenes::registerScenes(engine.scenes());
        engine.loadSceneNow(scenes::kDrivingScene);
        auto& device = engine.service<bd::AudioDevice>();
        device.setAutoAdvance(false);
        for (int i = 0; i < 120; ++i) engine.frame(1.0 / 60.0);
        const double usual = residentMb();

        musicplh* player = engine.scene().findFirstActive<musicplh>();
        if (!player || !player->source) {
            state.SkipWithError("the driving scene has no music player");
            return;
        }
        player->OpenFile(song);
        for (int i = 0; i < 600 && !player->source->isPlaying(); ++i) {
            engine.service<bd::AudioLoader>().finishAll();
            engine.frame(1.0 / 60.0);
        }
        if (!player->source->isPlaying()) {
            state.SkipWithError("the song did not start");
            return;
        }
        double peak = residentMb();
        std::vector<float> out(1024 * 2);
        const int rate = device.sampleRate();
        long long mixed = 0;
        while (player->source->isPlaying()) {
            for (int block = 0; block < rate / 1024 * 10 && player->source->isPlaying(); ++block) {
                device.fillStreamsNow();
                device.mix(out.data(), 1024);
                mixed += 1024;
            }
            engine.frame(1.0 / 60.0);  // the game goes on between ten-second stretches
            peak = std::max(peak, residentMb());
        }
        state.counters["usual_MB"] = usual;
        state.counters["peak_playing_MB"] = peak;
        state.counters["extra_MB"] = peak - usual;
        state.counters["played_min"] = double(mixed) / rate / 60.0;
    }
}
BENCHMARK(BM_ThreeHourSongMemory)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace

BENCHMARK_MAIN();
