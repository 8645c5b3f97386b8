// Mixing of the playing voices (linear resampling for pitch) and the SDL output behind it; the null
// device moves its voices on without mixing them.
#include "platform/audio/AudioDevice.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "platform/audio/AudioVoice.h"
#include "platform/core/Engine.h"

namespace bd {

namespace {
// Mixes the playing voices into stereo float frames, or only moves them on when no hardware is
// open. start() puts a voice in voices_, and the SDL callback, on its own thread, runs mix(),
// which adds up the voices, drops those that ended and clamps the sum. Without hardware,
// pollBackground() calls advanceLocked() with the frame's time instead. mutex_ guards voices_ and
// the playback state in them, so the functions ending in Locked, and mixStreamed(), need it held.
// The one-argument constructor tries hardware unless the engine is headless or BUSDRIVE_TEST
// starts with 1.
bool testRun() {
    const char* t = std::getenv("BUSDRIVE_TEST");
    return t && *t == '1';
}
}  // namespace

AudioDevice::AudioDevice(Engine& engine) : AudioDevice(engine, kDefaultRate, !engine.headless() && !testRun()) {}

AudioDevice::AudioDevice(Engine& engine, int sampleRate, bool tryHardware) : rate_(sampleRate) {
    if (tryHardware) openHardware(engine);
}

std::unique_ptr<AudioDevice> AudioDevice::makeNull(Engine& engine, int sampleRate) {
    return std::unique_ptr<AudioDevice>(new AudioDevice(engine, sampleRate, false));
}

void AudioDevice::openHardware(Engine& engine) {
    // SDL does not fall back to its dummy driver on its own: when no driver or device opens, we
    // stay on the null device and say so once.
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        engine.log().line(std::string("audio: no audio device (") + SDL_GetError() + "); the game runs silent");
        return;
    }
    SDL_AudioSpec want{};
    want.freq = kDefaultRate;
    want.format = AUDIO_F32SYS;
    want.channels = 2;
    want.samples = 1024;
    want.callback = &AudioDevice::callback;
    want.userdata = this;
    SDL_AudioSpec have{};
    // Only the rate may differ from the request; SDL converts the rest, so the callback can count
    // on stereo floats.
    SDL_AudioDeviceID id = SDL_OpenAudioDevice(nullptr, 0, &want, &have, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE);
    if (id == 0) {
        engine.log().line(std::string("audio: no audio device (") + SDL_GetError() + "); the game runs silent");
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return;
    }
    // Must come before the unpause: the device opens paused, and the mixer reads rate_ from the
    // first callback on.
    rate_ = have.freq;
    sdlDevice_ = id;
    SDL_PauseAudioDevice(id, 0);
}

