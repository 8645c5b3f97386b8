// Brake lamps following the controller's flags, and the chase camera's follow and turn.
#include <gtest/gtest.h>

#include "driving/VELK_BrakeLight.h"
#include "driving/VELK_Follow.h"
#include "platform/physics/WheelCollider.h"
#include "platform/render/Camera.h"
#include "platform/render/MeshRenderer.h"
#include "platform/ui/EventSystem.h"
#include "scenes/driving/ChaseCamera.h"
#include "scenes/testtrack/TestTrackLap.h"
#include "tests/driving/DrivingFixture.h"

namespace {

// Fixture for lamp tests, which start the test track themselves with track(). The controls are
// pressed through the scene, so the whole path from pointer to pedal, controller and lamp is
// covered.
class BrakeLampTest : public drivingtest::DrivingTest {
protected:
    bool lit() { return scene->find("brakeLampLeft")->getComponent<bd::MeshRenderer>()->enabled; }
    // Holds a control for a number of steps, then runs one more after the release so that the
    // pedal is up when the caller looks at the lamp.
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
    // Uses a second pointer, because pointer 0 is still holding the accelerator. That pedal stays
    // down to the end, so the lamp can go dark as soon as the hand brake is let go.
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
    // Both events wait in the queue until the next frame delivers them together, before its
    // physics step. The pedal is up again by then, so the controller sees no press.
    ui.pointerDown(0, at);
    ui.pointerUp(0, at);
    steps(3);
    EXPECT_FALSE(cc.Accelerating);
    EXPECT_EQ(cc.wheels[0].collider->motorTorque, 0.0f);
}

// Fixture with a bus at (10, 0, 20) and a following camera. SetUp() runs no frame, so a test can
// still place the camera and change its settings before the first step.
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
    // The way to the wanted place is (-3, 0, 10), and a tenth of it brings the camera to (9.7, 3,
    // 11).
    follow->transform().setPosition({10, 3, 20 - 10});
    const bd::Vec3 wanted = target->transformPoint({0, 3, -3});  // (7, 3, 20)
    const bd::Vec3 start = follow->transform().position();
    steps(1);
    EXPECT_NEAR(glm::distance(follow->transform().position(), start + (wanted - start) * 0.1f), 0.0f, 1e-4f);
    // Looks from the camera's new position: the step moves the camera first and turns it
    // afterwards.
    const bd::Quat look = bd::lookRotation(target->position() - follow->transform().position(), bd::kUp);
    // The camera has not been turned yet, so the blend starts from the identity rotation.
    const bd::Quat expected = bd::slerpClamped(bd::Quat(1, 0, 0, 0), look, 0.2f);
    // A quaternion and its negative are the same rotation, so the sign of the dot product is
    // ignored.
    EXPECT_NEAR(std::abs(glm::dot(follow->transform().rotation(), expected)), 1.0f, 1e-5f);
}

TEST_F(ChaseCameraTest, InFrontWithSnapRotationFacesTheBusExactlyAfterEveryStep) {
    follow->followBehind = false;
    follow->smoothRotation = false;
    follow->damping = 50.0f;  // fraction clamped to 1: straight to the wanted place
    steps(1);
    // The bus faces +X, so 3 m in front and 3 m up from (10, 0, 20) is (13, 3, 20).
    EXPECT_NEAR(glm::distance(follow->transform().position(), bd::Vec3(13, 3, 20)), 0.0f, 1e-4f);
    const bd::Vec3 toBus = glm::normalize(target->position() - follow->transform().position());
    EXPECT_NEAR(glm::dot(follow->transform().forward(), toBus), 1.0f, 1e-5f);
    // Moves the bus 20 m in one go, which shows that the facing is worked out again each step and
    // not kept from the first.
    target->setPosition({30, 0, 20});
    steps(1);
    const bd::Vec3 toBus2 = glm::normalize(target->position() - follow->transform().position());
    EXPECT_NEAR(glm::dot(follow->transform().forward(), toBus2), 1.0f, 1e-5f);
}

