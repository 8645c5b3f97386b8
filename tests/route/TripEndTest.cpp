// Route end: the destination pays the trip's earnings in (once per driving scene), checkpoints go
// to the bus that arrives first, and moving objects leave the scene at "busstonh" volumes.
#include <gtest/gtest.h>

#include <string>

#include "platform/app/SceneLoader.h"
#include "platform/ui/Slider.h"
#include "progress/ProgressKeys.h"
#include "route/begencarh.h"
#include "route/busstoph.h"
#include "route/cartravh.h"
#include "tests/route/RouteFixture.h"
#include "tests/support/Gate.h"

namespace {

namespace keys = progress::keys;

// Gives each test a wired destination whose start has already run. The panel begins hidden, so an
// active panel later can only mean that the trip end was handled.
class Destination : public routetest::RouteTest {
protected:
    busstoph* end = nullptr;

    void SetUp() override {
        RouteTest::SetUp();
        makeDestination();
    }
    // The destination with its panel and labels, its start run.
    void makeDestination() {
        // Repoints end at a component in the current scene, so a test that calls freshScene must
        // call this again before it uses end.
        end = &scene->createObject("destination").addComponent<busstoph>();
        end->gameOveh = &hidden("trip complete panel");
        end->routeDrec = "Colombo to Galle";
        end->completedTxt = &label("completed");
        end->txt = &label("total");
        end->txthNam = &label("route name");
        end->loadPla = &hidden("loading panel");
        end->slider = &scene->createObject("loading bar").addComponent<bd::Slider>();
        // A frame of zero length runs the component's start without advancing time. The route name
        // label is filled here, before a test body begins.
        engine.frame(0.0);
    }
};

// The fixture never writes this label itself, so the text can only have come from the component
// copying routeDrec.
TEST_F(Destination, StartShowsTheRouteDescription) { EXPECT_EQ(end->txthNam->text, "Colombo to Galle"); }

// Calls the trigger handler directly, without physics, to check the sums of one trip end: earnings
// move to the balance, experience rises by 2 and the total shows what was paid in.
TEST_F(Destination, PlayerBusPaysTheEarningsIntoTheBalance) {
    struct Case {
        const char* what;
        bool earningsStored;
        float earnings, balance;
        float balanceAfter;
        const char* total;
    };
    // The totals also pin the number format: a whole amount prints without decimals (Rs300), while
    // 250.5 keeps its fraction.
    const Case cases[] = {
        {"a trip's fares", true, 300.0f, 1000.0f, 1300.0f, "Total - Rs300"},
        {"a fraction left from an old store", true, 250.5f, 0.0f, 250.5f, "Total - Rs250.5"},
        {"two trips' fares at once", true, 700.0f, 27000.0f, 27700.0f, "Total - Rs700"},
        {"no stop served ever", false, 0.0f, 500.0f, 500.0f, "Total - Rs0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        freshScene();
        makeDestination();
        // The progress store outlives freshScene, so experience and balance are written anew for
        // each case. Starting at 5 rather than 0 shows that the trip end adds 2 and does not
        // simply store 2.
        progress::set(store(), keys::exprVal, 5);
        if (c.earningsStored) progress::set(store(), keys::moneyern, c.earnings);
        progress::set(store(), keys::moneycoun, c.balance);
        end->onTriggerEnter(tagged("busrodh"));
        EXPECT_EQ(progress::get(store(), keys::exprVal), 7);
        // Earnings must go back to zero once paid, or the next scene's trip end would pay the same
        // fares again.
        EXPECT_EQ(progress::get(store(), keys::moneyern), 0.0f);
        EXPECT_FLOAT_EQ(progress::get(store(), keys::moneycoun), c.balanceAfter);
        EXPECT_EQ(end->txt->text, c.total);
        EXPECT_EQ(end->completedTxt->text, "You have not passed shadow bus");
        EXPECT_TRUE(end->gameOveh->activeSelf());
    }
}

TEST_F(Destination, OneTripEndPerDrivingSceneAndOtherBodiesAreIgnored) {
    progress::set(store(), keys::moneyern, 300.0f);
    progress::set(store(), keys::moneycoun, 1000.0f);
    // None of these tags is the player bus, so the panel, the experience and the stored earnings
    // must all stay as they were.
    for (const char* tag : {"cardetl", "busstonh", ""}) end->onTriggerEnter(tagged(tag));
    EXPECT_FALSE(end->gameOveh->activeSelf());
    EXPECT_EQ(progress::get(store(), keys::exprVal), 0);
    EXPECT_EQ(progress::get(store(), keys::moneyern), 300.0f);

    // Another terminal of the same route object, sharing the panel and its labels.
    auto& other = scene->createObject("other terminal").addComponent<busstoph>();
    // With the labels shared, a second trip end at the other terminal would overwrite the total,
    // which the check on the text below would catch.
    other.gameOveh = end->gameOveh;
    other.txt = end->txt;
    other.completedTxt = end->completedTxt;
    engine.frame(0.0);

    end->onTriggerEnter(tagged("busrodh"));
    EXPECT_EQ(end->txt->text, "Total - Rs300");
    // New earnings make a repeated trip end visible: it would pay 100 more, giving a balance of
    // 1400, an experience of 4 and a total of Rs100.
    progress::set(store(), keys::moneyern, 100.0f);  // a stop served after the trip end
    end->onTriggerEnter(tagged("busrodh"));          // out of the volume and back in
    other.onTriggerEnter(tagged("busrodh"));         // on into the other terminal
    // One trip end only, despite three entries at two terminals: 0 + 2 = 2 here, and 1000 + 300 =
    // 1300 in the balance.
    EXPECT_EQ(progress::get(store(), keys::exprVal), 2);
    EXPECT_EQ(progress::get(store(), keys::moneycoun), 1300.0f);
    EXPECT_EQ(end->txt->text, "Total - Rs300");  // the panel keeps the trip's own total
    // Fares not paid in by this scene wait for the next trip end.
    EXPECT_EQ(progress::get(store(), keys::moneyern), 100.0f);

    // The next driving scene has a trip end of its own.
    freshScene();
    makeDestination();
    end->onTriggerEnter(tagged("busrodh"));
    // Experience and balance carry on from the previous scene: 2 + 2 = 4, and 1300 plus the
    // waiting 100 gives 1400.
    EXPECT_EQ(progress::get(store(), keys::exprVal), 4);
    EXPECT_EQ(progress::get(store(), keys::moneycoun), 1400.0f);
    EXPECT_EQ(end->txt->text, "Total - Rs100");
}

// Holds the next scene's build halfway, so that the loading state can be examined before the
// switch happens.
TEST_F(Destination, LoadlevelRaisesTheAdvertFlagAndLogsTheBar) {
    testsupport::Gate building;
    engine.scenes().add(1, "next trip", [&](bd::Scene& s) {
        // The build stops here until release is called. It runs beside the test thread, which
        // meanwhile goes on to draw a frame.
        building.arriveAndWait();
        s.createObject("next trip object");
    });
    end->loadlevel(1);
    EXPECT_EQ(managergol::showClk, 1);
    EXPECT_TRUE(end->loadPla->activeSelf());
    building.waitReached();
    // Clears earlier output, so the bar value found below must have been logged by the one frame
    // that follows.
    engine.log().clearHistory();
    engine.frame(1.0 / 60.0);
    EXPECT_NE(engine.log().history().find("0.000000"), std::string::npos);  // bar value, still at 0
    // Must come before waitForBuilds; otherwise the build would still be held at the gate and the
    // wait would not end.
    building.release();
    engine.service<bd::SceneLoader>().waitForBuilds();
    // The finished scene is looked for only after another frame. The check asks the engine for its
    // current scene, because the fixture's pointer was set before the load.
    engine.frame(1.0 / 60.0);
    EXPECT_EQ(engine.scene().name(), "next trip");
}

TEST_F(Destination, ThroughThePhysicsStepThePlayerBusEndsTheTrip) {
    weightless();
    makeVolume(end->object(), {0, 0, 5});
    progress::set(store(), keys::moneyern, 200.0f);
    // The opponent runs first and alone, so the hidden panel after its steps is a result for its
    // tag only.
    mover("cardetl", {4, 0, 0}, {0, 0, 5});
    steps(100);
    EXPECT_FALSE(end->gameOveh->activeSelf());
    mover("busrodh", {0, 0, 0}, {0, 0, 5});
    steps(100);  // in at z = 2.5 and out again: one entry
    EXPECT_TRUE(end->gameOveh->activeSelf());
    // One entry adds 2 to an experience of 0, and the 200 of earnings becomes the whole balance.
    EXPECT_EQ(progress::get(store(), keys::exprVal), 2);
    EXPECT_EQ(progress::get(store(), keys::moneycoun), 200.0f);
}

// Checkpoints made here write to one message, one count and one banner, so a later checkpoint
// replaces the text of an earlier one.
class Checkpoint : public routetest::RouteTest {
protected:
    bd::Text* message = nullptr;
    bd::Text* count = nullptr;
    bd::SceneObject* banner = nullptr;

    void SetUp() override {
        RouteTest::SetUp();
        makeLabels();
    }
    // The message, count and banner shared by the route's checkpoints.
    void makeLabels() {
        message = &label("checkpoint message");
        count = &label("checkpoint count");
        banner = &hidden("checkpoint banner");
    }
    // Wires a new checkpoint to the shared labels. The place ends up both in the object's name and
    // in the message shown. Unlike makeDestination it runs no frame, so tests may call the handler
    // before one has passed.
    begencarh& makeCheckpoint(const std::string& place) {
        auto& c = scene->createObject("checkpoint " + place).addComponent<begencarh>();
        c.car = message;
        c.carExpv = count;
        c.locatBus = place;
        c.carBegn = banner;
        return c;
    }
    // This is the number behind the "Exp - n" label, while exprVal is the running total. Each
    // checkpoint won by the player adds 1 to both.
    std::int32_t tripCount() { return progress::get(store(), keys::exprCou); }
    std::int32_t experience() { return progress::get(store(), keys::exprVal); }
};

TEST_F(Checkpoint, TheFirstBusTakesItAndTheSecondGetsNothing) {
    struct Case {
        const char* first;
        const char* second;
        const char* message;
        int points;
    };
    // The last case sends the same bus in twice, which must still score a single point.
    const Case cases[] = {
        {"cardetl", "busrodh", "Opponent bus reach to Galle before you", 0},
        {"busrodh", "cardetl", "You reach to Galle before opponent", 1},
        {"busrodh", "busrodh", "You reach to Galle before opponent", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.first) + " then " + c.second);
        freshScene();
        makeLabels();
        progress::set(store(), keys::exprCou, 0);
        // Starting at 10 separates the two counters: after a win the total is 11, yet the label
        // must read "Exp - 1".
        progress::set(store(), keys::exprVal, 10);
        auto& point = makeCheckpoint("Galle");
        point.onTriggerEnter(tagged(c.first));
        // The object is already inactive, but a direct call still reaches the handler, so the
        // component itself has to ignore the late arrival.
        point.onTriggerEnter(tagged(c.second));  // same step, delivered after the first
        EXPECT_EQ(message->text, c.message);
        EXPECT_TRUE(banner->activeSelf());
        EXPECT_FALSE(point.object().activeSelf());
        EXPECT_EQ(tripCount(), c.points);
        EXPECT_EQ(experience(), 10 + c.points);
        EXPECT_EQ(count->text, c.points ? "Exp - 1" : "");
    }
}

TEST_F(Checkpoint, OtherBodiesLeaveItOpen) {
    auto& point = makeCheckpoint("Galle");
    // The upper-case tag shows that the comparison is case-sensitive.
    for (const char* tag : {"", "busstonh", "BUSRODH"}) point.onTriggerEnter(tagged(tag));
    EXPECT_TRUE(point.object().activeSelf());
    EXPECT_FALSE(banner->activeSelf());
    EXPECT_EQ(message->text, "");
    EXPECT_EQ(experience(), 0);
}

// Three separate components continue one count, which therefore has to live in the store and not
// in the checkpoint.
TEST_F(Checkpoint, PlayerCheckpointsCountUpThroughTheTrip) {
    auto& first = makeCheckpoint("Panadura");
    auto& second = makeCheckpoint("Kalutara");
    auto& third = makeCheckpoint("Bentota");
    first.onTriggerEnter(tagged("busrodh"));
    EXPECT_EQ(count->text, "Exp - 1");
    second.onTriggerEnter(tagged("busrodh"));
    EXPECT_EQ(count->text, "Exp - 2");
    third.onTriggerEnter(tagged("cardetl"));
    EXPECT_EQ(message->text, "Opponent bus reach to Bentota before you");
    EXPECT_EQ(count->text, "Exp - 2");  // the opponent's checkpoint leaves the count alone
    EXPECT_EQ(tripCount(), 2);
    EXPECT_EQ(experience(), 2);
}

TEST_F(Checkpoint, BothBusesArrivingInOneStepGiveOneWinner) {
    weightless();
    auto& point = makeCheckpoint("Galle");
    // The volume is wide enough for both buses, which start level at x = -1 and x = 1 with equal
    // speed and so reach it together.
    makeVolume(point.object(), {0, 0, 5}, {3, 2, 1});
    mover("busrodh", {-1, 0, 0}, {0, 0, 5});
    mover("cardetl", {1, 0, 0}, {0, 0, 5});
    steps(60);
    EXPECT_FALSE(point.object().activeSelf());
    // Which entry is delivered first is left open. Either message is accepted, and the points must
    // then agree with the winner it names.
    const bool playerWon = message->text == "You reach to Galle before opponent";
    const bool opponentWon = message->text == "Opponent bus reach to Galle before you";
    EXPECT_TRUE(playerWon || opponentWon) << message->text;
    EXPECT_EQ(tripCount(), playerWon ? 1 : 0);
    EXPECT_EQ(experience(), playerWon ? 1 : 0);
}

// Adds nothing to the route fixture; it only groups the tests of cartravh under their own name.
class SceneLeaver : public routetest::RouteTest {};

TEST_F(SceneLeaver, OnlyABusstonhContactTakesTheObjectOut) {
    auto& car = scene->createObject("traffic car").addComponent<cartravh>();
    // The last tag has a trailing space, so a comparison by prefix would wrongly take the car out.
    for (const char* tag : {"busrodh", "cardetl", "", "busstonh "}) car.onTriggerEnter(tagged(tag));
    EXPECT_TRUE(car.object().activeSelf());
    car.onTriggerEnter(tagged("busstonh"));
    EXPECT_FALSE(car.object().activeSelf());
}

TEST_F(SceneLeaver, ThroughThePhysicsStepEitherSideMayBeTheVolume) {
    weightless();
    // A moving car meets a "busstonh" volume at the end of the road.
    auto& end = tagged("busstonh");
    makeVolume(end, {0, 0, 5});
    bd::RigidBody& car = mover("traffic", {0, 0, 0}, {0, 0, 5});
    car.object().addComponent<cartravh>();
    // A volume that carries cartravh meets a "busstonh" body.
    auto& sweeper = scene->createObject("sweeper");
    // Placed 20 along x from the first pair, so neither moving body meets the other pair's volume.
    makeVolume(sweeper, {20, 0, 5});
    sweeper.addComponent<cartravh>();
    mover("busstonh", {20, 0, 0}, {0, 0, 5});
    steps(40);
    EXPECT_FALSE(car.object().activeSelf());
    EXPECT_FALSE(sweeper.activeSelf());
    // The contact removes only the side that carries cartravh; the "busstonh" volume stays for the
    // next object.
    EXPECT_TRUE(end.activeSelf());
}

}  // namespace
