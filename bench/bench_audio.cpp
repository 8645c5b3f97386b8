// Audio costs: mixing 16 playing sources into one 1024-frame buffer, decoding an MP3, and making
// the synthesized bus sounds.
#include <benchmark/benchmark.h>

#include <sndfile.h>

#include <cmath>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "platform/audio/AudioDecoder.h"
#include "platform/audio/AudioDevice.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Engine.h"
#include "scenes/driving/SoundLibrary.h"

namespace {

// Measures three audio costs separately: mixing many sources, decoding a compressed file and
// building synthesized clips. The mixing and decoding benchmarks prepare their input before the
// timed loop, so engine setup and file encoding stay out of the figures. Both work in a folder
// from here, whose random suffix keeps runs apart, and delete it after measuring. Results are
// passed to DoNotOptimize so that the compiler cannot drop the work.
std::filesystem::path scratchDir() {
    std::random_device rd;
    auto p = std::filesystem::temp_directory_path() / ("busdrive-bench-audio-" + std::to_string(rd()));
    std::filesystem::create_directories(p);
    return p;
}

void BM_Mix16Sources(benchmark::State& state) {
    auto dir = scratchDir();
    {
        // The enclosing block destroys the engine before its data folder is removed below.
        bd::Engine engine(bd::EngineConfig{.dataDir = dir.string(), .echoLog = false});
        auto& device = engine.installService(bd::AudioDevice::makeNull(engine));
        device.setAutoAdvance(false);
        auto scene = engine.makeScene("bench");
        auto mixer = bd::AudioMixer::create("bench");
        const auto& sounds = scenes::busSounds();
        std::vector<bd::AudioSource*> sources;
        for (int i = 0; i < 16; ++i) {
            auto& s = scene->createObject("src").addComponent<bd::AudioSource>();
            // The modulo reuses clips from the start when there are fewer than 16.
            s.clip = sounds[std::size_t(i) % sounds.size()].clip;  // 44.1 kHz clips on a 48 kHz output
            // Pitches run from 0.8 for the first source to 1.25 for the last.
            s.pitch = 0.8f + 0.03f * float(i);                     // every source resamples
            s.volume = 0.2f;
            // Looping keeps the load constant; otherwise sources would fall silent as their clips
            // ran out during a long measurement.
            s.loop = true;
            s.outputAudioMixerGroup = mixer->outputGroup();
            s.play();
        }
        // Two interleaved channels: 1024 frames take 2048 floats. Allocated once, outside the
        // timing.
        std::vector<float> out(1024 * 2);
        for (auto _ : state) {
            device.mix(out.data(), 1024);
            benchmark::DoNotOptimize(out.data());
        }
        // kIsRate divides by the measured time. Keeping up with a 48 kHz output takes 48000 /
        // 1024, about 47 buffers per second.
        state.counters["buffers/s"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
        // Output frames mixed per second; real time needs 48000.
        state.counters["frames"] = benchmark::Counter(1024.0 * double(state.iterations()), benchmark::Counter::kIsRate);
    }
    std::filesystem::remove_all(dir);
}
BENCHMARK(BM_Mix16Sources)->Unit(benchmark::kMicrosecond);

void BM_DecodeMp3(benchmark::State& state) {
    auto dir = scratchDir();
    const std::string path = (dir / "song.mp3").string();
    constexpr int kRate = 44100, kSeconds = 10;
    SF_INFO info{};
    info.samplerate = kRate;
    info.channels = 2;
    info.format = SF_FORMAT_MPEG | SF_FORMAT_MPEG_LAYER_III;
    SNDFILE* f = sf_open(path.c_str(), SFM_WRITE, &info);
    // MP3 writing depends on how libsndfile was built, so a failed open skips this benchmark and
    // lets the others run.
    if (!f) {
        state.SkipWithError("libsndfile cannot write MP3 here");
        return;
    }
    // Ten seconds of stereo: 44100 * 10 * 2 = 882000 floats, left and right alternating.
    std::vector<float> pcm(std::size_t(kRate) * kSeconds * 2);
    for (std::size_t i = 0; i < pcm.size() / 2; ++i) {
        const double t = double(i) / kRate;
        // The two amplitudes add up to at most 0.4, well inside full scale, so the input does not
        // clip.
        pcm[2 * i] = float(0.3 * std::sin(6.2831853 * 440.0 * t) + 0.1 * std::sin(6.2831853 * 1234.0 * t));
        pcm[2 * i + 1] = float(0.3 * std::sin(6.2831853 * 330.0 * t));
    }
    sf_writef_float(f, pcm.data(), sf_count_t(pcm.size() / 2));
    // Closing completes the file; it has to happen before the loop opens it for decoding.
    sf_close(f);
    std::size_t frames = 0;
    for (auto _ : state) {
        bd::DecodedAudio audio;
        std::string error;
        if (!bd::decodeAudioFile(path, audio, error)) {
            state.SkipWithError(error.c_str());
            // SkipWithError does not leave the loop by itself, hence the break.
            break;
        }
        // Halving turns samples into frames and relies on the decoder returning two channels.
        frames = audio.samples.size() / 2;
        benchmark::DoNotOptimize(audio.samples.data());
    }
    // Seconds of audio in one decode times the number of decodes, per second: 100 decodes of 10 s
    // in 2 s would show 500.
    state.counters["audio s per s"] =
        benchmark::Counter(double(frames) / kRate * double(state.iterations()), benchmark::Counter::kIsRate);
    std::filesystem::remove_all(dir);
}
BENCHMARK(BM_DecodeMp3)->Unit(benchmark::kMillisecond);

// The clips are made anew in each iteration, and destroying the list at its end is timed too.
void BM_SynthesizeBusSounds(benchmark::State& state) {
    for (auto _ : state) {
        auto clips = {scenes::makeTwoToneHorn(),  scenes::makeAirHorn(),      scenes::makeMusicalHorn(0),
                      scenes::makeMusicalHorn(1), scenes::makeMusicalHorn(2), scenes::makeAirBrakeHiss(),
                      scenes::makeEngineRev()};
        benchmark::DoNotOptimize(clips.begin());
    }
}
BENCHMARK(BM_SynthesizeBusSounds)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
