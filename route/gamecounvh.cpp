// Fuel panel: start top-up, clock and burn, refuel preview, purchase, free fill, game over.
#include "route/gamecounvh.h"

#include <algorithm>
#include <string>
#include <utility>

#include "platform/core/NumberText.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Slider.h"
#include "progress/ProgressKeys.h"

namespace keys = progress::keys;

namespace {
constexpr float kTankSize = 100.0f;
constexpr float kPricePerUnit = 10.0f;
constexpr float kLowFuel = 10.0f;
constexpr float kStartTopUp = 20.0f;

void setText(bd::Text* label, std::string text) {
    if (label) label->text = std::move(text);
}
}  // namespace

void gamecounvh::showFuel(float fuel) {
    fuel = std::max(0.0f, fuel);
    setText(reFillFuelAvalbl, bd::wholeNumberText(fuel));
    setText(fuelVal, bd::wholeNumberText(fuel));
}

void gamecounvh::start() {
    auto& store = prefs();
    const float stored = progress::get(store, keys::fuelcoun);
    if (stored < kLowFuel) progress::set(store, keys::fuelcoun, stored + kStartTopUp);
    fuelValSampl = progress::get(store, keys::fuelcoun);
    showFuel(fuelValSampl);
    moneyCoun = progress::get(store, keys::moneycoun);
    setText(moneyText, bd::wholeNumberText(moneyCoun));
    progress::set(store, keys::exprCou, 0);
}

void gamecounvh::update() {
    // The clock: the seconds restart from 0 after passing 60, so a minute lasts one frame longer.
    secnVal += time().deltaTime();
    if (secnVal > 60.0f) {
        secnVal = 0.0f;
        minhVal += 1.0f;
        // An empty tank stays empty: the gauge never reads below 0, and the room to fill never
        // exceeds the tank (which would price more fuel than a full fill puts in).
        fuelValSampl = std::max(0.0f, fuelValSampl - 1.0f);
        // The refuel panel's "In tank" follows the gauge, so it never reads more than is left.
        showFuel(fuelValSampl);
    }
    if (silder) siderVal = silder->value();
    setText(timeFill, bd::wholeNumberText(minhVal) + ":" + bd::wholeNumberText(secnVal));

    // Fill preview.
    fillValSampl = kTankSize - fuelValSampl;
    const float amount = fillValSampl * siderVal;
    setText(fuelMagh, bd::wholeNumberText(amount));
    fillPrice = amount * kPricePerUnit;
    setText(fuelPrice, bd::wholeNumberText(fillPrice));

    if (rewardFuel == 1) {
        getFuels();
        rewardFuel = 0;
    }

    if (fuelValSampl < 1.0f) {
        if (gamePnl) gamePnl->setActive(true);
        setText(nameTxt, "Game Over - No fuel");
        setText(loadTxt, "");
        setText(messText, "Re Fill fuel");
        outOfFuel_ = true;
    } else if (outOfFuel_) {
        // Refilled from the game-over panel's "Re Fill fuel": the trip goes on.
        outOfFuel_ = false;
        if (gamePnl) gamePnl->setActive(false);
    }
}

void gamecounvh::buyFuel() {
    auto& store = prefs();
    // The balance may have changed since start (a trip end pays in while the scene runs): the
    // purchase works on the balance as it is stored now, so nothing paid in is written over.
    moneyCoun = progress::get(store, keys::moneycoun);
    if (!(moneyCoun > fillPrice)) return;
    const float fuel = fillValSampl * siderVal + fuelValSampl;
    progress::set(store, keys::fuelcoun, fuel);
    fuelValSampl = fuel;
    progress::set(store, keys::moneycoun, moneyCoun - fillPrice);
    moneyCoun = moneyCoun - fillPrice;
    showFuel(fuel);
    setText(moneyText, bd::wholeNumberText(progress::get(store, keys::moneycoun)));
}

void gamecounvh::clsFuel() {
    if (fuelPanel) fuelPanel->setActive(false);
}

void gamecounvh::getFuels() {
    const float fuel = fillValSampl * siderVal + fuelValSampl;
    progress::set(prefs(), keys::fuelcoun, fuel);
    fuelValSampl = fuel;
    showFuel(fuel);
}
