// The autopilot driving the player's bus through its controls. On the island: whole trips to the
// terminal (a Colombo route by day, a hill route by night), the trip end paid and counted once,
// fuel bought when the tank would not last. On flat ground: it stands behind a vehicle in its
// lane without touching it, and gives the bus up the moment the player touches a pedal.
#include <algorithm>
#include <set>

#include "driving/Autopilot.h"
#include "driving/TripRecorder.h"
#include "driving/VELK_VButton.h"
#include "equipment/lightcontrolh.h"
#include "platform/core/Scene.h"
#include "platform/physics/RigidBody.h"
#include "platform/physics/StaticCollider.h"
#include "platform/ui/Button.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/RectTransform.h"
#include "progress/ProgressKeys.h"
#include "scenes/bus/BusModel.h"
#include "scenes/driving/DriveRun.h"
#include "scenes/driving/DrivingHud.h"
#include "scenes/island/IslandCache.h"
#include "tests/scenes/SceneFixture.h"

namespace {

using scenetest::SceneTest;
namespace keys = progress::keys;

class AutopilotTrip : public SceneTest {
protected:
    // Drives `options` to its end in frames of a tenth of a second; `tune` may adjust the autopilot.
    scenes::TripReport drive(const scenes::DriveOptions& options, void (*tune)(Autopilot&) = nullptr) {
        scenes::DriveSession session(*engine, options);
        EXPECT_TRUE(session.start());
        scene = &engine->scene();
        autopilot = scene->findFirstActive<Autopilot>();
        EXPECT_NE(autopilot, nullptr);
        if (tune && autopilot) tune(*autopilot);
        while (!session.finished()) {
            engine->frame(0.1);
            session.watch();
            if (autopilot && autopilot->follower().progress() > 20.0f) {
                const bool lit = scene->find("bus")->getComponent<lightcontrolh>()->frontLightLamp1->activeSelf();
                (lit ? lampsSeenOn : lampsSeenOff) = true;
            }
        }
        return session.report(0.0);
    }
    Autopilot* autopilot = nullptr;
    bool lampsSeenOn = false, lampsSeenOff = false;
};

struct WholeTrip {
    const char* code;
    bool night;
    const char* terminal;
};

void PrintTo(const WholeTrip& t, std::ostream* out) { *out << t.code << (t.night ? " by night" : " by day"); }

class AutopilotWholeTrip : public AutopilotTrip, public ::testing::WithParamInterface<WholeTrip> {};

// Every stop served, no collision, the bus standing in the terminal's bay, the trip's fares paid
// into the balance once and the trip end's experience added once, even as the bus stays in the bay;
// the trip-complete panel names the terminal reached.
TEST_P(AutopilotWholeTrip, DrivesTheRouteToItsTerminal) {
    const WholeTrip c = GetParam();
    const scenes::TripReport r = drive({.code = c.code, .night = c.night, .autopilot = true, .timeLimit = 900});
    EXPECT_TRUE(r.terminalReached) << r.why;
    EXPECT_EQ(r.terminal, c.terminal);
    EXPECT_EQ(r.panel, std::string("Arrived at ") + c.terminal);
    EXPECT_GT(r.stopsPlanned, 0);
    EXPECT_EQ(r.stopsServed, r.stopsPlanned);
    EXPECT_EQ(r.collisions, 0) << "first hit: " << r.firstHit;
    EXPECT_FLOAT_EQ(r.fares, 100.0f * float(r.stopsPlanned));
    EXPECT_FLOAT_EQ(r.balanceAfter, r.balanceBefore + r.fares) << "the fares are paid in at the terminal";
    EXPECT_EQ(r.experienceAfter, r.experienceBefore + 2 + r.playerCheckpoints);
    EXPECT_EQ(lampsSeenOn, c.night) << "head lamps by night, all the way";
    EXPECT_EQ(lampsSeenOff, !c.night) << "and not by day";
    // A rival still on its way when the bus stands in its bay is the slower of the two.
    EXPECT_TRUE(r.opponentTime < 0.0 || r.gameTime <= 1.5 * r.opponentTime)
        << "a serving bus can still race the opponent: " << r.gameTime << " s against " << r.opponentTime << " s";

    // Standing on in the bay pays and counts nothing more.
    for (int i = 0; i < 100; ++i) engine->frame(0.1);
    EXPECT_FLOAT_EQ(progress::get(engine->prefs(), keys::moneycoun), r.balanceAfter);
    EXPECT_EQ(progress::get(engine->prefs(), keys::exprVal), r.experienceAfter);
    EXPECT_FLOAT_EQ(progress::get(engine->prefs(), keys::moneyern), 0.0f);
}

// A Colombo route by day, and one from Badulla in the hills by night.
INSTANTIATE_TEST_SUITE_P(Routes, AutopilotWholeTrip,
                         ::testing::Values(WholeTrip{"r2g", false, "Galle"}, WholeTrip{"r320n", true, "Balangoda"}),
                         [](const ::testing::TestParamInfo<WholeTrip>& trip) { return std::string(trip.param.code); });

// With a reserve that the tank cannot hold, the autopilot stops at the route's filling station and
// buys through the refuel panel, and still serves every stop.
TEST_F(AutopilotTrip, BuysFuelWhenTheTankWouldNotLast) {
    const scenes::TripReport r =
        drive({.code = "r122r", .autopilot = true, .timeLimit = 900}, [](Autopilot& a) { a.fuelReserve = 95.0f; });
    EXPECT_TRUE(r.terminalReached) << r.why;
    EXPECT_EQ(autopilot->fuelStops(), 1);
    EXPECT_GT(r.fuelBought, 70.0f);
    EXPECT_EQ(r.stopsServed, r.stopsPlanned);
    EXPECT_NEAR(r.balanceAfter, r.balanceBefore + r.fares - 10.0f * r.fuelBought, 1.0f) << "Rs 10 a unit";
}

// Without the autopilot the report counts what the player did: a stop served by hand, and a drive
// that ran out of time on the way.
TEST_F(AutopilotTrip, TheReportCountsThePlayersOwnStops) {
    scenes::DriveSession session(*engine, {.code = "r2g", .timeLimit = 20});
    ASSERT_TRUE(session.start());
    scene = &engine->scene();
    EXPECT_EQ(scene->findFirstActive<Autopilot>(), nullptr);
    bd::SceneObject* stop = scene->find("whelRod0")->findChild("stop");
    const bd::Placement at = stop->findChild("transformMod")->transform().placement();
    bd::SceneObject& bus = *scene->find("bus");
    bus.transform().setPosition(at.position + glm::vec3(0, 0.2f, 0));
    bus.transform().setRotation(at.rotation);
    for (const auto& o : scene->objects())
        if (o->name == "door" && o->activeInHierarchy()) {
            o->getComponent<bd::Button>()->click();
            break;
        }
    while (!session.finished()) {
        engine->frame(0.1);
        session.watch();
    }
    const scenes::TripReport r = session.report(1.0);
    EXPECT_EQ(r.stopsPlanned, 5);
    EXPECT_EQ(r.stopsServed, 1);
    EXPECT_FLOAT_EQ(r.fares, 100.0f);
    EXPECT_FALSE(r.terminalReached);
    EXPECT_EQ(r.why, "time limit");
    EXPECT_FALSE(r.ok());
}

class AutopilotOnFlatGround : public SceneTest {
protected:
    Autopilot* ap = nullptr;
    TripRecorder* recorder = nullptr;
    scenes::BusModel bus;
    scenes::DrivingHud hud;
    bd::RigidBody* parked = nullptr;

