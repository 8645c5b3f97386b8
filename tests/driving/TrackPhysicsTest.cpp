// The bus on the test track, driven through its on-screen controls: speed cap held, reversing,
// the hand brake, steering direction, the start-line trigger, reset to rest, and repeatability.
#include <gtest/gtest.h>

#include <cstring>

#include "platform/physics/RigidBody.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Graphic.h"
#include "scenes/testtrack/LapGate.h"
#include "scenes/testtrack/TestTrackLap.h"
#include "tests/driving/DrivingFixture.h"

namespace {

class TrackPhysicsTest : public drivingtest::DrivingTest {
protected:
    void press(int finger, const char* control) { ASSERT_TRUE(scenes::pressControl(*scene, finger, control)); }
    void release(int finger, const char* control) { ASSERT_TRUE(scenes::releaseControl(*scene, finger, control)); }
    void click(const char* control) {
        press(5, control);
        release(5, control);
        steps(1);
    }
    // Steps until the bus's speed reaches `kph` (accelerator held), at most `limit` steps.
    void speedUpTo(VELK_CarController& cc, float kph, int limit = 3000) {
        press(0, "accelerator");
        for (int i = 0; i < limit && cc.CurrentSpeed() < kph; ++i) steps(1);
        release(0, "accelerator");
    }
};

TEST_F(TrackPhysicsTest, AcceleratesToTheCapAndHoldsIt) {
    auto& cc = track();
    press(0, "accelerator");
    float top = 0.0f;
    int atCap = 0;
    for (int i = 0; i < 2000; ++i) {  // 40 s on the 500 m straight and into the curve's approach
        steps(1);
        top = std::max(top, cc.CurrentSpeed());
        if (cc.CurrentSpeed() > 89.0f) ++atCap;
        if (cc.transform().position().z > 480.0f) break;
    }
    EXPECT_GT(atCap, 100);
    EXPECT_LE(top, 90.5f);  // the cap, plus at most one step of push after it
    EXPECT_EQ(cc.speedText->text.substr(0, 2), "90");
    EXPECT_NEAR(conbush::sped, cc.CurrentSpeed(), 1e-4f);
}

TEST_F(TrackPhysicsTest, BrakePedalFromRestDrivesBackwards) {
    auto& cc = track();
    steps(20);
    const float z0 = cc.transform().position().z;
    press(0, "brake");
    steps(500);
    EXPECT_LT(cc.transform().position().z, z0 - 10.0f);
    EXPECT_TRUE(cc.Deccelerating);
    EXPECT_LT(glm::dot(cc._rgbd->velocity(), cc.transform().forward()), -1.0f);
}

TEST_F(TrackPhysicsTest, HandBrakeStopsTheBusFromFiftyWithinThirtyMetres) {
    auto& cc = track();
    speedUpTo(cc, 50.0f);
    press(1, "handbrake");
    const float from = cc.transform().position().z;
    for (int i = 0; i < 1000 && cc.CurrentSpeed() > 0.3f; ++i) steps(1);
    EXPECT_LT(cc.CurrentSpeed(), 0.3f);
    EXPECT_LT(cc.transform().position().z - from, 30.0f);
    EXPECT_GT(cc.transform().position().z - from, 10.0f);
}

TEST_F(TrackPhysicsTest, SideButtonsTurnTheBusTheWayTheyPoint) {
    struct Case {
        const char* button;
        float side;  // +1 toward +X
    };
    for (const Case& c : {Case{"steerRight", 1.0f}, Case{"steerLeft", -1.0f}}) {
        SCOPED_TRACE(c.button);
        auto& cc = track();
        speedUpTo(cc, 30.0f);
        press(0, "accelerator");
        press(1, c.button);
        steps(100);
        EXPECT_EQ(VELK_CarController::steerRoun, 0);
        EXPECT_GT(cc.transform().position().x * c.side, 2.0f);
        EXPECT_GT(glm::dot(cc.transform().forward(), bd::kRight) * c.side, 0.1f);
    }
}

TEST_F(TrackPhysicsTest, StartLineReportsOneEnterAndStaysWhileTheBusIsInside) {
    auto& cc = track();
    auto* gate = scene->findFirstActive<scenes::LapGate>();
    press(0, "accelerator");
    for (int i = 0; i < 1000 && cc.transform().position().z < 60.0f; ++i) steps(1);
    EXPECT_EQ(gate->crossings, 1);
    // 13 m of bus and gate at 20-30 km/h: a second or two inside, reported every step.
    EXPECT_GT(gate->stepsInside, 50);
    EXPECT_LT(gate->stepsInside, 150);
}

TEST_F(TrackPhysicsTest, ResetSendsTheBusToTheResetPointAtRest) {
    auto& cc = track();
    speedUpTo(cc, 30.0f);
    press(0, "accelerator");
    steps(200);
    EXPECT_FALSE(scene->find("resetPanel")->activeSelf());
    click("resetButton");
    EXPECT_TRUE(scene->find("resetPanel")->activeSelf());
    EXPECT_GT(glm::length(cc._rgbd->velocity()), 5.0f);
    ASSERT_TRUE(scenes::controlCentre(*scene, "resetConfirm"));
    press(5, "resetConfirm");
    release(5, "resetConfirm");
    // Deliver the touch alone: the scene's advert manager lowers the flag in the frame's update.
    scene->service<bd::EventSystem>().deliverPending();
    EXPECT_EQ(cc.transform().position(), VELK_CarController::transformRod->position);
    EXPECT_FALSE(scene->find("resetPanel")->activeSelf());
    EXPECT_EQ(managergol::showClk, 1);
    EXPECT_EQ(cc._rgbd->velocity(), bd::Vec3(0.0f));
    EXPECT_EQ(cc._rgbd->angularVelocity(), bd::Vec3(0.0f));
    // The accelerator was let go for the confirm: the bus stays where it was put.
    release(0, "accelerator");
    steps(100);
    EXPECT_NEAR(glm::distance(cc.transform().position(), VELK_CarController::transformRod->position), 0.0f, 0.3f);
    EXPECT_LT(cc.CurrentSpeed(), 0.5f);
}

TEST_F(TrackPhysicsTest, SameInputsTwiceGiveTheSameFinalPositionToTheBit) {
    auto drive = [&]() {
        auto& cc = track();
        press(0, "accelerator");
        steps(300);
        press(1, "steerRight");
        steps(60);
        release(1, "steerRight");
        press(1, "steerLeft");
        steps(40);
        release(1, "steerLeft");
        release(0, "accelerator");
        press(0, "brake");
        steps(100);
        return std::pair(cc.transform().position(), cc.transform().rotation());
    };
    const auto a = drive();
    const auto b = drive();
    EXPECT_EQ(std::memcmp(&a.first, &b.first, sizeof a.first), 0);
    EXPECT_EQ(std::memcmp(&a.second, &b.second, sizeof a.second), 0);
    EXPECT_GT(a.first.z, 50.0f);
}

}  // namespace
