// The garage's accessory shop on the menu component: buying a category after confirmation, the
// category panels, picking and removing items, and fitting them on the garage's bus model.
#include <cstddef>
#include <string>

#include "menu/menuconl.h"
#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"
#include "platform/ui/Graphic.h"
#include "progress/ProgressKeys.h"

namespace {

constexpr std::int32_t kCategories = static_cast<std::int32_t>(progress::kAccessories.size());
constexpr std::int32_t kMirror = 10;

bool isCategory(std::int32_t c) { return c >= 0 && c < kCategories; }

void setShown(bd::SceneObject* o, bool shown) {
    if (o) o->setActive(shown);
}

bd::SceneObject* entry(const std::vector<bd::SceneObject*>& list, int i) {
    return i >= 0 && std::size_t(i) < list.size() ? list[std::size_t(i)] : nullptr;
}

// The garage-bus objects of categories 0 to 9 (the mirror, 10, is a single object).
const std::vector<bd::SceneObject*>& itemsOf(const menuconl& m, std::int32_t category) {
    const std::vector<bd::SceneObject*>* lists[] = {&m.ladderMat,   &m.backBuffe, &m.sideBuffe, &m.sideHandl,
                                                    &m.frontBuffe,  &m.frontRod,  &m.sideRod,   &m.backWings,
                                                    &m.innerHandle, &m.innerRoun};
    return *lists[category];
}

// The object that item `value` of `category` shows, or null.
bd::SceneObject* itemObject(const menuconl& m, std::int32_t category, std::int32_t value) {
    const int e = progress::accessoryEntry(category, value);
    if (e < 0) return nullptr;
    if (category == kMirror) return m.mirrorSideFront;
    return entry(itemsOf(m, category), e);
}

std::array<bd::SceneObject*, 11> panelsOf(const menuconl& m) {
    return {m.ladderPanl,   m.backGurdPanl, m.sideGurdPanl, m.sideBarPanel, m.frontGurd,  m.frontRodPanel,
            m.sideRodPanel, m.wingPanel,    m.fancePanel,   m.ballPanel,    m.mirrorPanel};
}

std::int32_t stored(const bd::PrefStore& s, std::int32_t category) {
    return progress::get(s, progress::kAccessories[std::size_t(category)].key);
}

}  // namespace

void menuconl::buyCoun(std::int32_t numb) {
    if (!isCategory(numb)) {
        log().warn("menuconl: buyCoun has no accessory category " + std::to_string(numb));
        return;
    }
    if (moneyVal > kAccessoryPrice) {
        setShown(confrPnl, true);
        recnVal = numb;
        confirmPending_ = true;
    } else {
        showMessage("Not enough money");
    }
}

void menuconl::conrLoc() {
    using namespace progress;
    // One offer is one sale: a second confirm (a double tap) sells nothing more.
    const bool pending = confirmPending_;
    confirmPending_ = false;
    if (!pending) {
        setShown(confrPnl, false);
        return;
    }
    if (!isCategory(recnVal)) {
        // Nothing to sell: close the confirmation without charging.
        log().warn("menuconl: conrLoc has no accessory category " + std::to_string(recnVal));
        setShown(confrPnl, false);
        return;
    }
    // The balance is checked again at the confirm, against what is stored now: a purchase never
    // takes it below 0.
    moneyVal = get(prefs(), keys::moneycoun);
    if (!(moneyVal > kAccessoryPrice)) {
        setMoney();
        setShown(confrPnl, false);
        showMessage("Not enough money");
        return;
    }
    setShown(buyPrnh[std::size_t(recnVal)], false);
    const float balance = moneyVal - kAccessoryPrice;
    set(prefs(), keys::moneycoun, balance);
    moneyVal = balance;
    setMoney();
    clmdfch();
    if (detlText) detlText->text = "You successfyll purchase";
    setPanel(recnVal);
    setlower(recnVal);
    setShown(confrPnl, false);
    startRoutine(clsLoct());
}

void menuconl::clsoNfr() {
    confirmPending_ = false;
    setShown(confrPnl, false);
}

void menuconl::openLadr() { setlower(0); }
void menuconl::openBackGurd() { setlower(1); }
void menuconl::openSideGurd() { setlower(2); }
void menuconl::openSideBar() { setlower(3); }
void menuconl::openFrontGurd() { setlower(4); }
void menuconl::openFrontRod() { setlower(5); }
void menuconl::openSideRod() { setlower(6); }
void menuconl::openWingh() { setlower(7); }
void menuconl::openFanc() { setlower(8); }
void menuconl::openBalh() { setlower(9); }
void menuconl::openMrroh() { setlower(10); }

