// Garage designs: wheel design on view against the stored one, buying wheels, the body and window
// sets with their pickers and step arrows, selecting, and stored designs at scene start.
#include <gtest/gtest.h>

#include "tests/menu/GarageFixture.h"

namespace {

using namespace progress;
using menutest::Garage;

// Checks the garage's wheel, body and window designs by comparing the material on the renderers,
// the menu's counter and the stored value. The design on view and the stored one are separate:
// arrows and unbought wheels change only the view, while buying, selecting or picking an owned
// wheel writes the store. A design number is also the index of its material in the fixture.
// Calling startScene() again on the same Garage stands for the next launch, because the scene is
// rebuilt while the store lives on.
void expectWheels(const menuconl& m, const bd::MaterialPtr& mat) {
    for (bd::MeshRenderer* w : {m.wheelRou1, m.wheelRou2, m.wheelRou3, m.wheelRou4}) EXPECT_EQ(w->sharedMaterial, mat);
}

TEST(WheelDesigns, UnboughtDesignIsOnViewAndForSaleWhileTheStoredDesignStays) {
    Garage g;
    set(g.prefs(), keys::whelmat, 1);
    // Wheels carry one bought flag per design, apart from the key that names the chosen one.
    // Design 1 is owned here and 3 is not.
    setWheelBought(g.prefs(), 1, 1);
    menuconl& m = g.startWith(500.0f);
    m.changeWheel(3);
    expectWheels(m, g.wheels[3]);
    EXPECT_EQ(m.matlVal, 3);
    EXPECT_TRUE(m.buyChang->activeSelf());
    // Design 3 is only a preview, so the bus keeps design 1 in the store.
    EXPECT_EQ(get(g.prefs(), keys::whelmat), 1);
    m.changeWheel(1);  // owned: stored and not offered
    EXPECT_FALSE(m.buyChang->activeSelf());
    EXPECT_EQ(get(g.prefs(), keys::whelmat), 1);
    m.changeWheel(0);  // the standard design is always owned
    expectWheels(m, g.wheels[0]);
    EXPECT_FALSE(m.buyChang->activeSelf());
    EXPECT_EQ(get(g.prefs(), keys::whelmat), 0);
}

// Whatever the store holds, leaving the wheel section puts back what the driving bus wears and
// writes nothing: an owned design, one stored without its bought flag, one that names no design.
TEST(WheelDesigns, LeavingTheWheelsPutsBackTheStoredDesignAndWritesNothing) {
    // The third row is worn without its flag: it comes back on view but is also for sale. In the
    // last row 9 lies outside designs 0 to 4, so design 0 is shown.
    const struct {
        std::int32_t stored;
        bool flagged;
        int shown;
        bool offered;
    } cases[] = {{0, false, 0, false}, {2, true, 2, false}, {3, false, 3, true}, {9, false, 0, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored);
        Garage g;
        set(g.prefs(), keys::whelmat, c.stored);
        if (c.flagged) setWheelBought(g.prefs(), c.stored, 1);
        menuconl& m = g.startWith(500.0f);
        m.openWheel();
        // Design 4 is no row's expected result, so the change back to the stored design is visible
        // in every case.
        m.changeWheel(4);
        expectWheels(m, g.wheels[4]);
        // Opening another section is what leaves the wheels and triggers the return to the stored
        // design.
        m.openBlub();
        expectWheels(m, g.wheels[std::size_t(c.shown)]);
        EXPECT_EQ(m.matlVal, c.shown);
        EXPECT_EQ(m.buyChang->activeSelf(), c.offered);
        // Even the 9 stays as it was: the fallback to design 0 is for the view and is not written
        // back.
        EXPECT_EQ(get(g.prefs(), keys::whelmat), c.stored);
    }
}

TEST(WheelDesigns, BuyingDesignTwoStoresItAndItsFlagAndCharges1000) {
    Garage g;
    menuconl& m = g.startWith(4000.0f);
    m.changeWheel(2);
    m.buyWhel();
    EXPECT_EQ(get(g.prefs(), keys::whelmat), 2);
    EXPECT_EQ(getWheelBought(g.prefs(), 2), 1);
    // The purchase marks design 2 alone; its neighbour stays for sale.
    EXPECT_EQ(getWheelBought(g.prefs(), 3), 0);
    EXPECT_FLOAT_EQ(get(g.prefs(), keys::moneycoun), 3000.0f);
    EXPECT_FLOAT_EQ(m.moneyVal, 3000.0f);
    EXPECT_FALSE(m.buyChang->activeSelf());
    m.changeWheel(0);
    m.changeWheel(2);  // bought now: picking it stores it again
    EXPECT_EQ(get(g.prefs(), keys::whelmat), 2);
}

TEST(WheelDesigns, StandardDesignAndDesignsOutOfRangeAreNeverBought) {
    Garage g;
    menuconl& m = g.startWith(4000.0f);
    m.changeWheel(0);
    // Design 0 is on view and already owned, so the press must not charge for it.
    m.buyWhel();
    EXPECT_FLOAT_EQ(get(g.prefs(), keys::moneycoun), 4000.0f);
    m.changeWheel(2);
    m.changeWheel(7);  // no such design: the view and the choice stay
    m.changeWheel(-1);
    EXPECT_EQ(m.matlVal, 2);
    expectWheels(m, g.wheels[2]);
    // Neither 7 nor -1 replaced the choice, so the press buys design 2, the last valid one.
    m.buyWhel();
    EXPECT_EQ(getWheelBought(g.prefs(), 2), 1);
    EXPECT_EQ(getWheelBought(g.prefs(), 7), 0);
}

TEST(DesignSets, BuyingTheBodySetShowsItsControlsAndKeepsTheDesignOnView) {
    Garage g;
    menuconl& m = g.startWith(3000.0f);
    m.openWndw();
    m.buyLver();
    EXPECT_EQ(get(g.prefs(), keys::lver), 1);
    EXPECT_FALSE(m.buyStckr->activeSelf());
    for (bd::SceneObject* c : m.buttonMat) EXPECT_TRUE(c->activeSelf());
    // Owning the body set must not unlock the window arrows, although the window panel is the one
    // that is open. Entry 0 is left out of this check.
    for (std::size_t i = 1; i < 4; ++i) EXPECT_FALSE(m.buttonWnd[i]->activeSelf());
    // The store now holds 1 while the counter and the bus stay at design 0, so buying does not
    // move the view.
    EXPECT_EQ(m.countLvr, 0);
    EXPECT_EQ(m.busRend[0]->sharedMaterial, g.bodies[0]);
    // The body set costs 2500: 3000 leaves 500.
    EXPECT_FLOAT_EQ(get(g.prefs(), keys::moneycoun), 500.0f);
}

TEST(DesignSets, ChoosingDesignZeroAfterBuyingKeepsTheSetsBought) {
    Garage g;
    menuconl& m = g.startWith(9000.0f);
    m.buyLver();
    m.buyGlas();
    m.selectLvr();  // right after buying, design 0 is on view
    m.selectWnd();
    // The 1 written by the purchase is replaced by 0, the same value an unbought set has.
    // Ownership therefore cannot be read from the design key alone.
    EXPECT_EQ(get(g.prefs(), keys::lver), 0);
    EXPECT_EQ(get(g.prefs(), keys::wndw), 0);
    // 9000 less 2500 for the body set and 1500 for the windows.
    EXPECT_FLOAT_EQ(get(g.prefs(), keys::moneycoun), 5000.0f);

    // At the next start the sets are still owned: not for sale, design 0 on the bus, pickers usable.
    menuconl& again = g.startScene();
    // Read from the new scene, so ownership has to come out of the store and not from the state of
    // the menu that made the sale.
    EXPECT_FALSE(again.buyStckr->activeSelf());
    EXPECT_FALSE(again.buyCurv->activeSelf());
    EXPECT_EQ(again.busRend[0]->sharedMaterial, g.bodies[0]);
    EXPECT_EQ(again.wndwRen->sharedMaterial, g.windows[0]);
    again.buyLver();  // nothing is sold twice
    again.buyGlas();
    EXPECT_FLOAT_EQ(get(g.prefs(), keys::moneycoun), 5000.0f);
    again.openLevr();
    again.rightLvr();
    // The second press moves from 1 to 2, and only the select after it writes the store.
    again.rightLvr();
    again.selectLvr();
    EXPECT_EQ(get(g.prefs(), keys::lver), 2);
    again.leftLvr();
    again.leftLvr();
    again.selectLvr();
    // Returning to design 0 from another design is a second way to lose the purchase, so the start
    // is checked again after it.
    EXPECT_FALSE(g.startScene().buyStckr->activeSelf());
}

TEST(DesignSets, ASetBoughtInAnOlderStoreStaysBoughtThroughDesignZero) {
    // Stored before ownership had a key of its own: the design key alone says the set is bought.
    Garage g;
    set(g.prefs(), keys::lver, 3);
    set(g.prefs(), keys::wndw, 6);
    menuconl& m = g.startWith(9000.0f);
    EXPECT_FALSE(m.buyStckr->activeSelf());
    // Six presses bring the windows from 6 to 0. The body gets there from 3 after three, and the
    // rest are held at 0.
    for (int i = 0; i < 6; ++i) {
        m.leftLvr();
        m.leftWnd();
    }
    // Writes 0 over the only sign of ownership this older store has, so the menu must have
    // recorded the ownership under its own key by now.
    m.selectLvr();
    m.selectWnd();
    menuconl& again = g.startScene();
    EXPECT_FALSE(again.buyStckr->activeSelf());
    EXPECT_FALSE(again.buyCurv->activeSelf());
    EXPECT_EQ(again.countLvr, 0);
    EXPECT_EQ(again.countWnd, 0);
}

TEST(DesignSets, AnUnboughtSetHasNothingToChoose) {
    Garage g;
    menuconl& m = g.startWith(9000.0f);
    m.rightLvr();
    // A design other than 0 must not reach the store here: it would read as a bought set at the
    // next start and give the set away for nothing.
    m.selectLvr();
    m.rightWnd();
    m.selectWnd();
    EXPECT_EQ(get(g.prefs(), keys::lver), 0);
    EXPECT_EQ(get(g.prefs(), keys::wndw), 0);
    menuconl& again = g.startScene();
    EXPECT_TRUE(again.buyStckr->activeSelf());
    EXPECT_TRUE(again.buyCurv->activeSelf());
}

// One arrow press and what the picker shows after it.
struct Step {
    // A pointer to the arrow's method, so one table can mix presses in both directions.
    void (menuconl::*press)();
    // Design number expected after the press; it also picks the material expected on the bus.
    std::int32_t counter;
    bool downShown;
    bool upShown;
};

TEST(DesignSets, BodyArrowsHideStepUpOnArrivingAtThree) {
    Garage g;
    set(g.prefs(), keys::lver, 1);
    menuconl& m = g.startScene();
    m.openLevr();
    // Starts at the stored design 1 and runs into both ends. The repeated press at 3 and the one
    // at 0 leave the counter where it is.
    const Step steps[] = {{&menuconl::rightLvr, 2, true, true},  {&menuconl::rightLvr, 3, true, false},
                          {&menuconl::rightLvr, 3, true, false}, {&menuconl::leftLvr, 2, true, true},
                          {&menuconl::leftLvr, 1, true, true},   {&menuconl::leftLvr, 0, false, true},
                          {&menuconl::leftLvr, 0, false, true}};
    for (const Step& s : steps) {
        (m.*s.press)();
        EXPECT_EQ(m.countLvr, s.counter);
        EXPECT_EQ(m.buttonMat[2]->activeSelf(), s.downShown) << s.counter;
        EXPECT_EQ(m.buttonMat[3]->activeSelf(), s.upShown) << s.counter;
        // The body is made of several renderers, and all of them have to change together.
        for (bd::MeshRenderer* r : m.busRend) EXPECT_EQ(r->sharedMaterial, g.bodies[std::size_t(s.counter)]);
    }
    EXPECT_EQ(get(g.prefs(), keys::lver), 1);  // arrows change only the view
    m.rightLvr();
    // The steps ended at design 0, so two presses lead to 2.
    m.rightLvr();
    m.selectLvr();
    EXPECT_EQ(get(g.prefs(), keys::lver), 2);
}

TEST(DesignSets, WindowArrowsStillShowStepUpAtSixAndHideItOnlyOnTheNextPress) {
    Garage g;
    set(g.prefs(), keys::wndw, 5);
    menuconl& m = g.startScene();
    m.openWndw();
    // The first press goes from 5 to 6 with step up still visible. The second cannot go further
    // and hides it, unlike the body arrows, which hide it on reaching their last design. Stepping
    // back to 5 shows it again.
    const Step steps[] = {{&menuconl::rightWnd, 6, true, true},
                          {&menuconl::rightWnd, 6, true, false},
                          {&menuconl::leftWnd, 5, true, true}};
    for (const Step& s : steps) {
        (m.*s.press)();
        EXPECT_EQ(m.countWnd, s.counter);
        EXPECT_EQ(m.buttonWnd[2]->activeSelf(), s.downShown) << s.counter;
        EXPECT_EQ(m.buttonWnd[3]->activeSelf(), s.upShown) << s.counter;
        EXPECT_EQ(m.wndwRen->sharedMaterial, g.windows[std::size_t(s.counter)]);
    }
    // Five presses go from 5 to 0, and the two extra ones must not take the counter below it.
    for (int i = 0; i < 7; ++i) m.leftWnd();
    EXPECT_EQ(m.countWnd, 0);
    EXPECT_FALSE(m.buttonWnd[2]->activeSelf());
    m.selectWnd();
    EXPECT_EQ(get(g.prefs(), keys::wndw), 0);
}

TEST(DesignSets, StoredDesignsOutOfRangeLeaveTheGarageBusAsItWas) {
    Garage g;
    set(g.prefs(), keys::lver, 9);
    set(g.prefs(), keys::wndw, -2);
    menuconl& m = g.startScene();
    // Neither 9 for the body nor -2 for the windows names a material, so the renderers keep what
    // they wore before the menu started.
    EXPECT_EQ(m.busRend[0]->sharedMaterial, g.plain);
    EXPECT_EQ(m.wndwRen->sharedMaterial, g.plain);
    // A stored value other than 0 counts as bought even when it names no design, so neither set is
    // offered.
    EXPECT_FALSE(m.buyStckr->activeSelf());
    EXPECT_FALSE(m.buyCurv->activeSelf());
    // The pickers begin at 0 instead of the stored number, which keeps the counter usable as an
    // index for the arrows.
    EXPECT_EQ(m.countLvr, 0);
    EXPECT_EQ(m.countWnd, 0);
}

}  // namespace
