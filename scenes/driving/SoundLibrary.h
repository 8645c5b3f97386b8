// The bus sounds, synthesized in code since the game ships no recordings: an electric two-tone horn,
// a deep air horn, three musical horns that play short tunes (as Sri Lankan route buses do), an
// air-brake hiss and a diesel engine rev. Each is made once per run and shared.
#pragma once

#include <string>
#include <vector>

#include "driving/TrafficKind.h"
#include "platform/audio/AudioClip.h"

namespace scenes {

struct BankSound {
    std::string name;
    bd::AudioClipPtr clip;
    float volume = 1.0f;
    float pitch = 1.0f;
};

// The sound bank's entries by the names its controls use: "horn", "hornsouna", "hornsounb",
// "hornsounc", "hornsoun", "slowsoun", "fastsoun". Safe to call from a scene builder's thread.
const std::vector<BankSound>& busSounds();

// Sample rate of every synthesized sound.
inline constexpr int kSoundRate = 44100;

// Two electric disc horns sounding together (about 420 and 500 Hz), buzzy, 0.7 s.
bd::AudioClipPtr makeTwoToneHorn();
// Three air trumpets in a low major chord, with the pitch scoop of an air valve opening, 1.2 s.
bd::AudioClipPtr makeAirHorn();
// A musical horn playing tune 0, 1 or 2: a rising fanfare, a short melody, a hi-lo call.
bd::AudioClipPtr makeMusicalHorn(int tune);
// The hiss of an air brake releasing: a burst of high-passed noise decaying over about a second.
bd::AudioClipPtr makeAirBrakeHiss();
// A diesel engine revving up from idle: firing pulses through body resonances, 3 s.
bd::AudioClipPtr makeEngineRev();
// The engine of a traffic vehicle of `kind` at cruising revs, a one-second loop: the buzzing rasp of
// a two-stroke (three-wheeler, motorcycle), the smooth hum of a petrol four (car, van) or the slow
// knock of a big diesel (lorry, private bus).
bd::AudioClipPtr makeTrafficEngine(TrafficKind::Id kind);
// The engine loop of each kind, made once per run and shared. Safe from a scene builder's thread.
bd::AudioClipPtr trafficEngine(TrafficKind::Id kind);
// A small car horn: one bright double-reed beep, 0.45 s.
bd::AudioClipPtr makeCarHorn();

}  // namespace scenes
