// Sound synthesis. Horns are additive (harmonics of a slightly wavering pitch, summed with the
// Chebyshev recurrence so a sample costs one sine and one cosine), then gently saturated for their
// bite; the hiss is shaped noise; the engine is an impulse train of firings exciting resonators.
#include "scenes/driving/SoundLibrary.h"

#include <array>

#include <algorithm>
#include <cmath>
#include <random>

namespace scenes {

namespace {

constexpr double kTwoPi = 6.283185307179586;
constexpr double kRate = kSoundRate;

std::size_t samplesFor(double seconds) { return std::size_t(seconds * kRate); }

// Scales to a peak of `peak`.
void normalize(std::vector<float>& s, float peak = 0.8f) {
    float m = 0.0f;
    for (float x : s) m = std::max(m, std::abs(x));
    if (m > 0.0f)
        for (float& x : s) x *= peak / m;
}

// Attack / release envelope, seconds.
float envelope(double t, double length, double attack, double release) {
    if (t < attack) return float(t / attack);
    if (t > length - release) return float(std::max(0.0, (length - t) / release));
    return 1.0f;
}

// One horn voice of pitch `hz` lasting `length` seconds, added into `out` from sample `at`.
// `brightness` is how slowly the harmonics fall off (1 = 1/n); `scoop` is how far below pitch the
// note starts (an air valve opening).
void addHornVoice(std::vector<float>& out, std::size_t at, double hz, double length, float gain, double brightness,
                  double scoop) {
    const std::size_t n = samplesFor(length);
    if (out.size() < at + n) out.resize(at + n, 0.0f);
    const int harmonics = std::max(1, int(9000.0 / hz));
    std::vector<double> amp(std::size_t(harmonics) + 1);
    for (int k = 1; k <= harmonics; ++k) {
        // A resonance of the horn's bell around 2.5 kHz gives the nasal horn colour.
        double formant = 1.0 + 1.5 * std::exp(-std::pow((k * hz - 2500.0) / 900.0, 2.0));
        amp[std::size_t(k)] = formant / std::pow(double(k), 1.0 / brightness);
    }
    double phase = 0.0;
    for (std::size_t i = 0; i < n; ++i) {
        const double t = double(i) / kRate;
        const double bend = 1.0 - scoop * std::exp(-t / 0.04);
        const double vibrato = 1.0 + 0.003 * std::sin(kTwoPi * 5.5 * t);
        phase += kTwoPi * hz * bend * vibrato / kRate;
        const double s1 = std::sin(phase), c = 2.0 * std::cos(phase);
        double prev = 0.0, cur = s1, sum = 0.0;
        for (int k = 1; k <= harmonics; ++k) {
            sum += amp[std::size_t(k)] * cur;
            const double next = c * cur - prev;
            prev = cur;
            cur = next;
        }
        out[at + i] += gain * envelope(t, length, 0.012, 0.05) * float(sum);
    }
}

void saturate(std::vector<float>& s, float drive) {
    float m = 0.0f;
    for (float x : s) m = std::max(m, std::abs(x));
    if (m <= 0.0f) return;
    for (float& x : s) x = std::tanh(drive * x / m);
}

struct Note {
    double hz;
    double seconds;
};

bd::AudioClipPtr tune(const char* name, const std::vector<Note>& notes) {
    std::vector<float> s;
    std::size_t at = 0;
    for (const Note& note : notes) {
        // Notes overlap a little, as a horn's valves change over.
        addHornVoice(s, at, note.hz, note.seconds + 0.02, 1.0f, 1.3, 0.015);
        at += samplesFor(note.seconds);
    }
    saturate(s, 1.6f);
    normalize(s);
    return bd::AudioClip::fromSamples(name, std::move(s), 1, kSoundRate);
}

// Equal-tempered note from its distance in semitones above A4 (440 Hz).
double semitone(int fromA4) { return 440.0 * std::pow(2.0, fromA4 / 12.0); }

}  // namespace

// Horns that sound together are separate instruments: each is saturated on its own, then summed
// (saturating the sum would click at every common period of the pitches).
std::vector<float> chord(const std::vector<double>& pitches, double length, double brightness, double scoop,
                         float drive) {
    std::vector<float> sum(samplesFor(length), 0.0f);
    for (double hz : pitches) {
        std::vector<float> voice;
        addHornVoice(voice, 0, hz, length, 1.0f, brightness, scoop);
        saturate(voice, drive);
        for (std::size_t i = 0; i < sum.size() && i < voice.size(); ++i) sum[i] += voice[i];
    }
    return sum;
}

bd::AudioClipPtr makeTwoToneHorn() {
    std::vector<float> s = chord({420.0, 500.0}, 0.7, 1.0, 0.0, 2.2f);  // disc horns buzz hard
    normalize(s);
    return bd::AudioClip::fromSamples("horn", std::move(s), 1, kSoundRate);
}

bd::AudioClipPtr makeAirHorn() {
    std::vector<float> s = chord({semitone(-12), semitone(-8), semitone(-5)}, 1.2, 1.2, 0.05, 1.4f);  // A3 C#4 E4
    normalize(s);
    return bd::AudioClip::fromSamples("hornsoun", std::move(s), 1, kSoundRate);
}

bd::AudioClipPtr makeMusicalHorn(int which) {
    const int C5 = 3, D5 = 5, E5 = 7, G5 = 10, A5 = 12, C6 = 15, B4 = 2, G4 = -2;
    switch (which) {
        case 0:  // a rising fanfare
            return tune("hornsouna",
                        {{semitone(C5), 0.13}, {semitone(E5), 0.13}, {semitone(G5), 0.13}, {semitone(C6), 0.45}});
        case 1:  // a short melody
            return tune("hornsounb", {{semitone(G4), 0.16},
                                      {semitone(B4), 0.16},
                                      {semitone(D5), 0.16},
                                      {semitone(B4), 0.16},
                                      {semitone(D5), 0.16},
                                      {semitone(G5), 0.4}});
        default:  // a hi-lo call, three times
            return tune("hornsounc", {{semitone(A5), 0.14},
                                      {semitone(E5), 0.14},
                                      {semitone(A5), 0.14},
                                      {semitone(E5), 0.14},
                                      {semitone(A5), 0.14},
                                      {semitone(E5), 0.3}});
    }
}

bd::AudioClipPtr makeAirBrakeHiss() {
    const double length = 1.3;
    std::vector<float> s(samplesFor(length));
    std::minstd_rand noise(20240u);
    std::uniform_real_distribution<float> white(-1.0f, 1.0f);
    // High-pass (about 1.5 kHz) and a gentle low-pass (about 9 kHz): the bright "pssht".
    const float hp = float(std::exp(-kTwoPi * 1500.0 / kRate));
    const float lp = float(1.0 - std::exp(-kTwoPi * 9000.0 / kRate));
    float prevIn = 0.0f, hpOut = 0.0f, lpOut = 0.0f, thump = 0.0f;
    for (std::size_t i = 0; i < s.size(); ++i) {
        const double t = double(i) / kRate;
        const float x = white(noise);
        hpOut = hp * (hpOut + x - prevIn);
        prevIn = x;
        lpOut += lp * (hpOut - lpOut);
        // A sharp burst as the valve opens, then the long decay of the emptying line.
        const double env = std::min(1.0, t / 0.006) * (0.35 * std::exp(-t / 0.05) + 0.65 * std::exp(-t / 0.45));
        // A dull thump of the valve under the hiss in the first moments.
        thump += 0.02f * (x - thump);
        const double thumpEnv = std::exp(-t / 0.03);
        s[i] = float(env * lpOut + 3.0 * thumpEnv * thump);
    }
    normalize(s, 0.7f);
    return bd::AudioClip::fromSamples("slowsoun", std::move(s), 1, kSoundRate);
}

bd::AudioClipPtr makeEngineRev() {
    const double length = 3.0;
    std::vector<float> s(samplesFor(length));
    std::minstd_rand noise(777u);
    std::uniform_real_distribution<float> jitter(0.85f, 1.15f);
    std::uniform_real_distribution<float> white(-1.0f, 1.0f);
    // Two body resonances the firing pulses ring: the block (~150 Hz) and the exhaust (~550 Hz).
    struct Resonator {
        double a1, a2, y1 = 0, y2 = 0;
        Resonator(double hz, double decaySeconds) {
            const double r = std::exp(-1.0 / (decaySeconds * kRate));
            a1 = 2.0 * r * std::cos(kTwoPi * hz / kRate);
            a2 = -r * r;
        }
        double step(double x) {
            const double y = x + a1 * y1 + a2 * y2;
            y2 = y1;
            y1 = y;
            return y;
        }
    };
    Resonator block(150.0, 0.012), exhaust(550.0, 0.006), clatter(1800.0, 0.003);
    double phase = 0.0, fundamental = 0.0, rumble = 0.0;
    for (std::size_t i = 0; i < s.size(); ++i) {
        const double t = double(i) / kRate;
        // Firing rate: idle 30 Hz, revving up to 115 Hz and levelling off.
        const double rate = 30.0 + 85.0 * (1.0 - std::exp(-std::max(0.0, t - 0.15) / 0.8));
        double impulse = 0.0;
        phase += rate / kRate;
        if (phase >= 1.0) {
            phase -= 1.0;
            impulse = jitter(noise);
        }
        // The diesel knock: a short rattle of noise right after each firing.
        const double knock = phase < 0.15 ? white(noise) * (1.0 - phase / 0.15) : 0.0;
        fundamental += kTwoPi * rate / kRate;
        rumble += 0.05 * (white(noise) - rumble);
        const double load = 0.6 + 0.4 * std::min(1.0, t / 1.0);  // louder under throttle
        const double v = 0.9 * block.step(impulse) + 0.6 * exhaust.step(impulse) + 0.05 * clatter.step(knock) +
                         0.25 * std::sin(fundamental) + 0.4 * rumble;
        s[i] = float(load * envelope(t, length, 0.05, 0.1) * v);
    }
    saturate(s, 1.3f);
    normalize(s, 0.75f);
    return bd::AudioClip::fromSamples("fastsoun", std::move(s), 1, kSoundRate);
}

const std::vector<BankSound>& busSounds() {
    // Made once, on whichever thread first asks; the clips are never changed afterwards.
    static const std::vector<BankSound> sounds = [] {
        return std::vector<BankSound>{
            {"horn", makeTwoToneHorn(), 1.0f, 1.0f},       {"hornsouna", makeMusicalHorn(0), 0.9f, 1.0f},
            {"hornsounb", makeMusicalHorn(1), 0.9f, 1.0f}, {"hornsounc", makeMusicalHorn(2), 0.9f, 1.0f},
            {"hornsoun", makeAirHorn(), 1.0f, 1.0f},       {"slowsoun", makeAirBrakeHiss(), 0.8f, 1.0f},
            {"fastsoun", makeEngineRev(), 0.7f, 1.0f},
        };
    }();
    return sounds;
}

namespace {

// A two-pole resonator: rings at `hz`, its ringing dying away in `decaySeconds`.
struct Ring {
    double a1, a2, y1 = 0, y2 = 0;
    Ring(double hz, double decaySeconds) {
        const double r = std::exp(-1.0 / (decaySeconds * kRate));
        a1 = 2.0 * r * std::cos(kTwoPi * hz / kRate);
        a2 = -r * r;
    }
    double step(double x) {
        const double y = x + a1 * y1 + a2 * y2;
        y2 = y1;
        y1 = y;
        return y;
    }
};

// Joins the end of `s` (the last `fade` samples past one second) over its start, so it loops.
void closeLoop(std::vector<float>& s, std::size_t fade) {
    const std::size_t n = s.size() - fade;
    for (std::size_t k = 0; k < fade; ++k) {
        const float w = float(k) / float(fade);
        s[k] = s[k] * w + s[n + k] * (1.0f - w);
    }
    s.resize(n);
}

}  // namespace

bd::AudioClipPtr makeTrafficEngine(TrafficKind::Id kind) {
    using Id = TrafficKind::Id;
    const std::size_t fade = samplesFor(0.02);
    std::vector<float> s(samplesFor(1.0) + fade);
    std::minstd_rand noise(4242u + unsigned(kind));
    std::uniform_real_distribution<float> white(-1.0f, 1.0f);
    const bool twoStroke = kind == Id::ThreeWheeler || kind == Id::Motorcycle;
    const bool diesel = kind == Id::Lorry || kind == Id::PrivateBus;
    // Firing rate in whole hertz, so the pulses run evenly round the loop.
    const double rate = kind == Id::ThreeWheeler ? 92.0
                        : kind == Id::Motorcycle ? 118.0
                        : kind == Id::Car        ? 62.0
                        : kind == Id::Van        ? 52.0
                        : kind == Id::Lorry      ? 27.0
                                                 : 31.0;
    // Two-stroke: every firing rings the expansion chamber, and the exhaust rasps high.
    // Diesel: each firing knocks the block and booms in the exhaust. Petrol: a soft, even hum.
    Ring low(twoStroke ? 320.0 : diesel ? 105.0 : 140.0, twoStroke ? 0.004 : diesel ? 0.02 : 0.01);
    Ring mid(twoStroke ? 1400.0 : diesel ? 420.0 : 600.0, twoStroke ? 0.003 : 0.006);
    Ring high(twoStroke ? 3200.0 : diesel ? 1900.0 : 2400.0, 0.0015);
    double phase = 0.0, hum = 0.0;
    for (std::size_t i = 0; i < s.size(); ++i) {
        phase += rate / kRate;
        double impulse = 0.0;
        if (phase >= 1.0) {
            phase -= 1.0;
            impulse = 1.0;
        }
        hum += kTwoPi * rate / kRate;
        double v = 0.0;
        if (twoStroke) {
            // A square-ish buzz and a crackle of noise right after each firing: the "ring-ding".
            const double crackle = phase < 0.35 ? white(noise) * (1.0 - phase / 0.35) : 0.1 * white(noise);
            v = 0.5 * (std::sin(hum) > 0.0 ? 1.0 : -1.0) * 0.35 + 0.8 * low.step(impulse) + 0.5 * mid.step(crackle) +
                0.25 * high.step(crackle);
        } else if (diesel) {
            const double knock = phase < 0.12 ? white(noise) * (1.0 - phase / 0.12) : 0.0;
            v = 1.0 * low.step(impulse) + 0.5 * mid.step(impulse) + 0.12 * high.step(knock) + 0.35 * std::sin(hum) +
                0.15 * white(noise) * 0.3;
        } else {
            v = 0.6 * std::sin(hum) + 0.25 * std::sin(2.0 * hum) + 0.3 * low.step(impulse * 0.5) +
                0.05 * mid.step(white(noise));
        }
        s[i] = float(v);
    }
    closeLoop(s, fade);
    normalize(s, 0.6f);
    return bd::AudioClip::fromSamples(std::string("engine_") + std::string(TrafficKind::of(kind).name), std::move(s), 1,
                                      kSoundRate);
}

bd::AudioClipPtr trafficEngine(TrafficKind::Id kind) {
    static const std::array<bd::AudioClipPtr, 6> clips = [] {
        std::array<bd::AudioClipPtr, 6> out;
        for (const TrafficKind& k : TrafficKind::all()) out[std::size_t(k.id)] = makeTrafficEngine(k.id);
        return out;
    }();
    return clips[std::size_t(kind)];
}

bd::AudioClipPtr makeCarHorn() {
    const double length = 0.45;
    std::vector<float> s;
    addHornVoice(s, 0, 440.0, length, 0.6f, 1.4, 0.0);
    addHornVoice(s, 0, 554.0, length, 0.5f, 1.4, 0.0);
    normalize(s, 0.7f);
    return bd::AudioClip::fromSamples("carHorn", std::move(s), 1, kSoundRate);
}

}  // namespace scenes
