// The garage's design sections on the menu component: wheel designs bought one by one, the body
// and window design sets bought whole, their pickers with step arrows, and the chosen designs
// shown on the garage's bus model.
#include <cstddef>
#include <string>

#include "menu/menuconl.h"
#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"
#include "platform/render/MeshRenderer.h"
#include "platform/ui/Graphic.h"
#include "progress/ProgressKeys.h"

namespace {

using progress::kWheelDesigns;
constexpr std::int32_t kBodyDesigns = 4;    // 0 to 3
constexpr std::int32_t kWindowDesigns = 7;  // 0 to 6
// Entries of a design picker's controls (buttonMat, buttonWnd): entry 0 is the picker's opener,
// shown by the purchase; the three after it show while the picker is open: select, step down,
// step up.
constexpr std::size_t kSelect = 1;
constexpr std::size_t kStepDown = 2;
constexpr std::size_t kStepUp = 3;
constexpr std::size_t kPickerEnd = 4;

void setShown(bd::SceneObject* o, bool shown) {
    if (o) o->setActive(shown);
}

void setMaterial(bd::MeshRenderer* r, const bd::MaterialPtr& m) {
    if (r) r->sharedMaterial = m;
}

// Entry `i` of a design list, or null (with a log line) when the scene supplied fewer designs.
const bd::MaterialPtr* design(const std::vector<bd::MaterialPtr>& list, std::int32_t i, bd::Log& log,
                              const char* what) {
    if (i >= 0 && std::size_t(i) < list.size()) return &list[std::size_t(i)];
    log.warn(std::string("menuconl: ") + what + " has no design " + std::to_string(i));
    return nullptr;
}

}  // namespace

void menuconl::changeWheel(std::int32_t mat) {
    if (mat < 0 || mat >= kWheelDesigns) {
        log().warn("menuconl: changeWheel has no wheel design " + std::to_string(mat));
        return;
    }
    showWheel(mat);
    matlVal = mat;
    if (mat == 0) {
        // The standard design is always owned: nothing to buy.
        setShown(buyChang, false);
        progress::set(prefs(), progress::keys::whelmat, 0);
    } else if (progress::getWheelBought(prefs(), mat) == 1) {
        setShown(buyChang, false);
        progress::set(prefs(), progress::keys::whelmat, mat);
    } else {
        setShown(buyChang, true);
    }
}

void menuconl::showWheel(std::int32_t d) {
    if (const bd::MaterialPtr* m = design(wheelMate, d, log(), "wheelMate"))
        for (bd::MeshRenderer* r : {wheelRou1, wheelRou2, wheelRou3, wheelRou4}) setMaterial(r, *m);
}

void menuconl::putBackWheel() {
    // What the driving bus wears: the stored design, or the standard one when the stored value
    // names none. Nothing is written.
    const std::int32_t stored = progress::get(prefs(), progress::keys::whelmat);
    matlVal = stored > 0 && stored < kWheelDesigns ? stored : 0;
    showWheel(matlVal);
    setShown(buyChang, matlVal != 0 && progress::getWheelBought(prefs(), matlVal) != 1);
}

void menuconl::putBackDesigns() {
    activeLver();
    for (std::size_t i = kSelect; i < kPickerEnd; ++i) {
        setShown(buttonMat[i], false);
        setShown(buttonWnd[i], false);
    }
}

void menuconl::buyWhel() {
    using namespace progress;
    if (moneyVal > kWheelPrice && matlVal >= 1 && matlVal < kWheelDesigns) {
        set(prefs(), keys::whelmat, matlVal);
        setWheelBought(prefs(), matlVal, 1);
        if (detlText) detlText->text = "Item purchased successfully";
        set(prefs(), keys::moneycoun, get(prefs(), keys::moneycoun) - kWheelPrice);
        setMoney();
        moneyVal -= kWheelPrice;
        setShown(buyChang, false);
    } else if (moneyVal <= kWheelPrice) {
        if (detlText) detlText->text = "Not enough money to buy";
    }
    startRoutine(clsLoct());
}

void menuconl::activeLver() {
    using namespace progress;
    const std::int32_t body = get(prefs(), keys::lver);
    const std::int32_t window = get(prefs(), keys::wndw);
    // A set is offered for sale only while it is not bought; design 0 of a bought set is a design
    // like the others.
    setShown(buyStckr, !bodySetBought(prefs()));
    setShown(buyCurv, !windowSetBought(prefs()));
    if (body >= 0 && body < kBodyDesigns) {
        changeMat(body);
        countLvr = body;
    }
    if (window >= 0 && window < kWindowDesigns) {
        putWindow(window);
        countWnd = window;
    }
}