// The bus drives round bends from a hairpin to a sweeping curve at a speed a driver would take
// them (about 0.25 g): the road ahead of the bus (40 m, or one radian of a tight bend) stays well
// inside the picture, and the camera looks within a few degrees of the bus's heading.
TEST_F(ChaseCameraTest, OnEveryBendTheRoadAheadStaysInView) {
    auto& camera = follow->object().addComponent<bd::Camera>();
    for (float radius : {20.0f, 40.0f, 80.0f, 200.0f}) {
        for (float side : {1.0f, -1.0f}) {
            SCOPED_TRACE("radius " + std::to_string(radius) + (side > 0 ? " right" : " left"));
            scenes::chaseBus(*follow, *target);
            // From v * v / radius = 2.5 m/s²: about 7.1 m/s at a radius of 20 and 22.4 m/s at 200.
            const float speed = std::min(std::sqrt(2.5f * radius), 25.0f);
            // Along +Z, then round a circle whose centre lies `radius` to the side of the start.
            auto pose = [&](float s, bd::Vec3& at, float& heading) {
                if (s < 0.0f) {
                    at = {0, 0, s};
                    heading = 0.0f;
                    return;
                }
                // Distance along the arc over the radius gives the angle in radians. For radius 20
                // to the right, s = 20 is one radian: x = 9.2, z = 16.8, heading 57.3 degrees. At
                // s = 0 both branches give the origin and heading 0, so the path has no jump.
                const float a = s / radius;
                at = {side * radius * (1.0f - std::cos(a)), 0, radius * std::sin(a)};
                heading = side * glm::degrees(a);
            };
            bd::Vec3 at;
            float heading = 0.0f;
            pose(-60.0f, at, heading);
            // Starts behind the bus with 60 m of straight road, so the camera has settled before
            // the bend and the start position does not affect the measurements.
            follow->transform().setPosition(at + bd::Vec3(0, 5, -14));
            follow->transform().setRotation(bd::Quat(1, 0, 0, 0));
            float worst = 0.0f, lag = 0.0f;
            // Advances the distance covered in one 0.02 s physics step, to match the single step
            // run inside.
            for (float s = -60.0f; s < std::min(radius * 3.0f, 300.0f); s += speed * 0.02f) {
                pose(s, at, heading);
                target->setPosition(at);
                target->setRotation(bd::angleAxis(heading, bd::kUp));
                steps(1);
                if (s < 0.0f) continue;
                bd::Vec3 ahead;
                // Overwrites heading as well, which does no harm: the bus has already been turned,
                // and the next pass sets it afresh.
                pose(s + std::min(40.0f, radius), ahead, heading);
                const bd::Vec3 p = camera.worldToScreenPoint(ahead, 1280, 720);
                // A point behind the camera has no meaningful place in the picture, so the
                // sideways measure below would be worthless.
                ASSERT_GT(p.z, 0.0f);
                // Share of the half width of 640 px: 0 is the middle, 1 the edge. The limit of 0.6
                // keeps the point within 384 px of the middle.
                worst = std::max(worst, std::abs(p.x - 640.0f) / 640.0f);
                const bd::Vec3 f = follow->transform().forward(), h = target->forward();
                // The camera's forward is flattened first, so looking down at the bus does not
                // count as lag. The clamp keeps rounding just above 1 from making acos return NaN.
                lag = std::max(lag, glm::degrees(std::acos(
                                        std::clamp(glm::dot(glm::normalize(bd::Vec3(f.x, 0, f.z)), h), -1.0f, 1.0f))));
            }
            EXPECT_LT(worst, 0.6f) << "the road ahead drifts to the edge of the picture";
            EXPECT_LT(lag, 4.0f) << "the camera trails the bus's heading";
        }
    }
}

}  // namespace
