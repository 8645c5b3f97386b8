// The opponent driver on flat ground: it follows curved paths on the bus's own physics, stays on
// them, keeps near its cruise speed and stops at the end; and the controller's per-bus steering
// and speed publishing that let a second bus share the scene with the player's.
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
std::vector<bd::Vec3> pathOf(std::initializer_list<float> straights, std::initializer_list<std::pair<float, float>> arcs) {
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
        driver->paths = {{"", std::move(waypoints)}};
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

// A bus standing in its lane ahead: the opponent slows and stands behind it without touching it.
TEST_F(Opponent, StandsBehindABusInItsLane) {
    build(pathOf({600}, {}));
    auto& other = scene->createObject("standingBus");
    other.transform().setPosition({0, 1.6f, 150});
    auto& body = other.addComponent<bd::RigidBody>(bd::RigidBodyDef{.mass = 12000, .boxes = {{{0, 0, 0}, {1.25f, 1.5f, 6.0f}}}});
    driver->traffic = {&body};
    steps(50 * 60);
    EXPECT_LT(speedKph(), 1.0f);
    const float gap = (150.0f - 6.0f) - (bus.bus->transform().position().z + 6.0f);
    EXPECT_GT(gap, 3.0f);
    EXPECT_LT(gap, 25.0f);
    EXPECT_LT(glm::length(body.velocity()), 0.05f) << "never pushed";
}

// The path of the stored route code; a code no route has takes the fallback route's path, as the
// route board lays out the fallback route for it.
TEST_F(Opponent, DrivesThePathOfTheStoredRouteOrTheFallbackRoute) {
    const auto straight = pathOf({200}, {});
    const auto bend = pathOf({50, 100}, {{90.0f, 40.0f}});
    build(straight);
    for (auto [code, wantBend] : {std::pair{"r2b", false}, std::pair{"no-such-route", true}, std::pair{"", true}}) {
        progress::set(engine->prefs(), progress::keys::routeName, std::string(code));
        driver->paths = {{"r2b", straight}, {OpponentDriver::kFallbackCode, bend}};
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