void menuconl::changeMat(std::int32_t coun) {
    if (const bd::MaterialPtr* m = design(stckMat, coun, log(), "stckMat"))
        for (bd::MeshRenderer* r : busRend) setMaterial(r, *m);
}

void menuconl::putWindow(std::int32_t d) {
    if (const bd::MaterialPtr* m = design(wndwMat, d, log(), "wndwMat")) setMaterial(wndwRen, *m);
}

void menuconl::buyLver() {
    using namespace progress;
    if (bodySetBought(prefs())) {
        setShown(buyStckr, false);  // a set is sold once
        return;
    }
    if (moneyVal > kBodySetPrice) {
        moneyVal -= kBodySetPrice;
        setShown(buyStckr, false);
        if (detlText) detlText->text = "You purchase";
        const float balance = get(prefs(), keys::moneycoun);
        set(prefs(), keys::lver, 1);
        set(prefs(), keys::lverBought, 1);
        set(prefs(), keys::moneycoun, balance - kBodySetPrice);
        setMoney();
        for (bd::SceneObject* c : buttonMat) setShown(c, true);
        openLevr();
    } else if (detlText) {
        detlText->text = "Not enough money to buy";
    }
    startRoutine(clsLoct());
}

void menuconl::buyGlas() {
    using namespace progress;
    if (windowSetBought(prefs())) {
        setShown(buyCurv, false);  // a set is sold once
        return;
    }
    if (moneyVal > kWindowSetPrice) {
        moneyVal -= kWindowSetPrice;
        setShown(buyCurv, false);
        if (detlText) detlText->text = "You purchase";
        const float balance = get(prefs(), keys::moneycoun);
        set(prefs(), keys::wndw, 1);
        set(prefs(), keys::wndwBought, 1);
        set(prefs(), keys::moneycoun, balance - kWindowSetPrice);
        setMoney();
        for (bd::SceneObject* c : buttonWnd) setShown(c, true);
        openWndw();
    } else if (detlText) {
        detlText->text = "Not enough money to buy";
    }
    startRoutine(clsLoct());
}

void menuconl::openLevr() {
    for (std::size_t i = kSelect; i < kPickerEnd; ++i) {
        setShown(buttonMat[i], true);
        setShown(buttonWnd[i], false);
    }
}

void menuconl::openWndw() {
    for (std::size_t i = kSelect; i < kPickerEnd; ++i) {
        setShown(buttonWnd[i], true);
        setShown(buttonMat[i], false);
    }
}

void menuconl::showBodyStep(std::int32_t value) {
    if (value <= 0) {
        setShown(buttonMat[kStepDown], false);
        setShown(buttonMat[kStepUp], true);
        countLvr = 0;
    } else if (value >= kBodyDesigns - 1) {
        setShown(buttonMat[kStepUp], false);
        setShown(buttonMat[kStepDown], true);
        countLvr = kBodyDesigns - 1;
    } else {
        setShown(buttonMat[kStepUp], true);
        setShown(buttonMat[kStepDown], true);
    }
    changeMat(countLvr);
}

// The window picker keeps its step-up arrow on the last design and hides it only when a press
// goes past it; the body picker hides it on arriving at its last design.
void menuconl::showWindowStep(std::int32_t value) {
    if (value <= 0) {
        setShown(buttonWnd[kStepDown], false);
        setShown(buttonWnd[kStepUp], true);
        countWnd = 0;
    } else if (value >= kWindowDesigns) {
        setShown(buttonWnd[kStepUp], false);
        setShown(buttonWnd[kStepDown], true);
        countWnd = kWindowDesigns - 1;
    } else {
        setShown(buttonWnd[kStepUp], true);
        setShown(buttonWnd[kStepDown], true);
    }
    putWindow(countWnd);
}

void menuconl::leftLvr() { showBodyStep(--countLvr); }
void menuconl::rightLvr() { showBodyStep(++countLvr); }
void menuconl::leftWnd() { showWindowStep(--countWnd); }
void menuconl::rightWnd() { showWindowStep(++countWnd); }

// Choosing a design never un-buys the set: ownership is recorded under its own key before the
// design key may become 0. An unbought set has nothing to choose from.
void menuconl::selectLvr() {
    using namespace progress;
    if (!bodySetBought(prefs())) return;
    set(prefs(), keys::lverBought, 1);
    set(prefs(), keys::lver, countLvr);
}

void menuconl::selectWnd() {
    using namespace progress;
    if (!windowSetBought(prefs())) return;
    set(prefs(), keys::wndwBought, 1);
    set(prefs(), keys::wndw, countWnd);
}
