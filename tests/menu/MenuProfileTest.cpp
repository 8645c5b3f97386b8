// The menu's core: what the scene start shows, the name, the balance and fuel texts, the panels,
// the message line's timed clearing, the two web links and quitting.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/app/AppServices.h"
#include "tests/menu/GarageFixture.h"

namespace {

using namespace progress;
using menutest::Garage;

// Nothing is written to the store before the start, so each value checked is a default: empty
// name, zero balance and fuel, material 0 for wheels, body and windows, and a visible buy button
// for each accessory and both sets.
TEST(MenuStart, EmptyStoreShowsAnEmptyProfileAndOffersEverythingForSale) {
    Garage g;
    menuconl& m = g.startScene();
    EXPECT_EQ(m.nameHod->text, "");
    EXPECT_EQ(m.moneyText->text, "0");
    EXPECT_EQ(m.fuelText->text, "0");
    EXPECT_FLOAT_EQ(m.moneyVal, 0.0f);
    EXPECT_EQ(m.wheelRou1->sharedMaterial, g.wheels[0]);
    EXPECT_FALSE(m.buyChang->activeSelf());  // the standard wheel needs no purchase
    EXPECT_TRUE(g.shownAccessories().empty());
    EXPECT_TRUE(g.shownLamps().empty());
    // A visible buy button means the accessory is still for sale.
    for (bd::SceneObject* b : m.buyPrnh) EXPECT_TRUE(b->activeSelf());
    EXPECT_TRUE(m.buyStckr->activeSelf());
    EXPECT_TRUE(m.buyCurv->activeSelf());
    EXPECT_EQ(m.busRend[0]->sharedMaterial, g.bodies[0]);
    EXPECT_EQ(m.wndwRen->sharedMaterial, g.windows[0]);
}

// The store is filled before startScene because the menu loads the profile at scene start. Entries
// are chosen so that owned and fitted differ, which catches code that treats them as one.
TEST(MenuStart, StockedProfileIsShownAndFittedOnTheGarageBus) {
    Garage g;
    set(g.prefs(), keys::nametype, "Sunil");
    set(g.prefs(), keys::moneycoun, 2500.5f);
    set(g.prefs(), keys::fuelcoun, 37.9f);
    set(g.prefs(), keys::whelmat, 3);
    // The chosen wheel and its purchase are stored separately. Both are set, so the buy button is
    // expected to be hidden for wheel 3.
    setWheelBought(g.prefs(), 3, 1);
    set(g.prefs(), kAccessories[2].key, 2);   // side buffer, item 2
    set(g.prefs(), kAccessories[10].key, 5);  // mirror bought, nothing fitted
    set(g.prefs(), kGarageLampKeys[9], 1);    // side bulbs fitted
    set(g.prefs(), kGarageLampKeys[0], 2);    // fog lamp taken off
    set(g.prefs(), keys::lver, 2);
    set(g.prefs(), keys::wndw, 5);
    menuconl& m = g.startScene();

    EXPECT_EQ(m.nameTypeLoc->text, "Sunil");
    EXPECT_EQ(m.nameHod->text, "Sunil");
    EXPECT_FLOAT_EQ(m.moneyVal, 2500.5f);
    EXPECT_EQ(m.moneyText->text, "2500.5");
    EXPECT_EQ(m.fuelText->text, "37");
    for (bd::MeshRenderer* w : {m.wheelRou1, m.wheelRou2, m.wheelRou3, m.wheelRou4})
        EXPECT_EQ(w->sharedMaterial, g.wheels[3]);
    EXPECT_EQ(m.matlVal, 3);
    EXPECT_FALSE(m.buyChang->activeSelf());
    // Accessory 10 is bought too but has nothing fitted, so it is missing here while its buy
    // button is hidden below.
    EXPECT_EQ(g.shownAccessories(), (std::vector<std::string>{"sideBuffe1"}));
    EXPECT_FALSE(m.buyPrnh[2]->activeSelf());
    EXPECT_FALSE(m.buyPrnh[10]->activeSelf());
    // Accessory 0 was never stored, so its button stays: hiding works per accessory.
    EXPECT_TRUE(m.buyPrnh[0]->activeSelf());
    // Lamp 0 is owned but taken off, so only the side bulbs appear, as their two objects.
    EXPECT_EQ(g.shownLamps(), (std::vector<std::string>{"sideBlubeObj", "sideBlubeObjVal"}));
    for (bd::MeshRenderer* r : m.busRend) EXPECT_EQ(r->sharedMaterial, g.bodies[2]);
    EXPECT_EQ(m.wndwRen->sharedMaterial, g.windows[5]);
    EXPECT_EQ(m.countLvr, 2);
    EXPECT_EQ(m.countWnd, 5);
    EXPECT_FALSE(m.buyStckr->activeSelf());
    EXPECT_FALSE(m.buyCurv->activeSelf());
}

// The cases tell truncation from its neighbours: rounding would turn 9.99 into 10, and rounding
// down would turn -0.5 into -1. The negative case must also print 0 without a minus sign.
TEST(MenuStart, FuelIsShownTruncatedTowardZero) {
    const std::pair<float, const char*> cases[] = {{37.9f, "37"}, {-0.5f, "0"}, {100.0f, "100"}, {9.99f, "9"}};
    for (auto [fuel, shown] : cases) {
        Garage g;
        set(g.prefs(), keys::fuelcoun, fuel);
        EXPECT_EQ(g.startScene().fuelText->text, shown) << fuel;
    }
}

// The name travels in two steps: setNameType saves the typed text to the store, and setName copies
// the store to the label. Between the calls the label still shows the old name.
TEST(MenuProfile, StoredNameReachesTheMenuLabelOnlyWhenSetNameRuns) {
    Garage g;
    set(g.prefs(), keys::nametype, "Old");
    menuconl& m = g.startScene();
    m.nameTypeLoc->text = "Kamal Perera";
    m.setNameType();
    EXPECT_EQ(get(g.prefs(), keys::nametype), "Kamal Perera");
    EXPECT_EQ(m.nameHod->text, "Old");
    m.setName();
    EXPECT_EQ(m.nameHod->text, "Kamal Perera");
    // Clearing the field is a valid edit: the empty text replaces the stored name and is not
    // ignored.
    m.nameTypeLoc->text = "";
    m.setNameType();
    EXPECT_EQ(get(g.prefs(), keys::nametype), "");
}

// The store is changed behind the menu's back so that the two balances differ. setMoney must print
// 250.25 from the store and leave the working copy at 300.
TEST(MenuProfile, BalanceTextReadsTheStoreNotTheWorkingCopy) {
    Garage g;
    menuconl& m = g.startWith(300.0f);
    set(g.prefs(), keys::moneycoun, 250.25f);
    m.setMoney();
    EXPECT_EQ(m.moneyText->text, "250.25");
    EXPECT_FLOAT_EQ(m.moneyVal, 300.0f);
}

TEST(MenuPanels, GarageAndHowToReplaceEachOtherAndOneSectionIsOpen) {
    Garage g;
    menuconl& m = g.startScene();
    m.howtOpen();
    m.garagePanelOpen();
    EXPECT_TRUE(m.garagePanel->activeSelf());
    EXPECT_FALSE(m.howtoPanel->activeSelf());
    m.howtOpen();
    EXPECT_TRUE(m.howtoPanel->activeSelf());
    EXPECT_FALSE(m.garagePanel->activeSelf());
    m.garagePanelOpen();
    m.garagePanelCl();
    EXPECT_FALSE(m.garagePanel->activeSelf());

    using Open = void (menuconl::*)();
    const std::pair<Open, bd::SceneObject * menuconl::*> sections[] = {{&menuconl::openWheel, &menuconl::wheelPanl},
                                                                       {&menuconl::openModf, &menuconl::modfPanl},
                                                                       {&menuconl::openBlub, &menuconl::blubPanl},
                                                                       {&menuconl::openLvr, &menuconl::lvrPanl}};
    for (auto [open, panel] : sections) {
        // Starting from an open section shows that opening one closes another. For the wheel row
        // it also shows that pressing an open section again does not close it.
        m.openWheel();  // one section already open
        (m.*open)();
        // Comparing member pointers picks out the one panel that should be open; the other three
        // must be closed.
        for (auto [other, otherPanel] : sections) EXPECT_EQ((m.*otherPanel)->activeSelf(), otherPanel == panel);
    }
    m.clAllPanel();
    for (auto [open, panel] : sections) EXPECT_FALSE((m.*panel)->activeSelf());
}

// Each purchase starts its own two-second routine and none cancels an earlier one. With messages
// at 0 and 1.5 s, the line is cleared at about 2 s and again at about 3.5 s, whatever it shows by
// then.
TEST(MenuMessages, EveryPurchaseClearsTheLineTwoSecondsAfterItsOwnMessage) {
    Garage g;
    menuconl& m = g.startWith(0.0f);
    m.fogLightActive();
    EXPECT_EQ(g.message(), "not enough money to buy");
    g.advance(1.5);
    m.changeWheel(2);
    m.buyWhel();
    EXPECT_EQ(g.message(), "Not enough money to buy");
    g.advance(0.45);
    EXPECT_EQ(g.message(), "Not enough money to buy");  // 1.95 s after the first
    g.advance(0.1);
    EXPECT_EQ(g.message(), "");  // the first routine ended: the second message lasted 0.5 s
    // Written straight to the line at about 2.05 s, with no routine of its own, so only the second
    // purchase's routine can clear it.
    m.detlText->text = "left over";
    // Now at about 3.35 s, still before the second routine ends; the next 0.2 s carries the clock
    // past 3.5 s.
    g.advance(1.3);
    EXPECT_EQ(g.message(), "left over");
    g.advance(0.2);
    EXPECT_EQ(g.message(), "");  // the second routine clears whatever shows when it ends
}

TEST(MenuMessages, ClearingWaitsGameTimeAndStandsStillInAPause) {
    Garage g;
    menuconl& m = g.startWith(0.0f);
    m.buyCoun(0);
    EXPECT_EQ(g.message(), "Not enough money");
    // At time scale 0 the five seconds that pass count for nothing, so the message outlives its
    // usual two seconds.
    g.engine.time().setTimeScale(0.0f);
    g.advance(5.0);
    EXPECT_EQ(g.message(), "Not enough money");
    g.engine.time().setTimeScale(1.0f);
    // The wait resumes only once the scale is back to 1, and the message then needs its two
    // seconds of game time.
    g.advance(2.05);
    EXPECT_EQ(g.message(), "");
}

TEST(MenuLinks, LinksOpenTheirBuildAddressesAndQuitEndsTheLoop) {
    Garage g;
    menuconl& m = g.startScene();
    std::vector<std::string> opened;
    // The launcher is replaced by one that records each address and reports success, so the test
    // can see what the buttons ask for.
    g.engine.service<bd::AppServices>().setLauncher([&](const std::string& url) {
        opened.push_back(url);
        return true;
    });
    m.openFbok();
    m.openYou();
    // Stops the test here if a link is missing, since the checks below index both entries.
    ASSERT_EQ(opened.size(), 2u);
    // The addresses are build settings; each button opens its own web page.
    EXPECT_NE(opened[0], opened[1]);
    EXPECT_TRUE(bd::AppServices::isWebUrl(opened[0]));
    EXPECT_TRUE(bd::AppServices::isWebUrl(opened[1]));
    // Checked before the quit button is pressed, so the request seen afterwards can come only from
    // clsApplc and not from the links.
    EXPECT_FALSE(g.engine.quitRequested());
    m.clsApplc();
    EXPECT_TRUE(g.engine.quitRequested());
}

}  // namespace
