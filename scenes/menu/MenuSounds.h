// The menu's own sounds, through the menu's mixer so its volume control sets how loud they are: a
// short click on every button press, and the low hum of the bus depot behind the menu and garage.
#pragma once

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioMixer.h"

namespace bd {
class Scene;
}

namespace scenes {

// A short, soft click, 30 ms.
bd::AudioClipPtr makeButtonClick();
// The depot's hum: mains hum of the strip lamps and a distant compressor, a seamless 2 s loop.
bd::AudioClipPtr makeDepotHum();

// Adds the click to every button of the menu scene built so far and starts the depot hum, both
// played into `mixer`'s output group. Call last, once every button exists.
void addMenuSounds(bd::Scene& scene, const bd::AudioMixerPtr& mixer);

}  // namespace scenes
