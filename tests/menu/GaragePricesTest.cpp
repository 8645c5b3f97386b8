// Garage prices: a balance equal to the price never buys; half a rupee more buys and leaves 0.5,
// in the menu's working copy, in the store and on screen.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "tests/menu/GarageFixture.h"

namespace {

using namespace progress;
using menutest::Garage;

// A row pairs how a thing is bought with how the store proves it, so the single test below can run
// the same refusal and success checks on each kind of purchase.
struct Good {
    const char* name;
    // The test derives both starting balances from this, so it must equal the price the menu
    // charges: a different figure here makes the 0.5 remainder wrong.
    float price;
    // Presses the buttons a player would press to buy it.
    std::function<void(menuconl&)> buy;
    // Reads only the store, so a menu that merely looks as if it sold something does not pass.
    std::function<bool(bd::PrefStore&)> bought;
    // Both texts are compared letter for letter with the message line, so the spelling here has to
    // follow the menu's own, row by row.
    const char* success;
    const char* failure;
};

const Good kGoods[] = {
    {"accessory", 2000.0f,
     [](menuconl& m) {
         m.buyCoun(3);
         // buyCoun refuses by itself when money is short, so the confirm button is pressed only if
         // the panel really opened.
         if (m.confrPnl->activeSelf()) m.conrLoc();
     },
     [](bd::PrefStore& s) { return get(s, kAccessories[3].key) == kAccessoryBoughtNothingFitted; },
     "You successfyll purchase", "Not enough money"},
    {"lamp", 1500.0f, [](menuconl& m) { m.backSlowLightActive(); },
     [](bd::PrefStore& s) { return get(s, kGarageLampKeys[5]) == kLampFitted; }, "you successfully purchase Item",
     "not enough money to buy"},
    {"wheel", 1000.0f,
     [](menuconl& m) {
         // The wheel must be chosen first, because buyWhel takes no number and buys the one on
         // show.
         m.changeWheel(4);
         m.buyWhel();
     },
     [](bd::PrefStore& s) { return getWheelBought(s, 4) == 1 && get(s, keys::whelmat) == 4; },
     "Item purchased successfully", "Not enough money to buy"},
    {"body set", 2500.0f, [](menuconl& m) { m.buyLver(); }, [](bd::PrefStore& s) { return get(s, keys::lver) == 1; },
     "You purchase", "Not enough money to buy"},
    {"window set", 1500.0f, [](menuconl& m) { m.buyGlas(); }, [](bd::PrefStore& s) { return get(s, keys::wndw) == 1; },
     "You purchase", "Not enough money to buy"},
};

TEST(GaragePrices, ExactlyThePriceCannotBuyAndHalfARupeeMoreLeavesHalfARupee) {
    for (const Good& good : kGoods) {
        SCOPED_TRACE(good.name);
        {
            Garage g;
            menuconl& m = g.startWith(good.price);
            good.buy(m);
            EXPECT_FALSE(good.bought(g.prefs()));
            EXPECT_EQ(g.message(), good.failure);
            EXPECT_FLOAT_EQ(m.moneyVal, good.price);
            EXPECT_FLOAT_EQ(get(g.prefs(), keys::moneycoun), good.price);
        }
        {
            // A second garage starts from its own store, so nothing left by the refused attempt
            // can affect this purchase.
            Garage g;
            menuconl& m = g.startWith(good.price + 0.5f);
            good.buy(m);
            EXPECT_TRUE(good.bought(g.prefs()));
            EXPECT_EQ(g.message(), good.success);
            EXPECT_FLOAT_EQ(m.moneyVal, 0.5f);
            EXPECT_FLOAT_EQ(get(g.prefs(), keys::moneycoun), 0.5f);
            // For the lamp, 1500.5 - 1500 is exactly 0.5 in a float, so the text can be compared
            // without rounding.
            EXPECT_EQ(m.moneyText->text, "0.5");
            // Just past the two seconds a message stays up.
            g.advance(2.05);
            EXPECT_EQ(g.message(), "");
        }
    }
}

}  // namespace
