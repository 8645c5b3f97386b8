// Settings panel. The starting balance is granted once per profile (recorded under its own key),
// not at every start, so that later starts keep what the player earned and spent.
#include "equipment/expcolt.h"

#include <string>

#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"
#include "platform/render/QualitySettings.h"
#include "platform/ui/Graphic.h"
#include "progress/ProgressKeys.h"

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
}

void expcolt::changeVol(float volume) {
    if (sound) sound->setFloat("volu", volume);
}

void expcolt::changeGrc(int val) { engine().service<bd::QualitySettings>().setLevel(val); }

void expcolt::showPan() {
    if (showPanel) showPanel->setActive(true);
}

void expcolt::clsPanl() {
    if (showPanel) showPanel->setActive(false);
}
