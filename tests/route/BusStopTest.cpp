// Bus stops: arrival sets the reset point, boarding pays once when the bus stands (below 1) with
// the door open, and the message line's 2-second timers run in game time, each on its own.
#include <gtest/gtest.h>

#include <string>

#include "progress/ProgressKeys.h"
#include "route/conbush.h"
#include "tests/route/RouteFixture.h"

namespace {

using routetest::samePlacement;

const bd::Placement kStopPlacement{{40, 0, 120}, bd::angleAxis(90, bd::kUp)};
const bd::Placement kEarlierResetPoint{{0, 0, 0}, bd::angleAxis(0, bd::kUp)};

class BusStop : public routetest::RouteTest {
protected:
    bd::SceneObject* player = nullptr;
    bd::SceneObject* opponent = nullptr;

    void SetUp() override {
        RouteTest::SetUp();
        player = &tagged("busrodh");
        opponent = &tagged("cardetl");
        VELK_CarController::transformRod = kEarlierResetPoint;
    }
    // A stop wired as the scene wires it, its start run.
    conbush& makeStop(const std::string& name = "stop") {
        auto& o = scene->createObject(name);
        auto& stop = o.addComponent<conbush>();
        stop.busraod = &scene->createObject(name + " passengers");
        stop.moneyText = &label(name + " money");
        stop.detlTxt = &label(name + " message");
        stop.transformMod = kStopPlacement;
        engine.frame(0.0);
        return stop;
    }
    float earnings() { return progress::get(store(), progress::keys::moneyern); }
    void frames(int n, double seconds) {
        for (int i = 0; i < n; ++i) engine.frame(seconds);
    }
};

TEST_F(BusStop, ArrivalOfThePlayerBusAnnouncesTheStopAndMovesTheResetPoint) {
    auto& stop = makeStop();
    EXPECT_TRUE(samePlacement(*stop.transformCol, kStopPlacement));  // copied at start
    for (const char* tag : {"cardetl", "", "busstonh", "Busrodh"}) stop.onTriggerEnter(tagged(tag));
    EXPECT_EQ(stop.busSlow, 0);
    EXPECT_EQ(stop.detlTxt->text, "");
    EXPECT_TRUE(samePlacement(*VELK_CarController::transformRod, kEarlierResetPoint));

    stop.onTriggerEnter(*player);
    EXPECT_EQ(stop.busSlow, 1);
    EXPECT_EQ(stop.busloadh, 0);
    EXPECT_EQ(stop.detlTxt->text, "Bus stop");
    EXPECT_TRUE(samePlacement(*VELK_CarController::transformRod, kStopPlacement));
}

TEST_F(BusStop, BoardingNeedsTheArrivedPlayerBusStandingWithTheDoorOpen) {
    struct Case {
        const char* what;
        float speed;
        int door;
        bool arrived;
        bool playerStays;
        bool served;
    };
    const Case cases[] = {
        {"just below 1, door open", 0.99f, 1, true, true, true},
        {"standing still, door open", 0.0f, 1, true, true, true},
        {"exactly 1", 1.0f, 1, true, true, false},
        {"driving", 12.0f, 1, true, true, false},
        {"door closed", 0.0f, 0, true, true, false},
        {"door flag not exactly 1", 0.0f, 2, true, true, false},
        {"never arrived", 0.0f, 1, false, true, false},
        {"opponent standing in it", 0.0f, 1, true, false, false},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        progress::set(store(), progress::keys::moneyern, 0.0f);
        auto& stop = makeStop("stop " + std::to_string(n++));
        if (c.arrived) stop.onTriggerEnter(*player);
        conbush::sped = c.speed;
        conbush::doorOpen = c.door;
        stop.onTriggerStay(c.playerStays ? *player : *opponent);
        EXPECT_EQ(earnings(), c.served ? 100.0f : 0.0f);
        EXPECT_EQ(stop.busloadh, c.served ? 1 : 0);
        EXPECT_EQ(stop.busSlow, c.served || !c.arrived ? 0 : 1);
        EXPECT_EQ(stop.busraod->activeSelf(), !c.served);
        EXPECT_EQ(stop.detlTxt->text, c.served ? "lets go" : (c.arrived ? "Bus stop" : ""));
    }
}

TEST_F(BusStop, ServingAddsOneHundredOnceAndShowsTheWholeTotal) {
    progress::set(store(), progress::keys::moneyern, 250.7f);
    auto& stop = makeStop();
    stop.onTriggerEnter(*player);
    conbush::sped = 0.0f;
    conbush::doorOpen = 1;
    for (int i = 0; i < 5; ++i) stop.onTriggerStay(*player);  // several colliders, several steps
    EXPECT_FLOAT_EQ(earnings(), 350.7f);
    EXPECT_EQ(stop.moneyText->text, "+ Rs 350");
    EXPECT_FALSE(stop.busraod->activeSelf());

    // Driving out and back in: announced again and the reset point moves again, but no second fare.
    VELK_CarController::transformRod = kEarlierResetPoint;
    stop.onTriggerEnter(*player);
    stop.onTriggerStay(*player);
    EXPECT_EQ(stop.detlTxt->text, "Bus stop");
    EXPECT_EQ(stop.busSlow, 1);
    EXPECT_EQ(stop.busloadh, 1);
    EXPECT_TRUE(samePlacement(*VELK_CarController::transformRod, kStopPlacement));
    EXPECT_FLOAT_EQ(earnings(), 350.7f);

    // Every stop pays on its own into the same trip total.
    auto& next = makeStop("next stop");
    next.onTriggerEnter(*player);
    next.onTriggerStay(*player);
    EXPECT_FLOAT_EQ(earnings(), 450.7f);
    EXPECT_EQ(next.moneyText->text, "+ Rs 450");
}

TEST_F(BusStop, DoorOpenedEarlyOrLateServesAtTheFirstStepThatMeetsTheRule) {
    auto& early = makeStop("early");
    conbush::doorOpen = 1;  // opened before arriving
    conbush::sped = 8.0f;
    early.onTriggerEnter(*player);
    early.onTriggerStay(*player);
    EXPECT_EQ(early.busloadh, 0);
    conbush::sped = 0.5f;
    early.onTriggerStay(*player);
    EXPECT_EQ(early.busloadh, 1);

    // Standing with the door closed earns nothing until the door opens.
    auto& late = makeStop("late");
    conbush::doorOpen = 0;
    late.onTriggerEnter(*player);
    for (int i = 0; i < 3; ++i) late.onTriggerStay(*player);
    EXPECT_EQ(late.busloadh, 0);
    conbush::doorOpen = 1;
    late.onTriggerStay(*player);
    EXPECT_EQ(late.busloadh, 1);
    EXPECT_FLOAT_EQ(earnings(), 200.0f);

    // Driving through without stopping keeps the stop waiting for the bus to come back.
    auto& passed = makeStop("passed");
    conbush::sped = 30.0f;
    passed.onTriggerEnter(*player);
    passed.onTriggerStay(*player);
    conbush::sped = 0.0f;
    passed.onTriggerEnter(*player);
    passed.onTriggerStay(*player);
    EXPECT_EQ(passed.busloadh, 1);
}

TEST_F(BusStop, EachMessageTimerEmptiesTheLineTwoGameSecondsAfterItsOwnStart) {
    auto& stop = makeStop();
    conbush::doorOpen = 1;
    stop.onTriggerEnter(*player);  // arrival timer: empties at 2.0 s
    frames(15, 0.1);
    stop.onTriggerStay(*player);  // served at 1.5 s: boarding timer empties at 3.5 s
    EXPECT_EQ(stop.detlTxt->text, "lets go");
    frames(4, 0.1);
    EXPECT_EQ(stop.detlTxt->text, "lets go");  // 1.9 s
    frames(1, 0.1);
    EXPECT_EQ(stop.detlTxt->text, "");  // 2.0 s: the arrival's timer takes "lets go" down too
    stop.detlTxt->text = "shown later";
    frames(14, 0.1);
    EXPECT_EQ(stop.detlTxt->text, "shown later");  // 3.4 s
    frames(1, 0.1);
    EXPECT_EQ(stop.detlTxt->text, "");  // 3.5 s: the boarding timer ran on its own
}

TEST_F(BusStop, PausedGameTimeHoldsTheMessage) {
    auto& stop = makeStop();
    stop.onTriggerEnter(*player);
    engine.time().setTimeScale(0.0f);
    frames(600, 0.1);  // a minute of real time in the pause menu
    EXPECT_EQ(stop.detlTxt->text, "Bus stop");
    engine.time().setTimeScale(1.0f);
    frames(19, 0.1);
    EXPECT_EQ(stop.detlTxt->text, "Bus stop");
    frames(1, 0.1);
    EXPECT_EQ(stop.detlTxt->text, "");
}

TEST_F(BusStop, StopWithoutAPlacementOfItsOwnKeepsTheResetPoint) {
    auto& stop = makeStop();
    stop.transformCol.reset();
    stop.onTriggerEnter(*player);
    EXPECT_EQ(stop.detlTxt->text, "Bus stop");
    EXPECT_TRUE(samePlacement(*VELK_CarController::transformRod, kEarlierResetPoint));
}

TEST_F(BusStop, ThroughThePhysicsStepTheBusIsServedOnceWhileStandingInside) {
    weightless();
    auto& stop = makeStop();
    makeVolume(stop.object(), {0, 0, 10}, {3, 2, 3});
    bd::RigidBody& bus = mover("busrodh", {0, 0, 0}, {0, 0, 5});  // 0.1 m per step
    conbush::sped = 18.0f;
    conbush::doorOpen = 1;
    steps(80);  // the 1 m body meets the volume (z 7 to 13) after 65 steps of 0.1 m
    EXPECT_EQ(stop.detlTxt->text, "Bus stop");
    EXPECT_TRUE(samePlacement(*VELK_CarController::transformRod, kStopPlacement));
    EXPECT_EQ(stop.busloadh, 0);  // still rolling

    bus.setVelocity({0, 0, 0});
    conbush::sped = 0.0f;
    steps(30);
    EXPECT_EQ(stop.busloadh, 1);
    EXPECT_FLOAT_EQ(earnings(), 100.0f);
    EXPECT_FALSE(stop.busraod->activeSelf());
}

}  // namespace
