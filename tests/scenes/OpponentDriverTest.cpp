// The rival's driver on flat ground: it follows curved paths on the bus's own physics, stays on
// them, keeps near its cruise speed and stops at the end; it takes fuel in a filling station's bay
// and pulls out, calls at a stop only while passengers wait, and passes a standing bus only when
// the right lane is clear; and the controller's per-bus steering and speed
// publishing that let a second bus share the scene with the player's.
#include <algorithm>
#include <cmath>

#include "driving/OpponentDriver.h"
#include "driving/VELK_CarController.h"
#include "driving/VELK_VButton.h"
#include "platform/core/Scene.h"
#include "platform/physics/RigidBody.h"
#include "platform/physics/StaticCollider.h"
#include "platform/physics/WheelCollider.h"
#include "progress/ProgressKeys.h"
#include "scenes/bus/BusModel.h"
#include "tests/scenes/SceneFixture.h"

namespace {

using scenetest::SceneTest;

// Waypoints every 10 m: straights and arcs, turning by `turns[i]` degrees over `radii[i]` metres
// of radius after each straight (positive turns right).
std::vector<bd::Vec3> pathOf(std::initializer_list<float> straights,
                             std::initializer_list<std::pair<float, float>> arcs) {
    std::vector<bd::Vec3> out{{0, 0, 0}};
    float heading = 0.0f;  // radians from +Z toward +X
    bd::Vec3 p(0.0f);
    auto arcIt = arcs.begin();
    for (float len : straights) {
        for (float s = 10.0f; s <= len + 1e-3f; s += 10.0f) {
            p += bd::Vec3(std::sin(heading), 0, std::cos(heading)) * 10.0f;
            out.push_back(p);
        }
        if (arcIt == arcs.end()) continue;
        const auto [turn, radius] = *arcIt++;
        const float arcLen = std::abs(glm::radians(turn)) * radius;
        const int n = std::max(1, int(arcLen / 10.0f));
        for (int i = 0; i < n; ++i) {
            heading += glm::radians(turn) / float(n) * 0.5f;
            p += bd::Vec3(std::sin(heading), 0, std::cos(heading)) * (arcLen / float(n));
            heading += glm::radians(turn) / float(n) * 0.5f;
            out.push_back(p);
        }
    }
    return out;
}

class Opponent : public SceneTest {
protected:
    OpponentDriver* driver = nullptr;
    scenes::BusModel bus;

