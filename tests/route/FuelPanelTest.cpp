// Fuel panel: the start top-up, the trip clock and its per-minute burn, the refill preview and
// purchase, the free fill, game over on an empty tank, and the gas stations that open the panel.
#include <gtest/gtest.h>

#include <string>

#include "platform/ui/Slider.h"
#include "progress/ProgressKeys.h"
#include "route/conbush.h"
#include "route/gamecounvh.h"
#include "route/gasstatanh.h"
#include "tests/route/RouteFixture.h"

namespace {

namespace keys = progress::keys;

class FuelPanel : public routetest::RouteTest {
protected:
    gamecounvh* panel = nullptr;

    // The fuel panel as the driving scene wires it, started on `fuel` and `balance` in the store.
    gamecounvh& startPanel(float fuel, float balance, float slider = 0.0f) {
        progress::set(store(), keys::fuelcoun, fuel);
        progress::set(store(), keys::moneycoun, balance);
        panel = &scene->createObject("fuel panel").addComponent<gamecounvh>();
        panel->fuelPanel = &scene->createObject("refuel panel");
        panel->fuelVal = &label("gauge");
        panel->reFillFuelAvalbl = &label("available");
        panel->fuelPrice = &label("price");
        panel->fuelMagh = &label("amount");
        panel->timeFill = &label("clock");
        panel->moneyText = &label("balance");
        panel->silder = &scene->createObject("fill slider").addComponent<bd::Slider>();
        panel->silder->setValue(slider);
        panel->gamePnl = &hidden("game over panel");
        panel->nameTxt = &label("game over title");
        panel->loadTxt = &label("game over line");
        panel->loadTxt->text = "left from the scene";
        panel->messText = &label("game over hint");
        engine.frame(0.0);  // start, and a first preview
        return *panel;
    }
    std::string gauge() const { return panel->fuelVal->text; }
    void frames(int n, double seconds) {
        for (int i = 0; i < n; ++i) engine.frame(seconds);
    }
};

TEST_F(FuelPanel, StartTopsUpALowTankOnceAndClearsTheCheckpointCount) {
    struct Case {
        float stored;
        const char* shown;
        float storedAfter;
    };
    const Case cases[] = {
        {0.0f, "20", 20.0f},  // fresh installation
        {9.9f, "29", 29.9f}, {9.5f, "29", 29.5f}, {10.0f, "10", 10.0f}, {-4.0f, "16", 16.0f}, {100.0f, "100", 100.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        freshScene();
        progress::set(store(), keys::exprCou, 7);
        startPanel(c.stored, 1234.9f);
        EXPECT_EQ(gauge(), c.shown);
        EXPECT_EQ(panel->reFillFuelAvalbl->text, c.shown);
        EXPECT_FLOAT_EQ(progress::get(store(), keys::fuelcoun), c.storedAfter);
        EXPECT_EQ(panel->moneyText->text, "1234");
        EXPECT_FLOAT_EQ(panel->moneyCoun, 1234.9f);
        EXPECT_EQ(progress::get(store(), keys::exprCou), 0);
    }
}

TEST_F(FuelPanel, PreviewThenPurchaseOfHalfTheRoom) {
    startPanel(35.0f, 1000.0f, 0.5f);
    EXPECT_EQ(panel->fuelMagh->text, "32");  // 65 of room, half of it 32.5
    EXPECT_EQ(panel->fuelPrice->text, "325");
    panel->buyFuel();
    EXPECT_FLOAT_EQ(progress::get(store(), keys::fuelcoun), 67.5f);
    EXPECT_EQ(gauge(), "67");
    EXPECT_EQ(panel->reFillFuelAvalbl->text, "67");
    EXPECT_FLOAT_EQ(progress::get(store(), keys::moneycoun), 675.0f);
    EXPECT_EQ(panel->moneyText->text, "675");
    EXPECT_TRUE(panel->fuelPanel->activeSelf());  // stays open until closed
    panel->clsFuel();
    EXPECT_FALSE(panel->fuelPanel->activeSelf());
}

TEST_F(FuelPanel, PurchaseNeedsMoreMoneyThanThePrice) {
    struct Case {
        float balance;
        bool buys;
        float balanceAfter;
        const char* shown;
    };
    for (Case c : {Case{325.0f, false, 325.0f, "325"}, Case{325.5f, true, 0.5f, "0"}, Case{0.0f, false, 0.0f, "0"}}) {
        SCOPED_TRACE(c.balance);
        freshScene();
        startPanel(35.0f, c.balance, 0.5f);
        panel->buyFuel();
        EXPECT_FLOAT_EQ(progress::get(store(), keys::fuelcoun), c.buys ? 67.5f : 35.0f);
        EXPECT_FLOAT_EQ(progress::get(store(), keys::moneycoun), c.balanceAfter);
        EXPECT_FLOAT_EQ(panel->moneyCoun, c.balanceAfter);
        EXPECT_EQ(panel->moneyText->text, c.shown);
        EXPECT_EQ(gauge(), c.buys ? "67" : "35");
    }
}

TEST_F(FuelPanel, AFullSliderFillsToExactlyOneHundredEvenBelowEmpty) {
    startPanel(10.0f, 5000.0f, 1.0f);
    panel->fuelValSampl = -3.0f;  // a tank run dry some minutes ago
    engine.frame(0.0);
    EXPECT_EQ(panel->fuelMagh->text, "103");
    EXPECT_EQ(panel->fuelPrice->text, "1030");
    panel->buyFuel();
    EXPECT_FLOAT_EQ(progress::get(store(), keys::fuelcoun), 100.0f);
    EXPECT_FLOAT_EQ(progress::get(store(), keys::moneycoun), 3970.0f);
}

TEST_F(FuelPanel, APurchaseWorksOnTheBalanceAsItIsStoredNow) {
    struct Case {
        const char* what;
        float atStart, paidIn;  // balance when the scene started, then paid in during the drive
        bool buys;
        float balanceAfter;
        const char* shown;
    };
    const Case cases[] = {
        // A trip end paid 300 in; the fill costs 100.
        {"trip end in the same drive", 27000.0f, 300.0f, true, 27200.0f, "27200"},
        // Too poor at start, paid enough since.
        {"paid in enough to afford it", 50.0f, 300.0f, true, 250.0f, "250"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        freshScene();
        startPanel(90.0f, c.atStart, 1.0f);  // 10 units of room, Rs 100
        ASSERT_EQ(panel->fuelPrice->text, "100");
        progress::set(store(), keys::moneycoun, c.atStart + c.paidIn);
        panel->buyFuel();
        EXPECT_FLOAT_EQ(progress::get(store(), keys::moneycoun), c.balanceAfter);
        EXPECT_FLOAT_EQ(panel->moneyCoun, c.balanceAfter);
        EXPECT_EQ(panel->moneyText->text, c.shown);
        EXPECT_FLOAT_EQ(progress::get(store(), keys::fuelcoun), c.buys ? 100.0f : 90.0f);
    }
    // Spent elsewhere since start: the stored balance decides, and the fill is refused.
    freshScene();
    startPanel(90.0f, 1000.0f, 1.0f);
    progress::set(store(), keys::moneycoun, 60.0f);
    panel->buyFuel();
    EXPECT_FLOAT_EQ(progress::get(store(), keys::moneycoun), 60.0f);
    EXPECT_FLOAT_EQ(progress::get(store(), keys::fuelcoun), 90.0f);
}

TEST_F(FuelPanel, TheClockPassesSixtySecondsBeforeTheMinuteAndTheBurn) {
    startPanel(50.0f, 0.0f);
    frames(118, 0.5);
    EXPECT_EQ(panel->timeFill->text, "0:59");
    frames(1, 0.5);
    EXPECT_EQ(panel->timeFill->text, "0:59");  // 59.5
    frames(1, 0.5);
    EXPECT_EQ(panel->timeFill->text, "0:60");  // exactly 60 is not past the minute
    EXPECT_EQ(gauge(), "50");
    frames(1, 0.5);
    EXPECT_EQ(panel->timeFill->text, "1:0");  // the seconds restart from 0, the excess is dropped
    EXPECT_EQ(gauge(), "49");
    EXPECT_EQ(panel->reFillFuelAvalbl->text, "49") << "the refuel panel's In tank follows the gauge";
    EXPECT_FLOAT_EQ(panel->fuelValSampl, 49.0f);
    EXPECT_EQ(panel->fuelMagh->text, "0");  // slider at 0
    EXPECT_FLOAT_EQ(panel->fillValSampl, 51.0f);
    frames(14, 0.5);
    EXPECT_EQ(panel->timeFill->text, "1:7");
    EXPECT_FLOAT_EQ(progress::get(store(), keys::fuelcoun), 50.0f);  // the burn is never stored
}

TEST_F(FuelPanel, PausedGameTimeStopsTheClockAndTheBurn) {
    startPanel(50.0f, 0.0f);
    frames(20, 0.5);
    engine.time().setTimeScale(0.0f);
    frames(1000, 0.5);
    EXPECT_EQ(panel->timeFill->text, "0:10");
    EXPECT_EQ(gauge(), "50");
    engine.time().setTimeScale(1.0f);
    frames(2, 0.5);
    EXPECT_EQ(panel->timeFill->text, "0:11");
}

TEST_F(FuelPanel, AnEmptyTankShowsGameOverUntilRefilledAndTheGaugeStopsAtZero) {
    startPanel(10.0f, 0.0f);
    panel->fuelValSampl = 1.0f;
    frames(120, 0.5);
    EXPECT_FALSE(panel->gamePnl->activeSelf());  // 1.0 still runs
    frames(1, 0.5);                              // the minute passes: 0.0
    EXPECT_EQ(gauge(), "0");
    EXPECT_TRUE(panel->gamePnl->activeSelf());
    EXPECT_EQ(panel->nameTxt->text, "Game Over - No fuel");
    EXPECT_EQ(panel->loadTxt->text, "");
    EXPECT_EQ(panel->messText->text, "Re Fill fuel");
    panel->gamePnl->setActive(false);
    frames(121, 0.5);
    EXPECT_EQ(gauge(), "0") << "never below empty";
    EXPECT_FLOAT_EQ(panel->fuelValSampl, 0.0f);
    EXPECT_TRUE(panel->gamePnl->activeSelf());  // shown again every frame
    // An empty tank's full fill is a tankful and is priced as one.
    EXPECT_FLOAT_EQ(panel->fillValSampl, 100.0f);
    // Refilled (here by the free fill of a full tank), the game-over panel goes and the trip goes on.
    panel->silder->setValue(1.0f);
    gamecounvh::rewardFuel = 1;
    frames(1, 0.5);
    EXPECT_EQ(gauge(), "100");
    EXPECT_FALSE(panel->gamePnl->activeSelf());
}

TEST_F(FuelPanel, AFreeFillRequestIsHonouredOnceWithoutTouchingTheBalance) {
    startPanel(40.0f, 900.0f, 0.5f);
    gamecounvh::rewardFuel = 1;
    engine.frame(0.0);
    EXPECT_EQ(gamecounvh::rewardFuel, 0);
    EXPECT_FLOAT_EQ(progress::get(store(), keys::fuelcoun), 70.0f);
    EXPECT_EQ(gauge(), "70");
    EXPECT_FLOAT_EQ(progress::get(store(), keys::moneycoun), 900.0f);
    engine.frame(0.0);
    EXPECT_FLOAT_EQ(progress::get(store(), keys::fuelcoun), 70.0f);
}

class GasStation : public routetest::RouteTest {};

// The panel opens for the player bus only, and only once it stands: never while it rolls through,
// and once a visit, so a panel the player closed stays closed until the bus drives in again.
TEST_F(GasStation, ThePanelOpensOnceThePlayerBusStandsInTheStation) {
    auto& station = scene->createObject("station").addComponent<gasstatanh>();
    station.fuelPanel = &hidden("refuel panel");
    conbush::sped = 0.0f;
    for (const char* tag : {"cardetl", "", "busstonh"}) {
        station.onTriggerEnter(tagged(tag));
        station.onTriggerStay(tagged(tag));
    }
    EXPECT_FALSE(station.fuelPanel->activeSelf()) << "other bodies";

    bd::SceneObject& bus = tagged("busrodh");
    station.onTriggerEnter(bus);
    for (float speed : {40.0f, 12.0f, 1.0f}) {
        conbush::sped = speed;
        station.onTriggerStay(bus);
        EXPECT_FALSE(station.fuelPanel->activeSelf()) << "rolling at " << speed;
    }
    conbush::sped = 0.4f;
    station.onTriggerStay(bus);
    EXPECT_TRUE(station.fuelPanel->activeSelf()) << "standing";

    station.fuelPanel->setActive(false);  // the player closes it
    station.onTriggerStay(bus);
    EXPECT_FALSE(station.fuelPanel->activeSelf()) << "closed stays closed this visit";
    station.onTriggerEnter(bus);
    station.onTriggerStay(bus);
    EXPECT_TRUE(station.fuelPanel->activeSelf()) << "the next visit offers it again";
    conbush::sped = 0.0f;
}

TEST_F(GasStation, ThroughThePhysicsStepTheBusThatStandsInItOpensIt) {
    weightless();
    auto& o = scene->createObject("station");
    makeVolume(o, {0, 0, 5});
    auto& station = o.addComponent<gasstatanh>();
    station.fuelPanel = &hidden("refuel panel");
    conbush::sped = 0.0f;
    mover("cardetl", {0, 0, 0}, {0, 0, 5});
    steps(100);  // in and out again
    EXPECT_FALSE(station.fuelPanel->activeSelf());
    conbush::sped = 30.0f;  // the player's bus passing through
    mover("busrodh", {0, 0, 0}, {0, 0, 5});
    steps(40);
    EXPECT_FALSE(station.fuelPanel->activeSelf());
    conbush::sped = 0.0f;  // and standing
    steps(2);
    EXPECT_TRUE(station.fuelPanel->activeSelf());
}

}  // namespace
