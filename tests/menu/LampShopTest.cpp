// Garage lamps: each button buys its own lamp, taking all off and refitting for free, unbought lamps
// staying for sale, the side bulbs' two objects, and names that are not garage lamps.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/menu/GarageFixture.h"

namespace {

using namespace progress;
using menutest::Garage;
using Names = std::vector<std::string>;

// Ties a button's method to the store key it must change and the objects it must show, so one loop
// can check that no button touches another lamp.
struct LampButton {
    void (menuconl::*press)();
    std::size_t key;  // index into kGarageLampKeys
    Names shown;
};

TEST(LampShop, EachButtonBuysItsOwnLampAndShowsItsObject) {
    const LampButton buttons[] = {
        {&menuconl::fogLightActive, 0, {"fogLight"}},
        {&menuconl::frontSlowLightActive, 1, {"frontSlowLight"}},
        {&menuconl::frontReadLightActive, 2, {"frontReadLight"}},
        {&menuconl::backRedLightm01Active, 3, {"backRedLightm01"}},
        {&menuconl::backRedLightm02Active, 4, {"backRedLightm02"}},
        {&menuconl::backSlowLightActive, 5, {"backSlowLight"}},
        {&menuconl::backRedBlubeActive, 6, {"backRedBlube"}},
        {&menuconl::sideColorLightActive, 7, {"sideColorLight"}},
        {&menuconl::sideBarLightActive, 8, {"sideBarLight"}},
        {&menuconl::sideBlubeObjActive, 9, {"sideBlubeObj", "sideBlubeObjVal"}},
    };
    // Each button gets its own garage, because a lamp bought in an earlier turn would show up
    // among the keys and objects checked here.
    for (const LampButton& b : buttons) {
        Garage g;
        // One lamp costs 1500, so 2000 pays for exactly one and leaves the 500 checked below.
        menuconl& m = g.startWith(2000.0f);
        (m.*b.press)();
        SCOPED_TRACE(kGarageLampKeys[b.key].name);
        // Walks the whole key list, not just the pressed lamp's key, so a button that also writes
        // a neighbour's key fails.
        for (std::size_t k = 0; k < kGarageLampKeys.size(); ++k)
            EXPECT_EQ(get(g.prefs(), kGarageLampKeys[k]), k == b.key ? 1 : 0);
        // The lists must match in order as well as content, which matters for the side bulbs with
        // their two names.
        EXPECT_EQ(g.shownLamps(), b.shown);
        EXPECT_FLOAT_EQ(get(g.prefs(), keys::moneycoun), 500.0f);
    }
}

// A lamp key has three states here: 0 for never bought, fitted, and taken off. The test walks one
// lamp through all of them and checks that money moves only on the step out of 0.
TEST(LampShop, TakingAllOffThenRefittingCostsNothingAndUnboughtLampsStayForSale) {
    Garage g;
    menuconl& m = g.startWith(5000.0f);
    m.fogLightActive();
    m.sideBlubeObjActive();
    // Two lamps at 1500 each: 5000 - 3000 = 2000. Later balances build on this, so the test stops
    // here if it is wrong.
    ASSERT_FLOAT_EQ(m.moneyVal, 2000.0f);
    m.removeBlubeActive();
    EXPECT_EQ(get(g.prefs(), kGarageLampKeys[0]), kLampTakenOff);
    EXPECT_EQ(get(g.prefs(), kGarageLampKeys[9]), kLampTakenOff);
    // An unbought lamp must stay at 0. If it were marked as taken off, the next press would fit it
    // for free.
    EXPECT_EQ(get(g.prefs(), kGarageLampKeys[1]), 0);
    EXPECT_TRUE(g.shownLamps().empty());

    // Lets the purchase message clear first, so the empty line checked after the refit shows that
    // refitting writes no message.
    g.advance(2.05);
    ASSERT_EQ(g.message(), "");
    m.fogLightActive();
    EXPECT_EQ(get(g.prefs(), kGarageLampKeys[0]), kLampFitted);
    EXPECT_EQ(g.shownLamps(), (Names{"fogLight"}));
    EXPECT_FLOAT_EQ(m.moneyVal, 2000.0f);
    EXPECT_FLOAT_EQ(get(g.prefs(), keys::moneycoun), 2000.0f);
    EXPECT_EQ(g.message(), "");

    m.removeBlubeActive();
    m.removeBlubeActive();  // lamps already off stay off
    EXPECT_EQ(get(g.prefs(), kGarageLampKeys[0]), kLampTakenOff);

    m.frontSlowLightActive();  // never bought: still sold for 1500
    EXPECT_EQ(get(g.prefs(), kGarageLampKeys[1]), kLampFitted);
    // 2000 - 1500 = 500: the earlier removals did not turn this lamp into an owned one.
    EXPECT_FLOAT_EQ(m.moneyVal, 500.0f);
}

// The lamp is stored as fitted before the scene starts, so the press meets a lamp that was loaded
// and not bought in this session.
TEST(LampShop, FittedLampPressedAgainChangesNothing) {
    Garage g;
    set(g.prefs(), kGarageLampKeys[3], kLampFitted);
    menuconl& m = g.startWith(5000.0f);
    ASSERT_EQ(g.shownLamps(), (Names{"backRedLightm01"}));
    m.backRedLightm01Active();
    EXPECT_EQ(get(g.prefs(), kGarageLampKeys[3]), kLampFitted);
    EXPECT_FLOAT_EQ(m.moneyVal, 5000.0f);
    EXPECT_EQ(g.message(), "");
}

TEST(LampShop, OnlyGarageLampKeysAreBought) {
    Garage g;
    menuconl& m = g.startWith(5000.0f);
    // With 5000 in hand, money cannot be the reason for a refusal: only the name can. The empty
    // name is tried as well.
    for (const char* name : {"sc", "fls", "", "moneycoun"}) m.setActiveBlu(name);
    EXPECT_EQ(get(g.prefs(), IntKey{"sc"}), 0);
    EXPECT_FLOAT_EQ(m.moneyVal, 5000.0f);
    EXPECT_FLOAT_EQ(get(g.prefs(), keys::moneycoun), 5000.0f);
    // A real lamp name through the same call does fit its lamp, so the refusals above are not just
    // setActiveBlu doing nothing.
    m.setActiveBlu("sr");
    EXPECT_EQ(g.shownLamps(), (Names{"sideBarLight"}));
}

}  // namespace