    void build(std::vector<bd::Vec3> waypoints) {
        auto& ground = scene->createObject("ground");
        ground.transform().setPosition({0, -0.5f, 0});
        ground.addComponent<bd::StaticCollider>(bd::StaticColliderDef{.shape = bd::makeBoxShape({2000, 0.5f, 2000})});
        bus = scenes::buildBus(*scene, bd::Placement{{0, 0.2f, 0}, {1, 0, 0, 0}});
        bus.bus->tag = "cardetl";
        bus.controller->publishesSpeed = false;
        auto pedal = [&](const char* name) {
            auto& b = scene->createObject(name, bus.bus).addComponent<VELK_VButton>();
            b.buttonType = VELK_VButton::ButtonType::HoldButton;
            return &b;
        };
        bus.controller->accelerateButton = pedal("opponentAccelerator");
        bus.controller->brakeButton = pedal("opponentBrake");
        driver = &bus.bus->addComponent<OpponentDriver>();
        driver->controller = bus.controller;
        driver->accelerator = bus.controller->accelerateButton;
        driver->brake = bus.controller->brakeButton;
        driver->paths = {{"", std::move(waypoints), {}, {}, std::nullopt}};
        engine->frame(0.0);
    }
    float speedKph() const { return glm::length(bus.controller->_rgbd->velocity()) * 3.6f; }
};

// Sixty seconds on an S of gentle and tight curves: steady progress, never more than a couple of
// metres off the lane, and no faster than a little over the cruise speed.
TEST_F(Opponent, FollowsACurvedPathForAMinute) {
    build(pathOf({100, 150, 120, 600}, {{90.0f, 60.0f}, {-120.0f, 45.0f}, {60.0f, 120.0f}}));
    float worstOff = 0.0f, fastest = 0.0f, lastProgress = 0.0f;
    for (int second = 1; second <= 60; ++second) {
        for (int i = 0; i < 50; ++i) {
            steps(1);
            worstOff = std::max(worstOff, driver->offPath());
            fastest = std::max(fastest, speedKph());
        }
        if (second > 5) {
            EXPECT_GT(driver->progress(), lastProgress) << "still moving along at " << second << " s";
        }
        lastProgress = driver->progress();
    }
    EXPECT_GT(driver->progress(), 500.0f);
    EXPECT_LT(worstOff, 2.5f);
    EXPECT_LT(fastest, 62.0f);
    EXPECT_GT(fastest, 45.0f) << "reaches its cruise on the straights";
}

TEST_F(Opponent, StopsAtTheEndOfItsPath) {
    build(pathOf({150, 60}, {{-45.0f, 80.0f}}));
    for (int i = 0; i < 60 * 50 && !driver->arrived(); ++i) steps(1);
    ASSERT_TRUE(driver->arrived()) << "at " << driver->progress() << " m, " << speedKph() << " km/h";
    const float length = driver->path() ? 150.0f + glm::radians(45.0f) * 80.0f + 60.0f : 0.0f;
    EXPECT_NEAR(driver->progress(), length, 8.0f);
    steps(100);
    EXPECT_LT(speedKph(), 2.0f) << "stays stopped, without reversing";
}

// The player's bus standing in the terminal's bay beside the end of the rival's path, its side a
// little over a metre from the rival's line: the rival draws up behind it and ends its trip there
// instead of squeezing past alongside (it used to creep on beside it and scrape its side), and
// leaves the road after a while rather than block the lane.
TEST_F(Opponent, StopsBehindABusStandingInTheBayBesideItsStand) {
    build(pathOf({300}, {}));
    auto& standing = scene->createObject("playerBus");
    standing.tag = "busrodh";
    standing.transform().setPosition({-3.4f, 1.6f, 292.0f});  // the path runs along +Z, its left is -X
    auto& body = standing.addComponent<bd::RigidBody>(bd::RigidBodyDef{.mass = 12000, .boxes = {{{0, 0, 0}, {1.25f, 1.5f, 6.0f}}}});
    driver->traffic = {&body};
    for (int i = 0; i < 60 * 50 && !driver->arrived(); ++i) steps(1);
    steps(10 * 50);
    ASSERT_TRUE(driver->arrived()) << "at " << driver->progress() << " m";
    EXPECT_LT(glm::length(body.velocity()), 0.05f) << "never touched";
    const float front = bus.bus->transform().position().z + 6.0f, theirBack = 292.0f - 6.0f;
    EXPECT_GT(theirBack - front, 1.0f) << "stands behind it";
    EXPECT_LT(theirBack - front, 20.0f) << "close behind: at its stand";
    EXPECT_LT(speedKph(), 1.0f);
    // It does not block the lane there for good: a while later it leaves the road, as from its bay.
    driver->leavesAtEnd = true;
    steps(20 * 50);
    EXPECT_FALSE(bus.bus->activeSelf());
}

// A bus standing in the lane ahead (as at a stop): with the right lane clear the rival passes it
// by the right lane and pulls back in ahead of it; with a lorry standing in the right lane it
// stands behind; with a car coming the other way it lets the car by first and passes after. It
// never touches any of them, and never meets the car outside its own lane.
TEST_F(Opponent, PassesAStandingBusOnlyWhenTheRightLaneIsClear) {
    enum class RightLane { Clear, LorryStanding, CarComing };
    for (const RightLane lane : {RightLane::Clear, RightLane::LorryStanding, RightLane::CarComing}) {
        SCOPED_TRACE(int(lane));
        fresh();
        build(pathOf({800}, {}));
        auto body = [&](const char* name, bd::Vec3 at, bd::Vec3 half, float mass) -> bd::RigidBody& {
            auto& o = scene->createObject(name);
            o.transform().setPosition(at);
            return o.addComponent<bd::RigidBody>(bd::RigidBodyDef{.mass = mass, .boxes = {{{0, 0, 0}, half}}});
        };
        // The path runs along +Z; its right lane lies toward +X.
        bd::RigidBody& standing = body("standingBus", {0, 1.6f, 150}, {1.25f, 1.5f, 6.0f}, 12000);
        standing.object().tag = "busrodh";
        std::vector<const bd::RigidBody*> others{&standing};
        if (lane == RightLane::LorryStanding)
            others.push_back(&body("lorry", {3.5f, 1.6f, 175}, {1.25f, 1.5f, 4.0f}, 9000));
        bd::RigidBody* car =
            lane == RightLane::CarComing ? &body("car", {3.5f, 0.8f, 440}, {0.9f, 0.7f, 2.2f}, 1200) : nullptr;
        if (car) others.push_back(car);
        driver->traffic = others;
        float widest = 0.0f, closestMeeting = 1e6f, outWhileCarComing = 0.0f;
        for (int i = 0; i < 50 * 50; ++i) {
            if (car) car->setVelocity({0, 0, -14});  // on at 50 km/h, whatever comes
            steps(1);
            widest = std::max(widest, -driver->sideways());
            if (car) {
                const bd::Vec3 d = car->transform().position() - bus.bus->transform().position();
                if (std::abs(d.z) < 10.0f) closestMeeting = std::min(closestMeeting, std::abs(d.x));
                if (d.z > 0.0f && d.z < 150.0f) outWhileCarComing = std::max(outWhileCarComing, -driver->sideways());
            }
        }
        EXPECT_LT(glm::length(standing.velocity()), 0.05f) << "never pushed";
        const float z = bus.bus->transform().position().z;
        if (lane == RightLane::LorryStanding) {
            EXPECT_EQ(driver->passes(), 0);
            EXPECT_LT(widest, 0.5f) << "never pulled out";
            EXPECT_GT((150.0f - 6.0f) - (z + 6.0f), 3.0f);
            EXPECT_LT((150.0f - 6.0f) - (z + 6.0f), 25.0f);
        } else {
            EXPECT_EQ(driver->passes(), 1);
            EXPECT_GT(widest, 3.0f) << "passed by the right lane";
            EXPECT_GT(z, 250.0f) << "and drove on";
            EXPECT_LT(driver->offPath(), 0.6f) << "back in its lane";
        }
        if (car) {
            EXPECT_LT(closestMeeting, 100.0f) << "the car came by the rival";
            EXPECT_GT(closestMeeting, 3.0f) << "and met it in its own lane";
            EXPECT_LT(outWhileCarComing, 1.0f) << "without pulling out toward it";
        }
    }
}

// In a filling station's bay it takes its fuel, then pulls out into its lane and drives on.
TEST_F(Opponent, TakesFuelInABayThenPullsOut) {
    build(pathOf({700}, {}));
    driver->refuelSeconds = 8.0f;
    driver->paths[0].fillingStations = {bd::Vec3(-6.5f, 0, 200)};  // the path runs along +Z, its left is -X
    driver->start();
    float standingOff = 0.0f, stood = 0.0f;
    for (int i = 0; i < 50 * 80; ++i) {
        steps(1);
        if (speedKph() < 1.0f && driver->sideways() > 3.0f) {
            stood += 1.0f / 50.0f;
            standingOff = std::max(standingOff, -bus.bus->transform().position().x);
        }
    }
    EXPECT_GT(stood, 5.5f) << "stood its time in the bay (less the time it takes to stop)";
    EXPECT_GT(standingOff, driver->bayLeft - 1.0f) << "in the bay, clear of the lane";
    EXPECT_EQ(driver->refuels(), 1);
    EXPECT_GT(driver->progress(), 320.0f) << "then drove on";
    EXPECT_LT(driver->offPath(), 0.6f) << "in its lane";
}

// At a stop where passengers wait it stands for its dwell; where the player has served the stop
// (nobody waits) it drives through.
TEST_F(Opponent, CallsAtAStopOnlyWhilePassengersWait) {
    for (const bool waiting : {true, false}) {
        SCOPED_TRACE(waiting ? "passengers waiting" : "stop served");
        fresh();
        build(pathOf({500}, {}));
        auto& passengers = scene->createObject("busraod");
        passengers.setActive(waiting);
        driver->dwellSeconds = 6.0f;
        driver->paths[0].stops = {{bd::Vec3(-2.0f, 0, 200), &passengers}};
        driver->start();
        float stoodAtStop = 0.0f;
        for (int i = 0; i < 50 * 50; ++i) {
            steps(1);
            if (speedKph() < 1.0f && std::abs(driver->progress() - 200.0f) < 6.0f) stoodAtStop += 1.0f / 50.0f;
        }
        EXPECT_EQ(driver->stopsCalled(), waiting ? 1 : 0);
        if (waiting) {
            EXPECT_GT(stoodAtStop, 3.5f) << "its dwell, less the time it takes to stop";
        } else {
            EXPECT_EQ(stoodAtStop, 0.0f);
        }
        EXPECT_GT(driver->progress(), 220.0f) << "and drove on";
    }
}

// The path of the stored route code; a code no route has takes the fallback route's path, as the
// route board lays out the fallback route for it.
TEST_F(Opponent, DrivesThePathOfTheStoredRouteOrTheFallbackRoute) {
    const auto straight = pathOf({200}, {});
    const auto bend = pathOf({50, 100}, {{90.0f, 40.0f}});
    build(straight);
    for (auto [code, wantBend] : {std::pair{"r2b", false}, std::pair{"no-such-route", true}, std::pair{"", true}}) {
        progress::set(engine->prefs(), progress::keys::routeName, std::string(code));
        driver->paths = {{"r2b", straight, {}, {}, std::nullopt},
                         {OpponentDriver::kFallbackCode, bend, {}, {}, std::nullopt}};
        driver->placeAtStart = false;
        driver->start();
        ASSERT_NE(driver->path(), nullptr);
        EXPECT_EQ(driver->path()->code, wantBend ? OpponentDriver::kFallbackCode : "r2b") << "stored '" << code << "'";
    }
}

// The override steers this bus alone: the player's class-wide wheel value is ignored, and the
// bus that does not publish its speed leaves the player's speed alone.
TEST_F(Opponent, SteeringOverrideAndSpeedArePerBus) {
    build(pathOf({100}, {}));
    driver->enabled = false;
    VELK_CarController::steerRoun = 1;
    steeringwhl::steerVal = 1.0f;
    conbush::sped = 7.0f;
    bus.controller->steerOverride = -0.5f;
    bus.controller->accelerateButton->value = true;
    steps(50);
    const float lock = bus.controller->maxSteerAngle;
    for (int i : {0, 1}) EXPECT_FLOAT_EQ(bus.wheelColliders[std::size_t(i)]->steerAngle, -0.5f * lock);
    EXPECT_FLOAT_EQ(conbush::sped, 7.0f);
    bus.controller->steerOverride.reset();
    steps(1);
    EXPECT_FLOAT_EQ(bus.wheelColliders[0]->steerAngle, lock) << "without it the shared wheel steers";
}

}  // namespace
