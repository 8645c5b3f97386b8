// Settings panel. The starting balance is granted once per profile (recorded under its own key),
// not at every start, so that later starts keep what the player earned and spent. Volume and
// quality are kept under their own keys and applied at every start of a scene that holds the panel.
#include "equipment/expcolt.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"
#include "platform/render/QualitySettings.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Slider.h"
#include "progress/ProgressKeys.h"

namespace {

// A volume within the mixer's range; anything not finite is the default.
float sane(float db) {
    if (!std::isfinite(db)) return progress::kDefaultVolumeDb;
    return std::clamp(db, bd::AudioMixerGroup::kMinDb, bd::AudioMixerGroup::kMaxDb);
}

}  // namespace

void expcolt::start() {
    using namespace progress;
    if (get(prefs(), keys::startGrant) != 1) {
        // A profile starts with 27000; one that already holds more (kept from an older version of
        // the game, which topped the balance up at every start) keeps it, and nothing is doubled.
        if (get(prefs(), keys::moneycoun) < kStartingBalance) set(prefs(), keys::moneycoun, kStartingBalance);
        set(prefs(), keys::startGrant, 1);
    }
    if (exp) exp->text = std::to_string(get(prefs(), keys::exprVal));
    mutableTime().setTimeScale(1.0f);

    applyVolume(sane(getOr(prefs(), keys::settingsVolume, kDefaultVolumeDb)));
    if (volumeSlider) volumeSlider->setValueWithoutNotify(volume_);

    auto& quality = engine().service<bd::QualitySettings>();
    const std::int32_t chosen = getOr(prefs(), keys::settingsQuality, kDefaultQuality);
    // Switching costs (shadow maps are rebuilt), so only a level that differs is set; a stored
    // level the platform does not have is refused with a log line and the current one stays.
    if (chosen != quality.current()) quality.setLevel(chosen);
    showQuality(quality.current());
}

void expcolt::update() {
    // The level may change without this panel (the first start's preset): the mark follows it.
    const auto& quality = engine().service<bd::QualitySettings>();
    if (quality.version() != qualityShown_) showQuality(quality.current());
    if (!volumeUnsaved_) return;
    volumeUnchangedFor_ += time().unscaledDeltaTime();
    if (volumeUnchangedFor_ >= kVolumeSettleSeconds) storeVolume();
}

void expcolt::applyVolume(float volume) {
    volume_ = volume;
    if (sound) sound->setFloat("volu", volume);
}

void expcolt::changeVol(float volume) {
    if (!std::isfinite(volume)) {
        log().warn("expcolt: volume " + std::to_string(volume) + " ignored");
        return;
    }
    applyVolume(sane(volume));
    volumeUnsaved_ = true;
    volumeUnchangedFor_ = 0.0f;
}

void expcolt::storeVolume() {
    volumeUnsaved_ = false;
    // Each store write is a committed transaction: skip one that changes nothing.
    using namespace progress;
    if (!prefs().contains(keys::settingsVolume.name) || get(prefs(), keys::settingsVolume) != volume_)
        set(prefs(), keys::settingsVolume, volume_);
}

void expcolt::changeGrc(int val) {
    auto& quality = engine().service<bd::QualitySettings>();
    if (!quality.setLevel(val)) return;  // refused, and logged, by the quality settings
    // The game's quality settings may keep the level themselves; write only what is not stored yet.
    using namespace progress;
    if (!prefs().contains(keys::settingsQuality.name) || get(prefs(), keys::settingsQuality) != val)
        set(prefs(), keys::settingsQuality, val);
    showQuality(val);
}

void expcolt::showQuality(int level) {
    qualityShown_ = engine().service<bd::QualitySettings>().version();
    for (std::size_t i = 0; i < qualityMarks.size(); ++i)
        if (qualityMarks[i]) qualityMarks[i]->setActive(int(i) == level);
}

void expcolt::showPan() {
    if (showPanel) showPanel->setActive(true);
}

void expcolt::clsPanl() {
    if (volumeUnsaved_) storeVolume();
    if (showPanel) showPanel->setActive(false);
}