AudioDevice::~AudioDevice() {
    if (sdlDevice_) {
        // Closing waits for a running callback, so none touches voices_ once the members are
        // destroyed.
        SDL_CloseAudioDevice(sdlDevice_);
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
}

void AudioDevice::callback(void* self, std::uint8_t* stream, int bytes) {
    static_cast<AudioDevice*>(self)->mix(reinterpret_cast<float*>(stream), bytes / int(2 * sizeof(float)));
}

void AudioDevice::mix(float* out, int frames) {
    std::lock_guard lock(mutex_);
    mixLocked(out, frames);
}

void AudioDevice::mixLocked(float* out, int frames) {
    std::fill(out, out + std::size_t(frames) * 2, 0.0f);
    for (auto& vp : voices_) {
        AudioVoice& v = *vp;
        // Tested first, because start() drops the samples of a streamed voice and the code below
        // dereferences them.
        if (v.stream) {
            const float gain = std::clamp(v.volume.load(), 0.0f, 1.0f) * (v.group ? v.group->gain() : 1.0f);
            // Source frames per output frame: a 24000 Hz clip at pitch 1 on a 48000 Hz device
            // steps 0.5, and pitch 0 holds the voice in place.
            const double step = double(std::clamp(v.pitch.load(), 0.0f, 4.0f)) * v.sampleRate / rate_;
            mixStreamed(v, out, frames, gain, step);
            continue;
        }
        const std::vector<float>& s = *v.samples;
        const std::size_t n = v.channels ? s.size() / std::size_t(v.channels) : 0;
        if (n == 0) {
            v.playing = false;
            continue;
        }
        const float gain = std::clamp(v.volume.load(), 0.0f, 1.0f) * (v.group ? v.group->gain() : 1.0f);
        const double step = double(std::clamp(v.pitch.load(), 0.0f, 4.0f)) * v.sampleRate / rate_;
        const bool loop = v.loop;
        double pos = v.position;
        for (int i = 0; i < frames; ++i) {
            if (pos >= double(n)) {
                if (!loop) {
                    v.playing = false;
                    break;
                }
                // Keeps the fraction and copes with steps longer than the clip: position 10.5 in a
                // clip of 10 frames becomes 0.5.
                pos = std::fmod(pos, double(n));
            }
            const std::size_t a = std::size_t(pos);
            // The neighbour to blend with: at the last frame a loop blends into frame 0 and other
            // voices hold the last frame, so nothing past the buffer is read.
            const std::size_t b = a + 1 < n ? a + 1 : (loop ? 0 : a);
            const float t = float(pos - double(a));
            if (v.channels == 1) {
                float x = (s[a] + (s[b] - s[a]) * t) * gain;
                out[2 * i] += x;
                out[2 * i + 1] += x;
            } else {
                out[2 * i] += (s[2 * a] + (s[2 * b] - s[2 * a]) * t) * gain;
                out[2 * i + 1] += (s[2 * a + 1] + (s[2 * b + 1] - s[2 * a + 1]) * t) * gain;
            }
            pos += step;
        }
        v.position = pos;
    }
    voices_.erase(std::remove_if(voices_.begin(), voices_.end(), [](auto& v) { return !v->playing; }), voices_.end());
    // Clamped after the sum, since voices within range can leave it together: two at 0.7 add up to
    // 1.4 and come out as 1.
    for (int i = 0; i < frames * 2; ++i) out[i] = std::clamp(out[i], -1.0f, 1.0f);
}

// Slides a pair of frames, current and next, along the stream. `between` is the place from current
// (0) to next (1), and `passed` counts the frames left behind. The result is added to `out`, not
// written over it.
void AudioDevice::mixStreamed(AudioVoice& v, float* out, int frames, float gain, double step) {
    AudioStream& stream = *v.stream;
    stream.setLoop(v.loop);
    const std::size_t ch = std::size_t(v.channels);
    // The next frame of the stream into `frame`; false when it has not been decoded yet or the
    // song is over.
    auto pull = [&](float* frame) {
        if (v.windowPos == v.windowLen) {
            // Frames leave the stream in batches of up to the window's size, not one call per
            // frame.
            v.windowLen = stream.take(v.window.data(), v.window.size() / ch);
            v.windowPos = 0;
            if (v.windowLen == 0) return false;
        }
        for (std::size_t c = 0; c < ch; ++c) frame[c] = v.window[v.windowPos * ch + c];
        ++v.windowPos;
        return true;
    };
    if (!v.haveCurrent) {
        v.haveCurrent = pull(v.current);
        if (!v.haveCurrent) {
            if (stream.finished()) v.playing = false;  // nothing decodes; otherwise wait for the filler
            return;
        }
        v.haveNext = pull(v.next);
    }
    for (int i = 0; i < frames; ++i) {
        bool stalled = false;
        // A step above 1 moves several frames per output frame: 2.5 becomes 0.5 after two moves,
        // and passed grows by 2.
        while (v.between >= 1.0) {
            if (!v.haveNext && !(v.haveNext = pull(v.next))) {
                stalled = true;
                break;
            }
            std::copy(v.next, v.next + ch, v.current);
            v.haveNext = pull(v.next);
            v.between -= 1.0;
            v.passed += 1.0;
        }
        if (stalled) {
            // The end of the song, or the filler is behind: silence until it catches up.
            if (stream.finished()) v.playing = false;
            break;
        }
        // Without a next frame the current one is held, so the last frame of a song still plays.
        const float* b = v.haveNext ? v.next : v.current;
        const float t = float(v.between);
        if (ch == 1) {
            const float x = (v.current[0] + (b[0] - v.current[0]) * t) * gain;
            out[2 * i] += x;
            out[2 * i + 1] += x;
        } else {
            out[2 * i] += (v.current[0] + (b[0] - v.current[0]) * t) * gain;
            out[2 * i + 1] += (v.current[1] + (b[1] - v.current[1]) * t) * gain;
        }
        v.between += step;
    }
    v.position = v.passed + v.between;
}

void AudioDevice::start(const std::shared_ptr<AudioVoice>& voice, const AudioClip& clip, AudioMixerGroupPtr group) {
    if (!clip.isStreamed()) {
        start(voice, clip.samples(), clip.channels(), clip.sampleRate(), std::move(group));
        return;
    }
    auto stream = std::make_shared<AudioStream>(clip.streamFile(), clip.channels(), clip.sampleRate());
    stream->setLoop(voice->loop);
    {
        std::lock_guard lock(mutex_);
        voice->samples.reset();
        voice->stream = stream;
        voice->window.assign(1024 * std::size_t(clip.channels()), 0.0f);
        voice->windowPos = voice->windowLen = 0;
        voice->haveCurrent = voice->haveNext = false;
        voice->between = voice->passed = 0.0;
        voice->channels = clip.channels();
        voice->sampleRate = clip.sampleRate();
        voice->group = std::move(group);
        voice->position = 0.0;
        voice->playing = true;
        // A voice started again while playing is already listed; a second entry would mix it
        // twice.
        if (std::find(voices_.begin(), voices_.end(), voice) == voices_.end()) voices_.push_back(voice);
    }
    streamer_.add(stream);
}

void AudioDevice::start(const std::shared_ptr<AudioVoice>& voice, AudioSamples samples, int channels, int sampleRate,
                        AudioMixerGroupPtr group) {
    std::lock_guard lock(mutex_);
    // The mixer picks its path by stream, so one left from an earlier start would hide the new
    // samples.
    voice->stream.reset();
    voice->samples = std::move(samples);
    voice->channels = channels;
    voice->sampleRate = sampleRate;
    voice->group = std::move(group);
    voice->position = 0.0;
    voice->playing = true;
    if (std::find(voices_.begin(), voices_.end(), voice) == voices_.end()) voices_.push_back(voice);
}

void AudioDevice::stop(const std::shared_ptr<AudioVoice>& voice) {
    std::lock_guard lock(mutex_);
    // The position is left as it was, so playbackSeconds() still tells where the voice stopped.
    voice->playing = false;
    voice->stream.reset();  // the stream and its ring go
    voices_.erase(std::remove(voices_.begin(), voices_.end(), voice), voices_.end());
}

double AudioDevice::playbackSeconds(const AudioVoice& voice) const {
    std::lock_guard lock(mutex_);
    // The position counts the clip's own frames, so the clip's rate divides it and not the
    // device's: 22050 at 44100 Hz is 0.5 s.
    return voice.sampleRate > 0 ? voice.position / voice.sampleRate : 0.0;
}

std::size_t AudioDevice::playingCount() const {
    std::lock_guard lock(mutex_);
    return voices_.size();
}

void AudioDevice::pollBackground(Engine& engine) {
    if (!isNull() || !autoAdvance_) return;
    // A frame of 1/60 s at 48000 Hz moves the voices on by 800 output frames.
    const int frames = int(std::lround(double(engine.time().unscaledDeltaTime()) * rate_));
    if (frames <= 0) return;
    std::lock_guard lock(mutex_);
    if (voices_.empty()) return;
    advanceLocked(frames);
}

void AudioDevice::advanceLocked(int frames) {
    // Nobody hears a null device: a voice in memory only moves on, as mixing would move it, without
    // its samples being read. A streamed voice is mixed into scratch, which takes its frames from
    // the stream as playback does.
    bool streamed = false;
    for (auto& vp : voices_) {
        AudioVoice& v = *vp;
        if (v.stream) {
            streamed = true;
            continue;
        }
        const std::size_t n = v.samples && v.channels ? v.samples->size() / std::size_t(v.channels) : 0;
        if (n == 0) {
            v.playing = false;
            continue;
        }
        const double step = double(std::clamp(v.pitch.load(), 0.0f, 4.0f)) * v.sampleRate / rate_;
        // The end has to match the mixer's: a 100-frame clip at position 98 with step 1 stops
        // within 3 output frames, as the third would read at 100, but still plays after 2, the
        // last read being at 99.
        const double end = v.position + step * frames;
        if (v.loop) {
            v.position = end >= double(n) ? std::fmod(end, double(n)) : end;
        } else if (v.position + step * (frames - 1) >= double(n)) {
            // The mixer stops a voice at the first frame past its end.
            v.position = double(n);
            v.playing = false;
        } else {
            v.position = end;
        }
    }
    if (streamed) {
        scratch_.assign(std::size_t(frames) * 2, 0.0f);
        for (auto& vp : voices_) {
            AudioVoice& v = *vp;
            if (!v.stream) continue;
            const double step = double(std::clamp(v.pitch.load(), 0.0f, 4.0f)) * v.sampleRate / rate_;
            // Gain 1 will do, as the scratch sound is thrown away; the call matters for the frames
            // it takes and the position it sets.
            mixStreamed(v, scratch_.data(), frames, 1.0f, step);
        }
    }
    voices_.erase(std::remove_if(voices_.begin(), voices_.end(), [](auto& v) { return !v->playing; }), voices_.end());
}

}  // namespace bd
