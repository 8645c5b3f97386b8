// Brake lamps following the controller's flags, and the chase camera's follow and turn.
#include <gtest/gtest.h>

#include "driving/VELK_BrakeLight.h"
#include "driving/VELK_Follow.h"
#include "platform/physics/WheelCollider.h"
#include "platform/render/MeshRenderer.h"
#include "platform/ui/EventSystem.h"
#include "scenes/TestTrackLap.h"
#include "tests/driving/DrivingFixture.h"

namespace {

class BrakeLampTest : public drivingtest::DrivingTest {
protected:
    bool lit() { return scene->find("brakeLampLeft")->getComponent<bd::MeshRenderer>()->enabled; }
    void hold(const char* control, int frames) {
        scenes::pressControl(*scene, 0, control);
        steps(frames);
        scenes::releaseControl(*scene, 0, control);
        steps(1);
    }
};

TEST_F(BrakeLampTest, StaysLitAfterBrakingUntilTheAcceleratorAndWhileTheHandBrakeIsHeld) {
    track();
    EXPECT_FALSE(lit());
    hold("brake", 10);
    EXPECT_TRUE(lit());
    steps(20);
    EXPECT_TRUE(lit());
    hold("accelerator", 10);
    EXPECT_FALSE(lit());
    // Hand brake held with the accelerator: lit while held, dark after.
    scenes::pressControl(*scene, 0, "accelerator");
    scenes::pressControl(*scene, 1, "handbrake");
    steps(5);
    EXPECT_TRUE(lit());
    EXPECT_EQ(lightcontrolh::isSlowing, 1);
    scenes::releaseControl(*scene, 1, "handbrake");
    steps(2);
    EXPECT_FALSE(lit());
    EXPECT_EQ(lightcontrolh::isSlowing, 0);
}

TEST_F(BrakeLampTest, WithoutAControllerTheLampIsOffAfterStart) {
    auto& lamp = scene->createObject("lamp");
    auto& mr = lamp.addComponent<bd::MeshRenderer>(bd::meshes::box({1, 1, 1}), bd::makeMaterial("red", {1, 0, 0, 1}));
    lamp.addComponent<VELK_BrakeLight>();
    steps(3);
    EXPECT_FALSE(mr.enabled);
}

TEST_F(BrakeLampTest, PressAndReleaseInOneFrameIsNeverSeenByThePhysicsStep) {
    auto& cc = track();
    auto& ui = scene->service<bd::EventSystem>();
    const bd::Vec2 at = *scenes::controlCentre(*scene, "accelerator");
    ui.pointerDown(0, at);
    ui.pointerUp(0, at);
    steps(3);
    EXPECT_FALSE(cc.Accelerating);
    EXPECT_EQ(cc.wheels[0].collider->motorTorque, 0.0f);
}

class ChaseCameraTest : public drivingtest::DrivingTest {
protected:
    bd::Transform* target = nullptr;
    VELK_Follow* follow = nullptr;
    void SetUp() override {
        DrivingTest::SetUp();
        auto& t = scene->createObject("bus");
        t.transform().setPosition({10, 0, 20});
        t.transform().setRotation(bd::angleAxis(90, bd::kUp));  // facing +X
        target = &t.transform();
        auto& cam = scene->createObject("camera");
        follow = &cam.addComponent<VELK_Follow>();
        follow->target = target;
    }
};

TEST_F(ChaseCameraTest, ClosesTenPercentAndTurnsTwentyPercentPerStepByDefault) {
    follow->transform().setPosition({10, 3, 20 - 10});
    const bd::Vec3 wanted = target->transformPoint({0, 3, -3});  // (7, 3, 20)
    const bd::Vec3 start = follow->transform().position();
    steps(1);
    EXPECT_NEAR(glm::distance(follow->transform().position(), start + (wanted - start) * 0.1f), 0.0f, 1e-4f);
    const bd::Quat look = bd::lookRotation(target->position() - follow->transform().position(), bd::kUp);
    const bd::Quat expected = bd::slerpClamped(bd::Quat(1, 0, 0, 0), look, 0.2f);
    EXPECT_NEAR(std::abs(glm::dot(follow->transform().rotation(), expected)), 1.0f, 1e-5f);
}

TEST_F(ChaseCameraTest, InFrontWithSnapRotationFacesTheBusExactlyAfterEveryStep) {
    follow->followBehind = false;
    follow->smoothRotation = false;
    follow->damping = 50.0f;  // fraction clamped to 1: straight to the wanted place
    steps(1);
    EXPECT_NEAR(glm::distance(follow->transform().position(), bd::Vec3(13, 3, 20)), 0.0f, 1e-4f);
    const bd::Vec3 toBus = glm::normalize(target->position() - follow->transform().position());
    EXPECT_NEAR(glm::dot(follow->transform().forward(), toBus), 1.0f, 1e-5f);
    target->setPosition({30, 0, 20});
    steps(1);
    const bd::Vec3 toBus2 = glm::normalize(target->position() - follow->transform().position());
    EXPECT_NEAR(glm::dot(follow->transform().forward(), toBus2), 1.0f, 1e-5f);
}

}  // namespace
