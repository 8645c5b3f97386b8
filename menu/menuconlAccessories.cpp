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

// Signed, to compare directly with category numbers. Loops run to this count while buyPrnh and the
// panel array are sized by kAccessoryCategories, so the two must agree.
constexpr std::int32_t kCategories = static_cast<std::int32_t>(progress::kAccessories.size());

// The back-wings object every refresh hides (the garage never shows it).
constexpr int kHiddenBackWings = 3;

bool isCategory(std::int32_t c) { return c >= 0 && c < kCategories; }

void setShown(bd::SceneObject* o, bool shown) {
    if (o) o->setActive(shown);
}

// Gives null for an index outside the list, which setShown then ignores; a scene with fewer
// objects than the item table expects is therefore tolerated.
bd::SceneObject* entry(const std::vector<bd::SceneObject*>& list, int i) {
    return i >= 0 && std::size_t(i) < list.size() ? list[std::size_t(i)] : nullptr;
}

// The garage-bus objects of every category but the front mirror, which is a single object.
const std::vector<bd::SceneObject*>& itemsOf(const menuconl& m, std::int32_t category) {
    // The order must follow the category numbers. There is no range check here, so the front
    // mirror, which has no list, has to be turned aside before the call, as itemObject does.
    const std::vector<bd::SceneObject*>* lists[] = {&m.ladderMat,   &m.backBuffe, &m.sideBuffe, &m.sideHandl,
                                                    &m.frontBuffe,  &m.frontRod,  &m.sideRod,   &m.backWings,
                                                    &m.innerHandle, &m.innerRoun};
    return *lists[category];
}

// The object that item `value` of `category` shows, or null.
bd::SceneObject* itemObject(const menuconl& m, std::int32_t category, std::int32_t value) {
    // The entry comes from the table and is not simply the value less one: ladder item 3 gives
    // entry 2, but item 4 gives entry 4. Values 0 and 5 are no items and end in null.
    const int e = progress::accessoryEntry(category, value);
    if (e < 0) return nullptr;
    // For the mirror the entry number only tells that the value is an item; it is not used as an
    // index.
    if (category == progress::kFrontMirror) return m.mirrorSideFront;
    return entry(itemsOf(m, category), e);
}

std::array<bd::SceneObject*, progress::kAccessoryCategories> panelsOf(const menuconl& m) {
    // The position in this array is the category number by which setlower picks the panel to show.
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
    // Only opens the offer; nothing is charged until conrLoc. The test is strict, so a balance of
    // exactly 2000 is refused. It uses the menu's own copy of the balance, which conrLoc later
    // replaces with the stored one.
    if (moneyVal > kAccessoryPrice) {
        setShown(confrPnl, true);
        // A press on another category before the confirm replaces this one, so a single offer is
        // open at a time.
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
    // Cleared ahead of every exit below, so a refused or failed confirm uses up the offer too and
    // buyCoun must open a new one.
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
    // Written as a negated "greater than" so that a balance that is not a number is refused as
    // well.
    if (!(moneyVal > kAccessoryPrice)) {
        setMoney();
        setShown(confrPnl, false);
        showMessage("Not enough money");
        return;
    }
    setShown(buyPrnh[std::size_t(recnVal)], false);
    // The strict test above leaves this greater than 0: a balance of 2500 becomes 500.
    const float balance = moneyVal - kAccessoryPrice;
    set(prefs(), keys::moneycoun, balance);
    moneyVal = balance;
    // setMoney reads the store, not moneyVal, so the new balance has to be stored before this
    // call.
    setMoney();
    clmdfch();
    if (detlText) detlText->text = "You successfyll purchase";
    // The category is stored as bought with no item chosen, so the bus looks the same and needs no
    // refresh. The panel opened next is where the player picks an item.
    setPanel(recnVal);
    setlower(recnVal);
    setShown(confrPnl, false);
    startRoutine(clsLoct());
}

// recnVal keeps its category, but without the pending flag conrLoc will not sell it.
void menuconl::clsoNfr() {
    confirmPending_ = false;
    setShown(confrPnl, false);
}

void menuconl::openLadr() { setlower(progress::kLadder); }
void menuconl::openBackGurd() { setlower(progress::kBackBuffer); }
void menuconl::openSideGurd() { setlower(progress::kSideBuffer); }
void menuconl::openSideBar() { setlower(progress::kSideHandle); }
void menuconl::openFrontGurd() { setlower(progress::kFrontBuffer); }
void menuconl::openFrontRod() { setlower(progress::kFrontRod); }
void menuconl::openSideRod() { setlower(progress::kSideRod); }
void menuconl::openWingh() { setlower(progress::kBackWings); }
void menuconl::openFanc() { setlower(progress::kInnerHandle); }
void menuconl::openBalh() { setlower(progress::kInnerBall); }
void menuconl::openMrroh() { setlower(progress::kFrontMirror); }

void menuconl::clmdfch() {
    for (bd::SceneObject* p : panelsOf(*this)) setShown(p, false);
}

// An unknown category leaves all the panels closed.
void menuconl::setlower(std::int32_t coun) {
    clmdfch();
    if (isCategory(coun)) setShown(panelsOf(*this)[std::size_t(coun)], true);
}

// Overwrites whatever the key holds, so it serves both to record a purchase and to take an item
// off. It does not look at the old value: calling it for an unbought category makes that category
// count as bought.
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
    // The refresh reads the items back from the store, so it must follow the write.
    setActiveh();
}

