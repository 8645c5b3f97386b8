// Cockpit cameras: the drag look-around and fixed views of frontcamera (camerarounh's swing is in
// CameraSwingTest.cpp).
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "driving/frontcamera.h"
#include "platform/core/Engine.h"
#include "platform/input/TouchInput.h"
#include "tests/support/TempDir.h"

namespace {

// Heading of a rotation in degrees, right positive: where its forward axis points seen from above.
float yawOf(const bd::Quat& q) {
    const bd::Vec3 f = q * bd::kForward;
    return glm::degrees(std::atan2(f.x, f.z));
}

class CameraTest : public ::testing::Test {
protected:
    testsupport::TempDir dir;
    std::unique_ptr<bd::Engine> engine;
    bd::SceneObject* cam = nullptr;

    void SetUp() override {
        frontcamera::counStr = 0;
        engine = std::make_unique<bd::Engine>(bd::EngineConfig{.dataDir = dir.str(), .echoLog = false});
        auto s = engine->makeScene("cameras");
        cam = &s->createObject("camera");
        engine->setScene(std::move(s));
    }
    void TearDown() override { frontcamera::counStr = 0; }

    bd::TouchInput& touches() { return engine->service<bd::TouchInput>(); }
    void frame(double dt = 1.0 / 60.0) { engine->frame(dt); }
    float yaw() const { return yawOf(cam->transform().rotation()); }
};

TEST_F(CameraTest, FixedViewsTurnByTheirOwnAmountAndSkipTheViewAlreadyShown) {
    auto& fc = cam->addComponent<frontcamera>();
    struct Step {
        std::function<void()> op;
        float yawAfter;  // heading after the step, degrees
        int viewAfter;
    };
    const auto side = [&] { fc.sideSpac(); };
    const auto back = [&] { fc.backSpac(); };
    const auto front = [&] { fc.frontSpac(); };
    // From the scene orientation with the side view recorded (program start).
    const Step steps[] = {
        {side, 0.0f, 0},                        // already the side view: nothing
        {back, 90.0f, 1},  {back, 90.0f, 1},    // twice: nothing
        {front, 0.0f, 2},                       // +270 on top of +90: a full turn
        {side, -90.0f, 0}, {front, 180.0f, 2},  // +270 from -90
        {back, -90.0f, 1},                      // +90 from 180, whatever view was shown
    };
    for (std::size_t i = 0; i < std::size(steps); ++i) {
        steps[i].op();
        const float diff = std::remainder(yaw() - steps[i].yawAfter, 360.0f);
        EXPECT_NEAR(diff, 0.0f, 1e-3f) << "step " << i;
        EXPECT_EQ(frontcamera::counStr, steps[i].viewAfter) << "step " << i;
    }
}

TEST_F(CameraTest, BackThenFrontIsAFullTurnOnTopOfAnyStartingPose) {
    cam->transform().setRotation(bd::euler(10.0f, 35.0f, 0.0f));
    const bd::Quat before = cam->transform().rotation();
    auto& fc = cam->addComponent<frontcamera>();
    fc.backSpac();
    EXPECT_NEAR(std::abs(glm::dot(before, cam->transform().rotation())), std::cos(glm::radians(45.0f)), 1e-4f);
    fc.frontSpac();
    EXPECT_NEAR(std::abs(glm::dot(before, cam->transform().rotation())), 1.0f, 1e-5f);
    EXPECT_EQ(frontcamera::counStr, 2);
}

TEST_F(CameraTest, ViewLeftFromAPreviousDriveIsKeptAcrossASceneLoad) {
    frontcamera::counStr = 2;  // the last drive ended in the front view
    auto& fc = cam->addComponent<frontcamera>();
    fc.frontSpac();
    EXPECT_NEAR(yaw(), 0.0f, 1e-4f);
    fc.sideSpac();
    EXPECT_NEAR(yaw(), -90.0f, 1e-3f);
}

TEST_F(CameraTest, DragLeftTurnsRightOnlyWhileTheFirstTouchMovesAndLookAroundIsOn) {
    auto& fc = cam->addComponent<frontcamera>();
    fc.speed = 0.3f;
    frame();
    touches().fingerDown(0, {600, 300});
    frame();  // the touch began: no movement yet
    EXPECT_NEAR(yaw(), 0.0f, 1e-5f);
    touches().fingerMove(0, {550, 310});
    frame();
    EXPECT_NEAR(yaw(), 15.0f, 1e-3f);  // 0.3 degrees per pixel times 50 pixels to the left
    frame();                           // held still: stationary
    EXPECT_NEAR(yaw(), 15.0f, 1e-3f);
    touches().fingerMove(0, {570, 310});
    frame();
    EXPECT_NEAR(yaw(), 9.0f, 1e-3f);

    fc.steering();
    touches().fingerMove(0, {470, 310});
    frame();
    EXPECT_NEAR(yaw(), 9.0f, 1e-3f);
    fc.backSpac();  // the fixed views still work with look-around off
    EXPECT_NEAR(yaw(), 99.0f, 1e-3f);
    fc.steeringClk();
    touches().fingerMove(0, {480, 310});
    frame();
    EXPECT_NEAR(yaw(), 96.0f, 1e-3f);
}

TEST_F(CameraTest, DragOfASecondFingerAloneDoesNotTurnTheView) {
    auto& fc = cam->addComponent<frontcamera>();
    fc.speed = 1.0f;
    touches().fingerDown(0, {100, 100});
    touches().fingerDown(1, {900, 300});
    frame();
    touches().fingerMove(1, {800, 300});
    frame();
    EXPECT_NEAR(yaw(), 0.0f, 1e-5f);
}

}  // namespace
