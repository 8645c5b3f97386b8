// Garage accessories: purchase after confirmation, the value-to-object fitting of every category,
// picking items, taking all off, buy buttons after a refresh, and indices out of range.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/menu/GarageFixture.h"

namespace {

using namespace progress;
using menutest::Garage;
using Names = std::vector<std::string>;

// Drives the garage's accessory shop through the buttons of the menu and checks three results: the
// stored value of the category, the balance and the objects shown. A category is a number from 0
// to 10 that picks its key in kAccessories, its buy button and its panel. Its stored value is 0
// while unbought, the item number while one is fitted and 5 when bought with nothing fitted. Tests
// write values with store(), start or refresh the scene so the menu reads them, press buttons and
// read back with stored().
void store(Garage& g, int category, std::int32_t value) {
    set(g.prefs(), kAccessories[std::size_t(category)].key, value);
}
std::int32_t stored(Garage& g, int category) { return get(g.prefs(), kAccessories[std::size_t(category)].key); }

TEST(AccessoryShop, ConfirmedPurchaseChargesOpensThePanelAndFitsNothingYet) {
    Garage g;
    menuconl& m = g.startWith(5000.0f);
    m.openFrontGurd();
    // Pressing buy only asks the question. The category is remembered in recnVal, while the
    // balance and the store stay as they were until conrLoc().
    m.buyCoun(7);
    EXPECT_TRUE(m.confrPnl->activeSelf());
    EXPECT_EQ(m.recnVal, 7);
    EXPECT_EQ(stored(g, 7), 0);
    EXPECT_FLOAT_EQ(m.moneyVal, 5000.0f);
    EXPECT_EQ(g.message(), "");

    m.conrLoc();
    EXPECT_FALSE(m.confrPnl->activeSelf());
    EXPECT_FALSE(m.buyPrnh[7]->activeSelf());
    EXPECT_TRUE(m.buyPrnh[6]->activeSelf());
    // Category 7 costs 2000, so 5000 becomes 3000 in the working copy, in the store and in the
    // label. All three are checked because each could fall behind the others.
    EXPECT_FLOAT_EQ(m.moneyVal, 3000.0f);
    EXPECT_FLOAT_EQ(get(g.prefs(), keys::moneycoun), 3000.0f);
    EXPECT_EQ(m.moneyText->text, "3000");
    EXPECT_EQ(stored(g, 7), kAccessoryBoughtNothingFitted);
    // The confirm leads to the panel of what was bought: the front guard panel opened above closes
    // and the wing panel takes its place.
    EXPECT_TRUE(m.wingPanel->activeSelf());
    EXPECT_FALSE(m.frontGurd->activeSelf());
    EXPECT_TRUE(g.shownAccessories().empty());
    EXPECT_EQ(g.message(), "You successfyll purchase");

    // Items count from 1 and objects from 0, so item 2 shows backWings1.
    m.activeWings(2);
    EXPECT_EQ(g.shownAccessories(), (Names{"backWings1"}));
}

TEST(AccessoryShop, ConfirmSellsOncePerOfferAndNeverTakesTheBalanceBelowZero) {
    {
        // One buy press confirmed twice (a double tap): one sale, and the item fitted stays.
        Garage g;
        menuconl& m = g.startWith(2500.0f);
        m.buyCoun(0);
        m.conrLoc();
        // Fitting an item between the two confirms makes a second sale visible in the store: it
        // would put the value for nothing fitted over the 2.
        m.activeLadder(2);
        m.conrLoc();
        EXPECT_FLOAT_EQ(get(g.prefs(), keys::moneycoun), 500.0f);
        EXPECT_FLOAT_EQ(m.moneyVal, 500.0f);
        EXPECT_EQ(stored(g, 0), 2);
        EXPECT_FALSE(m.confrPnl->activeSelf());
    }
    {
        // The balance dropped while the question was open: the confirm checks again and refuses.
        Garage g;
        menuconl& m = g.startWith(2500.0f);
        m.buyCoun(3);
        set(g.prefs(), keys::moneycoun, 2000.0f);
        // The working copy still holds 2500 at this point and only the store has dropped to 2000.
        // The refusal shows that the confirm goes by the store, and the working copy and label
        // must follow it to 2000.
        m.conrLoc();
        EXPECT_FLOAT_EQ(get(g.prefs(), keys::moneycoun), 2000.0f);
        EXPECT_FLOAT_EQ(m.moneyVal, 2000.0f);
        EXPECT_EQ(m.moneyText->text, "2000");
        EXPECT_EQ(stored(g, 3), 0);
        EXPECT_TRUE(m.buyPrnh[3]->activeSelf());
        EXPECT_FALSE(m.confrPnl->activeSelf());
        EXPECT_EQ(g.message(), "Not enough money");
    }
    {
        // A confirm with no offer open (after a cancel) sells nothing.
        Garage g;
        menuconl& m = g.startWith(5000.0f);
        m.buyCoun(4);
        m.clsoNfr();
        // recnVal still holds 4 after a cancel, so a remembered category alone does not mean that
        // an offer is open.
        m.conrLoc();
        EXPECT_FLOAT_EQ(get(g.prefs(), keys::moneycoun), 5000.0f);
        EXPECT_EQ(stored(g, 4), 0);
    }
}

TEST(AccessoryShop, CancelledConfirmationChargesNothingAndKeepsTheOffer) {
    Garage g;
    menuconl& m = g.startWith(5000.0f);
    m.buyCoun(4);
    m.clsoNfr();
    EXPECT_FALSE(m.confrPnl->activeSelf());
    EXPECT_EQ(m.recnVal, 4);
    EXPECT_EQ(stored(g, 4), 0);
    EXPECT_FLOAT_EQ(get(g.prefs(), keys::moneycoun), 5000.0f);
    EXPECT_TRUE(m.buyPrnh[4]->activeSelf());
}

// Stored value of a category -> the one garage object a refresh shows.
struct Fit {
    int category;
    std::int32_t value;
    const char* shown;  // nullptr: nothing
};

TEST(AccessoryShop, RefreshShowsExactlyTheObjectOfEachStoredItem) {
    // Item n normally shows object n - 1. The ladder departs from this at item 4, which shows
    // ladderMat4 and skips entry 3. Values past a category's last item, such as 4 for the side
    // buffers, show nothing.
    const Fit fits[] = {
        {0, 1, "ladderMat0"}, {0, 2, "ladderMat1"},   {0, 3, "ladderMat2"},   {0, 4, "ladderMat4"},
        {0, 5, nullptr},      {0, 0, nullptr},        {1, 1, "backBuffe0"},   {1, 2, nullptr},
        {2, 1, "sideBuffe0"}, {2, 2, "sideBuffe1"},   {2, 3, "sideBuffe2"},   {2, 4, nullptr},
        {3, 1, "sideHandl0"}, {4, 1, "frontBuffe0"},  {5, 1, "frontRod0"},    {6, 1, "sideRod0"},
        {6, 5, nullptr},      {7, 1, "backWings0"},   {7, 2, "backWings1"},   {7, 3, "backWings2"},
        {7, 4, nullptr},      {8, 1, "innerHandle0"}, {8, 2, "innerHandle1"}, {8, 3, nullptr},
        {9, 1, "innerRoun0"}, {9, 2, "innerRoun1"},   {9, -1, nullptr},       {10, 1, "mirrorSideFront"},
        {10, 2, nullptr},
    };
    for (const Fit& f : fits) {
        // Each row gets its own garage, so neither a stored value nor an object left visible can
        // carry over into the next row.
        Garage g;
        menuconl& m = g.startScene();
        store(g, f.category, f.value);
        // The value was stored after the scene had started, so what is shown now comes from this
        // refresh and not from the start.
        m.setActiveh();
        // The whole list is compared, so an extra object fails the row just as a missing one does.
        EXPECT_EQ(g.shownAccessories(), f.shown ? Names{f.shown} : Names{}) << f.category << " = " << f.value;
        // The buy button goes by the sign alone: -1 still offers the category, while 4 for the
        // wings hides the button even though no object matches it.
        EXPECT_EQ(m.buyPrnh[std::size_t(f.category)]->activeSelf(), f.value <= 0) << f.category << " = " << f.value;
    }
}

TEST(AccessoryShop, RefreshHidesTheSpareObjectsFirst) {
    Garage g;
    menuconl& m = g.startScene();
    // No wing item leads to entry 3, since items 1 to 3 show entries 0 to 2. The refresh still has
    // to hide it along with the ladder switched on by hand.
    m.backWings[3]->setActive(true);
    m.ladderMat[2]->setActive(true);
    store(g, 0, 5);
    m.setActiveh();
    EXPECT_TRUE(g.shownAccessories().empty());
    // The never-used ladder entry 3 is the scene's own: no refresh touches it.
    m.ladderMat[3]->setActive(true);
    m.setActiveh();
    EXPECT_EQ(g.shownAccessories(), (Names{"ladderMat3"}));
}

TEST(AccessoryShop, PickingLadderFourThenOneLeavesOnlyTheFirstLadder) {
    Garage g;
    store(g, 0, 5);
    menuconl& m = g.startScene();
    m.activeLadder(4);
    EXPECT_EQ(stored(g, 0), 4);
    EXPECT_EQ(g.shownAccessories(), (Names{"ladderMat4"}));
    // Going from item 4 to item 1 has to hide ladderMat4 before ladderMat0 is alone on the bus;
    // the two sit at opposite ends of the list.
    m.activeLadder(1);
    EXPECT_EQ(stored(g, 0), 1);
    EXPECT_EQ(g.shownAccessories(), (Names{"ladderMat0"}));
}

TEST(AccessoryShop, EverySelectorStoresItsItemAndFitsAlongsideTheOthers) {
    Garage g;
    // Stored before the scene starts, so every category is already bought when the selectors are
    // pressed.
    for (int c = 0; c < 11; ++c) store(g, c, 5);
    menuconl& m = g.startScene();
    m.activeLadder(3);
    m.activeBackgurd();
    m.activeSidegurd(3);
    m.activeSidehanlde();
    m.activeFrontgurd();
    m.activeFrontrod();
    m.activeSiderod();
    m.activeWings(1);
    m.activeHandle(2);
    m.activeBall(1);
    m.activeFrontmirror();
    // Indexed by category. Selectors without an argument belong to categories with a single item
    // and store 1.
    const std::int32_t expected[] = {3, 1, 3, 1, 1, 1, 1, 1, 2, 1, 1};
    for (int c = 0; c < 11; ++c) EXPECT_EQ(stored(g, c), expected[c]) << c;
    // The names come in the order in which the fixture walks its lists, which is category order
    // with the mirror last.
    EXPECT_EQ(g.shownAccessories(),
              (Names{"ladderMat2", "backBuffe0", "sideBuffe2", "sideHandl0", "frontBuffe0", "frontRod0", "sideRod0",
                     "backWings0", "innerHandle1", "innerRoun0", "mirrorSideFront"}));
    for (bd::SceneObject* b : m.buyPrnh) EXPECT_FALSE(b->activeSelf());
}

TEST(AccessoryShop, RemovingAllKeepsUnboughtAtZeroAndBoughtAtFive) {
    Garage g;
    store(g, 0, 4);  // ladder, item 4 fitted
    store(g, 5, 1);  // front rod fitted
    store(g, 9, 5);  // inner ball bought, nothing fitted
    menuconl& m = g.startScene();
    // The ball is bought but has the value 5, so only the ladder and the front rod are on the bus
    // before the removal.
    ASSERT_EQ(g.shownAccessories(), (Names{"ladderMat4", "frontRod0"}));
    m.removePanl();
    for (int c = 0; c < 11; ++c) {
        const bool bought = c == 0 || c == 5 || c == 9;
        EXPECT_EQ(stored(g, c), bought ? 5 : 0) << c;
        EXPECT_EQ(m.buyPrnh[std::size_t(c)]->activeSelf(), !bought) << c;
    }
    EXPECT_TRUE(g.shownAccessories().empty());
    // No balance was stored in this test, so a removal that paid something back would show here.
    EXPECT_FLOAT_EQ(get(g.prefs(), keys::moneycoun), 0.0f);
}

TEST(AccessoryShop, BoughtCategoriesKeepTheirBuyButtonsHiddenThroughEveryRefresh) {
    Garage g;
    store(g, 4, 5);
    store(g, 5, 5);
    menuconl& m = g.startScene();
    // Fits both, takes all off and fits them again in the opposite order. Each press refreshes the
    // shop, and none may bring back a buy button of these two neighbouring categories.
    m.activeFrontgurd();
    m.activeFrontrod();
    m.removePanl();
    m.activeFrontrod();
    m.activeFrontgurd();
    EXPECT_FALSE(m.buyPrnh[4]->activeSelf());
    EXPECT_FALSE(m.buyPrnh[5]->activeSelf());
    EXPECT_EQ(g.shownAccessories(), (Names{"frontBuffe0", "frontRod0"}));
}

TEST(AccessoryShop, PanelOpenersShowOnlyTheirOwnPanel) {
    Garage g;
    menuconl& m = g.startScene();
    using Open = void (menuconl::*)();
    const Open openers[] = {&menuconl::openLadr,    &menuconl::openBackGurd,  &menuconl::openSideGurd,
                            &menuconl::openSideBar, &menuconl::openFrontGurd, &menuconl::openFrontRod,
                            &menuconl::openSideRod, &menuconl::openWingh,     &menuconl::openFanc,
                            &menuconl::openBalh,    &menuconl::openMrroh};
    // Same order as the openers, so one index names both the button and the panel it must show.
    const std::vector<bd::SceneObject*> panels = {m.ladderPanl, m.backGurdPanl,  m.sideGurdPanl, m.sideBarPanel,
                                                  m.frontGurd,  m.frontRodPanel, m.sideRodPanel, m.wingPanel,
                                                  m.fancePanel, m.ballPanel,     m.mirrorPanel};
    for (std::size_t i = 0; i < 11; ++i) {
        // Starts each round with the mirror panel open, so the opener under test has another panel
        // to close in every round but the last.
        m.openMrroh();
        const Open open = openers[i];
        (m.*open)();
        for (std::size_t j = 0; j < 11; ++j) EXPECT_EQ(panels[j]->activeSelf(), i == j) << i << " " << j;
        // setlower() takes the same index as the tables, so after opener i it must leave panel i
        // as the only one open.
        m.setlower(std::int32_t(i));
        for (std::size_t j = 0; j < 11; ++j) EXPECT_EQ(panels[j]->activeSelf(), i == j) << i << " " << j;
    }
    // 11 is one past the last category: nothing matches, and all the panels close.
    m.setlower(11);
    for (bd::SceneObject* p : panels) EXPECT_FALSE(p->activeSelf());
}

TEST(AccessoryShop, IndicesAndItemsOutOfRangeChangeNothing) {
    Garage g;
    store(g, 0, 2);
    menuconl& m = g.startWith(9000.0f);
    // The two values just outside the valid range of 0 to 10.
    for (std::int32_t bad : {-1, 11}) {
        m.buyCoun(bad);
        EXPECT_FALSE(m.confrPnl->activeSelf()) << bad;
        m.setPanel(bad);
    }
    // A confirmation for a category that does not exist charges nothing.
    m.recnVal = 11;
    m.conrLoc();
    EXPECT_FLOAT_EQ(get(g.prefs(), keys::moneycoun), 9000.0f);
    // A pick of an item the category lacks would lose the purchase: refused.
    m.activeLadder(0);
    m.activeLadder(5);
    // The fixture has four wing objects, but items end at 3, so the number of objects is not the
    // limit for a pick.
    m.activeWings(4);
    EXPECT_EQ(stored(g, 0), 2);
    EXPECT_EQ(stored(g, 7), 0);
    EXPECT_EQ(g.shownAccessories(), (Names{"ladderMat1"}));
    // Ignored input leaves a trace in the engine log. Only the component's name is looked for, so
    // the wording of the message is free to change.
    EXPECT_NE(g.engine.log().history().find("menuconl"), std::string::npos);
}

}  // namespace