void menuconl::activeLadder(std::int32_t coun) { pickAccessory(progress::kLadder, coun); }
// Categories with a single item take no argument and store item number 1.
void menuconl::activeBackgurd() { pickAccessory(progress::kBackBuffer, 1); }
void menuconl::activeSidegurd(std::int32_t coun) { pickAccessory(progress::kSideBuffer, coun); }
void menuconl::activeSidehanlde() { pickAccessory(progress::kSideHandle, 1); }
void menuconl::activeFrontgurd() { pickAccessory(progress::kFrontBuffer, 1); }
void menuconl::activeFrontrod() { pickAccessory(progress::kFrontRod, 1); }
void menuconl::activeSiderod() { pickAccessory(progress::kSideRod, 1); }
void menuconl::activeWings(std::int32_t coun) { pickAccessory(progress::kBackWings, coun); }
void menuconl::activeHandle(std::int32_t coun) { pickAccessory(progress::kInnerHandle, coun); }
void menuconl::activeBall(std::int32_t coun) { pickAccessory(progress::kInnerBall, coun); }
void menuconl::activeFrontmirror() { pickAccessory(progress::kFrontMirror, 1); }

// Rebuilds the bus from the store. Hiding everything comes first because the fitting calls only
// show objects: when the ladder changes from item 1 to item 3, entry 0 would otherwise stay
// visible beside entry 2.
void menuconl::setActiveh() {
    removeAll();
    std::array<std::int32_t, progress::kAccessoryCategories> v{};
    for (std::int32_t c = 0; c < kCategories; ++c) v[std::size_t(c)] = stored(prefs(), c);
    // Any positive value counts as bought, including the one for nothing fitted. Buttons are only
    // hidden here; none is shown again.
    for (std::int32_t c = 0; c < kCategories; ++c)
        if (v[std::size_t(c)] > 0) setShown(buyPrnh[std::size_t(c)], false);
    // removeAll goes by item numbers, and the back-wings items use entries 0 to 2, so entry 3 has
    // to be hidden separately.
    setShown(entry(backWings, kHiddenBackWings), false);
    ladderMatActive(v[progress::kLadder]);
    backBuffeActive(v[progress::kBackBuffer]);
    sideBuffeActive(v[progress::kSideBuffer]);
    sideHandleActive(v[progress::kSideHandle]);
    frontBuffeActive(v[progress::kFrontBuffer]);
    frontRodActive(v[progress::kFrontRod]);
    sideRodActive(v[progress::kSideRod]);
    backWingsActive(v[progress::kBackWings]);
    innerHandleActive(v[progress::kInnerHandle]);
    innerRounActive(v[progress::kInnerBall]);
    mirrorSideFrontActive(v[progress::kFrontMirror]);
}

// Walks item numbers from 1 up to each category's variant count and hides the object each one maps
// to. An object that no item maps to keeps its present state.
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

// Stores nothing and hides nothing. Called alone it would leave the category's earlier item
// visible, so setActiveh runs removeAll before it. A value that is no item finds no object and
// changes nothing.
void menuconl::fitAccessory(std::int32_t category, std::int32_t value) {
    setShown(itemObject(*this, category, value), true);
}

void menuconl::ladderMatActive(std::int32_t ladderMatObj) { fitAccessory(progress::kLadder, ladderMatObj); }
void menuconl::backBuffeActive(std::int32_t backBuffeObj) { fitAccessory(progress::kBackBuffer, backBuffeObj); }
void menuconl::sideBuffeActive(std::int32_t sideBuffeObj) { fitAccessory(progress::kSideBuffer, sideBuffeObj); }
void menuconl::sideHandleActive(std::int32_t sideHandleObj) { fitAccessory(progress::kSideHandle, sideHandleObj); }
void menuconl::frontBuffeActive(std::int32_t frontBuffeObj) { fitAccessory(progress::kFrontBuffer, frontBuffeObj); }
void menuconl::frontRodActive(std::int32_t frontRodObj) { fitAccessory(progress::kFrontRod, frontRodObj); }
void menuconl::sideRodActive(std::int32_t sideRodObj) { fitAccessory(progress::kSideRod, sideRodObj); }
void menuconl::backWingsActive(std::int32_t backWingsObj) { fitAccessory(progress::kBackWings, backWingsObj); }
void menuconl::innerHandleActive(std::int32_t innerHandleObj) { fitAccessory(progress::kInnerHandle, innerHandleObj); }
void menuconl::innerRounActive(std::int32_t innerRounObj) { fitAccessory(progress::kInnerBall, innerRounObj); }
void menuconl::mirrorSideFrontActive(std::int32_t mirrorSideFrontObj) {
    fitAccessory(progress::kFrontMirror, mirrorSideFrontObj);
}
