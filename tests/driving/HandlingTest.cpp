// Handling on the test track, through the controls a player uses: the on-screen wheel stays under
// the dragging finger, keys turn the wheel at a rate that falls with speed and bring it back
// smoothly, full lock gives less steering at speed, the brake pedal brakes before it reverses, and
// the handling figures stay near a real coach's.
#include <gtest/gtest.h>

#include <cmath>

#include "driving/BusControls.h"
#include "driving/VELK_CarController.h"
#include "driving/steeringwhl.h"
#include "platform/input/ControlPresser.h"
#include "platform/input/SteeringRates.h"
#include "platform/physics/RigidBody.h"
#include "platform/physics/WheelCollider.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/RectTransform.h"
#include "scenes/testtrack/HandlingTrial.h"
#include "scenes/testtrack/TestTrackLap.h"
#include "tests/driving/DrivingFixture.h"

namespace {

class HandlingTest : public drivingtest::DrivingTest {
protected:
    bd::EventSystem& ui() { return scene->service<bd::EventSystem>(); }
    bd::Vec2 wheelCentre() { return *scenes::controlCentre(*scene, "steerwheel"); }
    // A point `radius` px from the wheel's centre, `degrees` clockwise from straight up.
    bd::Vec2 round(float degrees, float radius) {
        const float a = glm::radians(degrees);
        return wheelCentre() + radius * bd::Vec2(std::sin(a), std::cos(a));
    }
    float imageAngle() { return -scene->find("steerwheel")->getComponent<bd::RectTransform>()->rotation; }
};

// Many drags, each going round and back across the top and the bottom in uneven steps: after every
// frame the wheel's picture and its value sit where the finger has turned it, and it springs back
// to the middle after each release.
TEST_F(HandlingTest, OnScreenWheelStaysUnderTheFingerThroughManyDrags) {
    track();
    const float paths[][4] = {{20, 170, -10, 95}, {-100, 60, -175, 120}, {150, 190, 130, 200}, {-40, -200, -60, 10}};
    int drag = 0;
    for (const auto& turns : paths) {
        const float grip = 70.0f + 15.0f * float(drag);
        float finger = turns[0] < 0 ? -5.0f : 5.0f;
        ui().pointerDown(drag, round(finger, grip));
        engine->frame(1.0 / 60.0);
        const float start = finger;
        for (float goal : turns) {
            const float step = goal > finger ? 11.0f : -11.0f;
            while (std::abs(goal - finger) > 1e-3f) {
                finger = std::abs(goal - finger) < 11.0f ? goal : finger + step;
                ui().pointerMove(drag, round(finger, grip));
                engine->frame(1.0 / 60.0);
                const float expected = std::clamp(finger - start, -200.0f, 200.0f);
                ASSERT_NEAR(imageAngle(), expected, 0.01f) << "drag " << drag << " finger at " << finger;
                ASSERT_NEAR(steeringwhl::steerVal, expected / 200.0f, 1e-4f);
            }
        }
        ui().pointerUp(drag, round(finger, grip));
        for (int i = 0; i < 90; ++i) engine->frame(1.0 / 60.0);
        EXPECT_EQ(steeringwhl::steerVal, 0.0f) << "drag " << drag;
        ++drag;
    }
}

// Keys held: the wheel takes over a second to full lock at a standstill and longer at speed; let
// go, it comes back without a jump, slower over the last stretch.
TEST_F(HandlingTest, KeysTurnTheWheelAtARateThatFallsWithSpeedAndEaseBack) {
    VELK_CarController& bus = track();
    bd::ControlPresser keys{busControls().bindings};
    auto frame = [&] {
        keys.update(*scene, 1.0f / 60.0f);
        engine->frame(1.0 / 60.0);
    };
    auto secondsToLock = [&] {
        keys.inputDown(*scene, "D");
        int frames = 0;
        while (steeringwhl::steerVal < 0.999f && frames < 600) {
            frame();
            ++frames;
        }
        return float(frames) / 60.0f;
    };
    const float standing = secondsToLock();
    EXPECT_GT(standing, 1.0f);
    EXPECT_LT(standing, 1.4f);
    keys.inputUp(*scene, "D");
    float last = steeringwhl::steerVal, biggestStep = 0.0f, lastStep = 1.0f;
    for (int i = 0; i < 120 && steeringwhl::steerVal > 0.0f; ++i) {
        frame();
        EXPECT_LE(steeringwhl::steerVal, last);
        lastStep = last - steeringwhl::steerVal;
        biggestStep = std::max(biggestStep, lastStep);
        last = steeringwhl::steerVal;
    }
    EXPECT_EQ(steeringwhl::steerVal, 0.0f);
    EXPECT_LT(biggestStep, 0.03f);
    EXPECT_LT(lastStep, biggestStep * 0.5f) << "eases into the middle";

    scenes::pressControl(*scene, 0, "accelerator");
    while (bus.CurrentSpeed() < 50.0f && engine->time().time() < 60.0) frame();
    const float rolling = secondsToLock();
    EXPECT_GT(rolling, standing * 1.3f);
    EXPECT_LT(scene->service<bd::SteeringRates>().turnPerSecond, bus.steerTurnRate);
    keys.inputUp(*scene, "D");
}

// The same full input gives the whole lock in town and a gentle share at cruising speed; a driver
// that sets its own steering demand (the opponent) is not scaled.
TEST_F(HandlingTest, FullLockGivesLessSteeringAtSpeed) {
    VELK_CarController& bus = track();
    auto* body = bus.object().getComponent<bd::RigidBody>();
    VELK_CarController::steerRoun = 1;
    steeringwhl::steerVal = 1.0f;
    float last = bus.maxSteerAngle + 1.0f;
    for (float kph : {0.0f, 20.0f, 40.0f, 60.0f, 90.0f}) {
        body->setVelocity(bus.transform().forward() * (kph / 3.6f));
        bus.fixedUpdate();
        const float angle = bus.wheels[0].collider->steerAngle;
        if (kph <= 20.0f)
            EXPECT_FLOAT_EQ(angle, bus.maxSteerAngle) << kph << " km/h";
        else
            EXPECT_LT(angle, last) << kph << " km/h";
        EXPECT_GE(angle, bus.maxSteerAngle * bus.minSteerShare - 1e-4f);
        last = angle;
    }
    bus.steerOverride = 1.0f;
    bus.fixedUpdate();
    EXPECT_FLOAT_EQ(bus.wheels[0].collider->steerAngle, bus.maxSteerAngle);
}

// Rolling forward the brake pedal brakes every wheel; stopped, it drives the bus backwards.
TEST_F(HandlingTest, BrakePedalBrakesThenReverses) {
    VELK_CarController& bus = track();
    scenes::pressControl(*scene, 0, "accelerator");
    while (bus.CurrentSpeed() < 30.0f && engine->time().time() < 30.0) steps(1);
    scenes::releaseControl(*scene, 0, "accelerator");
    scenes::pressControl(*scene, 0, "brake");
    steps(2);
    for (const auto& w : bus.wheels) {
        EXPECT_EQ(w.collider->brakeTorque, bus.serviceBrakeTorque);
        EXPECT_EQ(w.collider->motorTorque, 0.0f);
    }
    EXPECT_TRUE(bus.Deccelerating);
    while (engine->time().time() < 60.0 && glm::dot(bus._rgbd->velocity(), bus.transform().forward()) > -1.0f) steps(1);
    EXPECT_LT(glm::dot(bus._rgbd->velocity(), bus.transform().forward()), -1.0f) << "reverses once stopped";
    for (const auto& w : bus.wheels) EXPECT_LT(w.collider->motorTorque, 0.0f);
}

// The figures docs/handling.md sets beside a real 12 m coach's.
TEST_F(HandlingTest, FiguresStayNearARealCoach) {
    const scenes::HandlingFigures f = scenes::measureHandling(dir.str() + "/trials");
    EXPECT_GT(f.lockToLockStanding, 2.0f);
    EXPECT_LT(f.lockToLockStanding, 3.0f);
    EXPECT_GT(f.lockToLock50, f.lockToLockStanding);
    EXPECT_GT(f.turningCircleKerb, 18.0f);
    EXPECT_LT(f.turningCircleKerb, 26.0f);
    EXPECT_LT(f.turningCircleWall, 29.0f);
    EXPECT_GT(f.zeroTo50, 7.0f);
    EXPECT_LT(f.zeroTo50, 16.0f);
    EXPECT_GT(f.brakePedalFrom50, 10.0f);
    EXPECT_LT(f.brakePedalFrom50, 22.0f);
    EXPECT_LT(f.handBrakeFrom50, 40.0f);
}

}  // namespace