    // A straight 600 m path north (or `path`); a box the size of a bus stands `parkedAt` m north of
    // the start on the straight, `parkedRight` m right of the lane's middle and turned `parkedTurn`
    // degrees to the right.
    void build(float parkedAt, std::vector<bd::Vec3> path = {}, float parkedRight = 0.0f, float parkedTurn = 0.0f) {
        auto& ground = scene->createObject("ground");
        ground.transform().setPosition({0, -0.5f, 0});
        ground.addComponent<bd::StaticCollider>(bd::StaticColliderDef{.shape = bd::makeBoxShape({2000, 0.5f, 2000})});
        bus = scenes::buildBus(*scene, bd::Placement{{0, 0.2f, 0}, {1, 0, 0, 0}});
        hud = scenes::buildDrivingHud(*scene, *bus.controller);
        VELK_CarController::steerRoun = 1;
        auto& other = scene->createObject("parkedLorry");
        other.transform().setPosition({parkedRight, 1.6f, parkedAt});
        other.transform().setRotation(glm::angleAxis(glm::radians(parkedTurn), bd::Vec3(0, 1, 0)));
        parked = &other.addComponent<bd::RigidBody>(
            bd::RigidBodyDef{.mass = 8000, .boxes = {{{0, 0, 0}, {1.25f, 1.5f, 6.0f}}}});
        recorder = &bus.bus->addComponent<TripRecorder>();
        recorder->road = {&ground};
        ap = &bus.bus->addComponent<Autopilot>();
        ap->controller = bus.controller;
        ap->accelerator = hud.accelerator;
        ap->brake = hud.brake;
        ap->handbrake = hud.handbrake;
        ap->wheel = hud.wheel;
        ap->traffic = {parked};
        for (const char* name : {"accelerator", "brake", "handbrake", "steerwheel"})
            ap->playerControls.push_back(scene->find(name));
        if (path.empty())
            for (float z = 0.0f; z <= 600.0f; z += 5.0f) path.push_back({0, 0, z});
        ap->path = std::move(path);
        PathFollower along;
        along.setPath(ap->path);
        ap->halts = {{Autopilot::HaltKind::Terminal, along.length() - 2.0f, -1}};
        engine->frame(0.0);
    }
    float speed() const { return glm::length(bus.controller->_rgbd->velocity()); }
};

// A bus-sized vehicle standing in the lane, and one standing in the other lane but turned so that
// its front corner reaches into the bus's lane: the bus stands behind either without touching it,
// and drives on to its terminal once it has gone.
TEST_F(AutopilotOnFlatGround, StandsBehindAVehicleInItsLane) {
    struct Case {
        const char* what;
        float right, turn;
    };
    for (const Case c : {Case{"in the lane", 0.0f, 0.0f}, Case{"askew from the other lane", 3.5f, -25.0f}}) {
        SCOPED_TRACE(c.what);
        fresh();
        build(200.0f, {}, c.right, c.turn);
        for (int i = 0; i < 60 * 50; ++i) steps(1);
        const float gap = (parked->transform().position().z - 6.0f) - (bus.bus->transform().position().z + 6.0f);
        EXPECT_LT(speed(), 0.3f);
        EXPECT_GT(gap, 3.0f);
        EXPECT_LT(gap, 25.0f);
        EXPECT_EQ(recorder->collisions(), 0) << recorder->firstHit();
        EXPECT_FALSE(ap->arrived());

        // The vehicle pulls off the road; the bus drives on to its terminal.
        parked->setPlacement({{30, 1.6f, 200}, {1, 0, 0, 0}});
        for (int i = 0; i < 90 * 50 && !ap->arrived(); ++i) steps(1);
        EXPECT_TRUE(ap->arrived());
        EXPECT_NEAR(ap->follower().progress(), 598.0f, 4.0f);
    }
}

// Bends of 80 m radius to the left and then to the right, taken at the speed the plan allows (well
// above the speed where the wheel starts to turn the road wheels less): the bus keeps within its
// lane's margin on both, never over the middle line on the left-hander nor onto the verge on the
// right-hander, and reaches the end.
TEST_F(AutopilotOnFlatGround, KeepsItsLaneThroughBendsAtSpeed) {
    std::vector<bd::Vec3> path;
    for (float z = 0.0f; z < 150.0f; z += 5.0f) path.push_back({0, 0, z});
    const float r = 80.0f;
    for (float a = 0.0f; a < 1.5708f; a += 0.05f) path.push_back({-r + r * std::cos(a), 0, 150.0f + r * std::sin(a)});
    for (float a = 0.0f; a < 1.5708f; a += 0.05f)
        path.push_back({-r - r * std::sin(a), 0, 150.0f + r + r - r * std::cos(a)});
    for (float d = 0.0f; d <= 200.0f; d += 5.0f) path.push_back({-2.0f * r, 0, 150.0f + 2.0f * r + d});
    build(-400.0f, path);
    float worst = 0.0f, fastestInBend = 0.0f;
    for (int i = 0; i < 120 * 50 && !ap->arrived(); ++i) {
        steps(1);
        const float s = ap->follower().progress();
        if (s < 40.0f || speed() < 3.0f) continue;
        worst = std::max(worst, ap->follower().offPath());
        if (s > 170.0f && s < 150.0f + 3.14f * r - 20.0f) fastestInBend = std::max(fastestInBend, speed());
    }
    EXPECT_TRUE(ap->arrived());
    EXPECT_GT(fastestInBend, 10.0f);
    EXPECT_LT(worst, 0.6f);
    EXPECT_EQ(recorder->collisions(), 0) << recorder->firstHit();
}

// A finger on the brake pedal: the autopilot lets go of its pedals and the wheel, the player's
// brake holds; handed back, it drives on.
TEST_F(AutopilotOnFlatGround, ThePlayerTakesOverWithAPedal) {
    build(5000.0f);
    steps(50 * 15);
    ASSERT_TRUE(hud.accelerator->value) << "the autopilot is pulling away";
    const bd::Vec2 at = scene->find("brake")->getComponent<bd::RectTransform>()->screenPivot();
    scene->service<bd::EventSystem>().pointerDown(0, at);
    steps(1);
    EXPECT_FALSE(ap->driving());
    EXPECT_TRUE(hud.brake->value);
    EXPECT_FALSE(hud.accelerator->value);
    EXPECT_FALSE(hud.wheel->wheelBeingHeld);
    steps(50 * 3);
    EXPECT_FALSE(hud.accelerator->value) << "nothing presses the accelerator while the player drives";
    scene->service<bd::EventSystem>().pointerUp(0, at);
    steps(1);
    ap->handBack();
    steps(50 * 8);
    EXPECT_TRUE(ap->driving());
    EXPECT_GT(glm::dot(bus.controller->_rgbd->velocity(), bus.bus->transform().forward()), 3.0f);
}

}  // namespace

namespace {

// `--drive all` drives the twenty codes the menu can store, once each, then "r0" and a code no
// table holds (the fallback route); never "r2b", which no menu choice stores.
TEST(DriveAllCodes, TheMenuRoutesThenR0AndAnUnknownCode) {
    const std::vector<std::string> codes = scenes::allDriveCodes();
    ASSERT_EQ(codes.size(), 22u);
    EXPECT_EQ(std::set<std::string>(codes.begin(), codes.end()).size(), 22u);
    EXPECT_EQ(codes[20], "r0");
    EXPECT_EQ(scenes::loadedIsland()->world.route(codes[21]), nullptr);
    EXPECT_EQ(std::count(codes.begin(), codes.end(), "r2b"), 0);
    for (const char* code : {"r2g", "r32k", "r31n", "r320n", "r998b"})
        EXPECT_EQ(std::count(codes.begin(), codes.end(), code), 1) << code;
}

}  // namespace
