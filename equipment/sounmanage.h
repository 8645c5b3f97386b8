// One named sound of the sound bank: its clip, name, volume and pitch, and the source made for it.
#pragma once

#include <string>

#include "platform/audio/AudioClip.h"

namespace bd {
class AudioSource;
}

struct sounmanage {
    // The sound.
    bd::AudioClipPtr clip;
    // The name by which the sound is played and stopped (exact, case-sensitive).
    std::string name;
    // Volume given to the sound's source, 0..1.
    float volume = 1.0f;
    // Pitch given to the sound's source, 1 normal.
    float pitch = 1.0f;
    // The source the bank made for this sound at wake; not set by the scene.
    bd::AudioSource* source = nullptr;
};