void menuconl::clmdfch() {
    for (bd::SceneObject* p : panelsOf(*this)) setShown(p, false);
}

void menuconl::setlower(std::int32_t coun) {
    clmdfch();
    if (isCategory(coun)) setShown(panelsOf(*this)[std::size_t(coun)], true);
}

void menuconl::setPanel(std::int32_t coun) {
    if (isCategory(coun))
        progress::set(prefs(), progress::kAccessories[std::size_t(coun)].key, progress::kAccessoryBoughtNothingFitted);
}

void menuconl::pickAccessory(std::int32_t category, std::int32_t value) {
    // Only the category's item numbers are stored: anything else (0 above all) would lose the
    // purchase or leave a value no fitting shows.
    if (progress::accessoryEntry(category, value) < 0) {
        log().warn("menuconl: accessory category " + std::to_string(category) + " has no item " +
                   std::to_string(value));
        return;
    }
    progress::set(prefs(), progress::kAccessories[std::size_t(category)].key, value);
    setActiveh();
}

void menuconl::activeLadder(std::int32_t coun) { pickAccessory(0, coun); }
void menuconl::activeBackgurd() { pickAccessory(1, 1); }
void menuconl::activeSidegurd(std::int32_t coun) { pickAccessory(2, coun); }
void menuconl::activeSidehanlde() { pickAccessory(3, 1); }
void menuconl::activeFrontgurd() { pickAccessory(4, 1); }
void menuconl::activeFrontrod() { pickAccessory(5, 1); }
void menuconl::activeSiderod() { pickAccessory(6, 1); }
void menuconl::activeWings(std::int32_t coun) { pickAccessory(7, coun); }
void menuconl::activeHandle(std::int32_t coun) { pickAccessory(8, coun); }
void menuconl::activeBall(std::int32_t coun) { pickAccessory(9, coun); }
void menuconl::activeFrontmirror() { pickAccessory(10, 1); }

void menuconl::setActiveh() {
    removeAll();
    std::array<std::int32_t, 11> v{};
    for (std::int32_t c = 0; c < kCategories; ++c) v[std::size_t(c)] = stored(prefs(), c);
    for (std::int32_t c = 0; c < kCategories; ++c)
        if (v[std::size_t(c)] > 0) setShown(buyPrnh[std::size_t(c)], false);
    setShown(entry(backWings, 3), false);
    ladderMatActive(v[0]);
    backBuffeActive(v[1]);
    sideBuffeActive(v[2]);
    sideHandleActive(v[3]);
    frontBuffeActive(v[4]);
    frontRodActive(v[5]);
    sideRodActive(v[6]);
    backWingsActive(v[7]);
    innerHandleActive(v[8]);
    innerRounActive(v[9]);
    mirrorSideFrontActive(v[10]);
}

void menuconl::removeAll() {
    for (std::int32_t c = 0; c < kCategories; ++c)
        for (std::int32_t item = 1; item <= progress::kAccessories[std::size_t(c)].variants; ++item)
            setShown(itemObject(*this, c, item), false);
}

void menuconl::removePanl() {
    for (std::int32_t c = 0; c < kCategories; ++c)
        if (stored(prefs(), c) > 0) setPanel(c);
    setActiveh();
}

void menuconl::fitAccessory(std::int32_t category, std::int32_t value) {
    setShown(itemObject(*this, category, value), true);
}

void menuconl::ladderMatActive(std::int32_t ladderMatObj) { fitAccessory(0, ladderMatObj); }
void menuconl::backBuffeActive(std::int32_t backBuffeObj) { fitAccessory(1, backBuffeObj); }
void menuconl::sideBuffeActive(std::int32_t sideBuffeObj) { fitAccessory(2, sideBuffeObj); }
void menuconl::sideHandleActive(std::int32_t sideHandleObj) { fitAccessory(3, sideHandleObj); }
void menuconl::frontBuffeActive(std::int32_t frontBuffeObj) { fitAccessory(4, frontBuffeObj); }
void menuconl::frontRodActive(std::int32_t frontRodObj) { fitAccessory(5, frontRodObj); }
void menuconl::sideRodActive(std::int32_t sideRodObj) { fitAccessory(6, sideRodObj); }
void menuconl::backWingsActive(std::int32_t backWingsObj) { fitAccessory(7, backWingsObj); }
void menuconl::innerHandleActive(std::int32_t innerHandleObj) { fitAccessory(8, innerHandleObj); }
void menuconl::innerRounActive(std::int32_t innerRounObj) { fitAccessory(9, innerRounObj); }
void menuconl::mirrorSideFrontActive(std::int32_t mirrorSideFrontObj) { fitAccessory(10, mirrorSideFrontObj); }
