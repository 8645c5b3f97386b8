// Menu sounds: synthesized click and depot hum, wired to the menu's buttons and mixer.
#include "scenes/menu/MenuSounds.h"

#include <cmath>
#include <vector>

#include "platform/audio/AudioSource.h"
#include "platform/core/Scene.h"
#include "platform/ui/Button.h"
#include "scenes/driving/SoundLibrary.h"

namespace scenes {

namespace {
constexpr double kTwoPi = 6.283185307179586;
}

bd::AudioClipPtr makeButtonClick() {
    const int n = kSoundRate * 30 / 1000;
    std::vector<float> s(std::size_t(n), 0.0f);
    for (int i = 0; i < n; ++i) {
        const double t = double(i) / kSoundRate;
        // A damped knock: a bright partial over a body tone, gone in a few milliseconds.
        const double v = 0.6 * std::sin(kTwoPi * 2200.0 * t) * std::exp(-t / 0.003) +
                         0.4 * std::sin(kTwoPi * 900.0 * t) * std::exp(-t / 0.006);
        s[std::size_t(i)] = float(0.7 * v);
    }
    return bd::AudioClip::fromSamples("buttonClick", std::move(s), 1, kSoundRate);
}

bd::AudioClipPtr makeDepotHum() {
    // Whole cycles of every partial in the loop's length, so the loop has no seam.
    const int n = kSoundRate * 2;
    // The mains hum (50 Hz and its overtones) repeats every fiftieth of a second: worked out for
    // one period and read from there, it costs the start a third of the sines.
    static_assert(kSoundRate % 50 == 0, "the hum loops whole periods");
    const int humPeriod = kSoundRate / 50;
    std::vector<double> hums(static_cast<std::size_t>(humPeriod));
    for (int i = 0; i < humPeriod; ++i) {
        const double t = double(i) / kSoundRate;
        hums[std::size_t(i)] = 0.5 * std::sin(kTwoPi * 50.0 * t) + 0.3 * std::sin(kTwoPi * 100.0 * t) +
                               0.12 * std::sin(kTwoPi * 150.0 * t);
    }
    std::vector<float> s(std::size_t(n), 0.0f);
    for (int i = 0; i < n; ++i) {
        const double t = double(i) / kSoundRate;
        const double hum = hums[std::size_t(i % humPeriod)];
        const double compressor = 0.15 * std::sin(kTwoPi * 29.5 * t) * (0.6 + 0.4 * std::sin(kTwoPi * 0.5 * t));
        s[std::size_t(i)] = float(0.35 * (hum + compressor));
    }
    return bd::AudioClip::fromSamples("depotHum", std::move(s), 1, kSoundRate);
}

void addMenuSounds(bd::Scene& scene, const bd::AudioMixerPtr& mixer) {
    const bd::AudioMixerGroupPtr out = mixer ? mixer->outputGroup() : nullptr;
    auto& clickObject = scene.createObject("menuClick");
    auto& click = clickObject.addComponent<bd::AudioSource>();
    click.clip = makeButtonClick();
    click.volume = 0.5f;
    click.outputAudioMixerGroup = out;
    bd::AudioSource* c = &click;
    for (bd::Button* b : scene.findAll<bd::Button>()) b->onClick.push_back([c] { c->play(); });

    auto& hum = scene.createObject("depotHum").addComponent<bd::AudioSource>();
    hum.clip = makeDepotHum();
    hum.volume = 0.25f;
    hum.loop = true;
    hum.playOnAwake = true;
    hum.outputAudioMixerGroup = out;
}

}  // namespace scenes
