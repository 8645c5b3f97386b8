// Bus controller rules at one physics step: pedal precedence, hand brake, the quarter torques, the
// wheel loop stopping at a missing collider, steering clamp, speed cap, speed text, start values.
#include <gtest/gtest.h>

#include <cstring>

#include "driving/VELK_CarController.h"
#include "driving/VELK_VButton.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/RigidBody.h"
#include "platform/physics/WheelCollider.h"
#include "platform/ui/Graphic.h"
#include "progress/ProgressKeys.h"
#include "tests/driving/DrivingFixture.h"

namespace {

using Type = VELK_CarController::WheelType;

// Fixture for tests that call the controller's routines directly. build() fills the empty scene
// the base class made, and the pointers below point into that scene. fresh() destroys the engine
// along with the scene, so build() must run again before they are used.
class ControllerTest : public drivingtest::DrivingTest {
protected:
    VELK_CarController* cc = nullptr;
    VELK_VButton *accel = nullptr, *brake = nullptr, *hand = nullptr;
    // The visible wheels, in the same order as cc->wheels. They are separate objects, not children
    // of the bus, so they move only if something places them.
    std::vector<bd::SceneObject*> shown;

    // A controller with its default values on a floating body with four wheels and three pedals.
    void build(int wheelsWithColliders = 4) {
        // Without gravity the bus does not fall, so its speed and pending force come from what a
        // test sets and calls.
        scene->service<bd::PhysicsWorld>().setGravity({0, 0, 0});
        auto& bus = scene->createObject("bus");
        bus.addComponent<bd::RigidBody>(bd::RigidBodyDef{.mass = 1000});
        cc = &bus.addComponent<VELK_CarController>();
        const Type types[] = {Type::FrontLeft, Type::FrontRight, Type::RearLeft, Type::RearRight};
        for (int i = 0; i < 4; ++i) {
            auto& c = scene->createObject("collider", &bus);
            // Odd indices go right and the first two go to the front, matching the order of types:
            // i = 1 gives (1, 0, 2) for FrontRight, i = 2 gives (-1, 0, -2) for RearLeft.
            c.transform().setLocalPosition({i % 2 ? 1.0f : -1.0f, 0, i < 2 ? 2.0f : -2.0f});
            auto& wc = c.addComponent<bd::WheelCollider>();
            auto& s = scene->createObject("shown");
            // A height of 100 is far from any collider, so a visible wheel still at that height
            // was not placed by update().
            s.transform().setPosition({0, 100, 0});
            shown.push_back(&s);
            // The collider component exists even when the entry gets a null pointer, so wheel(i)
            // can still read it and show that it was left alone.
            cc->wheels[std::size_t(i)] = {i < wheelsWithColliders ? &wc : nullptr, &s, types[i]};
            if (i >= wheelsWithColliders) {  // a wheel the loop will not reach keeps what it had
                wc.motorTorque = 123.0f;
                wc.brakeTorque = 45.0f;
                wc.steerAngle = 6.0f;
            }
        }
        auto pedal = [&](const char* name) {
            auto& b = scene->createObject(name).addComponent<VELK_VButton>();
            b.buttonType = VELK_VButton::ButtonType::HoldButton;
            return &b;
        };
        cc->accelerateButton = accel = pedal("accelerator");
        cc->brakeButton = brake = pedal("brake");
        cc->handBrakeButton = hand = pedal("handbrake");
        // A frame of zero length runs the start routines without moving time on. It comes last
        // because wheels and pedals have to be assigned by then.
        engine->frame(0.0);
    }
    // Looks the colliders up in the scene and not through cc->wheels, so it also reaches those the
    // controller was not given. The tests rely on the search returning them in creation order,
    // which makes i the same index as in cc->wheels.
    bd::WheelCollider& wheel(int i) { return *scene->findAll<bd::WheelCollider>()[std::size_t(i)]; }
};

TEST_F(ControllerTest, PedalsTurnIntoQuarterTorquesBrakesAndFlags) {
    struct Case {
        const char* name;
        bool firstAccelerate;  // a step with the accelerator alone before the pedals below
        bool a, b, h;
        float frontMotor, rearMotor, rearBrake;
        bool accelerating, deccelerating, handBrake;
        int isSlowing;
    };
    // The last two rows both end with zero torque but differ in Accelerating: letting go of the
    // accelerator leaves the flag set. In the hand brake row the motor torque drops to 0 although
    // the accelerator is held, and only the rear wheels brake.
    const Case cases[] = {
        {"accelerator", false, true, false, false, 500, 500, 0, true, false, false, 0},
        {"accelerator and brake: brake wins", false, true, true, false, -175, -175, 0, false, true, false, 0},
        {"hand brake with accelerator", true, true, false, true, 0, 0, 10000, true, false, true, 1},
        {"nothing after accelerating", true, false, false, false, 0, 0, 0, true, false, false, 0},
        {"nothing from the start keeps the torque", false, false, false, false, 0, 0, 0, false, false, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each row needs its own engine and reset class-wide values, otherwise a flag such as
        // isSlowing would carry over from the row before.
        fresh();
        build();
        if (c.firstAccelerate) {
            accel->value = true;
            cc->fixedUpdate();
        }
        // Assigns the three pedals together, so an accelerator pressed for the first step is let
        // go here unless the row holds it.
        accel->value = c.a;
        brake->value = c.b;
        hand->value = c.h;
        cc->fixedUpdate();
        for (int i = 0; i < 4; ++i) {
            EXPECT_EQ(wheel(i).motorTorque, i < 2 ? c.frontMotor : c.rearMotor) << "wheel " << i;
            EXPECT_EQ(wheel(i).brakeTorque, i < 2 ? 0.0f : c.rearBrake) << "wheel " << i;
        }
        EXPECT_EQ(cc->Accelerating, c.accelerating);
        EXPECT_EQ(cc->Deccelerating, c.deccelerating);
        EXPECT_EQ(cc->HandBrake, c.handBrake);
        EXPECT_EQ(lightcontrolh::isSlowing, c.isSlowing);
    }
}

TEST_F(ControllerTest, HandBrakeLeavesFrontBrakesAndNoHandBrakeButtonLeavesTheLampFlag) {
    build();
    // 77 is a marker: a hand brake step that wrote the front brakes, even with 0, would wipe it
    // out.
    wheel(0).brakeTorque = 77.0f;
    hand->value = true;
    cc->fixedUpdate();
    EXPECT_EQ(wheel(0).brakeTorque, 77.0f);
    cc->handBrakeButton = nullptr;
    // Set by hand to 1 because the step before would explain a leftover value. With no button
    // assigned the step must not write the lamp flag, yet it still clears the controller's own
    // HandBrake.
    lightcontrolh::isSlowing = 1;
    cc->fixedUpdate();
    EXPECT_EQ(lightcontrolh::isSlowing, 1);
    EXPECT_FALSE(cc->HandBrake);
}

TEST_F(ControllerTest, SteeringPicksItsSourceAndIsClampedToFullLock) {
    struct Case {
        int mode;
        float wheelValue, sideValue, expected;
    };
    // Full lock is 30 degrees. Mode 1 takes the wheel value, 0.5 * 30 = 15, and mode 2 the side
    // value, -0.25 * 30 = -7.5. In the first mode 0 row the wheel value alone would give 27, and
    // the side value 30.6 without the clamp.
    const Case cases[] = {
        {0, 0.9f, 1.02f, 30.0f}, {0, 0.0f, -3.0f, -30.0f}, {1, 0.5f, 1.0f, 15.0f}, {2, 0.5f, -0.25f, -7.5f}};
    build();
    for (const Case& c : cases) {
        VELK_CarController::steerRoun = c.mode;
        steeringwhl::steerVal = c.wheelValue;
        VELK_CarController::turnAngle = c.sideValue;
        cc->fixedUpdate();
        EXPECT_FLOAT_EQ(wheel(0).steerAngle, c.expected) << "mode " << c.mode;
        EXPECT_FLOAT_EQ(wheel(1).steerAngle, c.expected);
        EXPECT_EQ(wheel(2).steerAngle, 0.0f);  // rear wheels are never steered
    }
}

TEST_F(ControllerTest, WheelLoopStopsAtTheFirstEntryWithoutACollider) {
    // Entries 2 and 3 have no collider, and their wheels carry the marker values 123, 45 and 6.
    build(2);
    accel->value = true;
    VELK_CarController::turnAngle = 1.0f;
    cc->fixedUpdate();
    cc->update();  // the frame shows the wheels where the step left them
    EXPECT_EQ(wheel(0).motorTorque, 500.0f);
    EXPECT_EQ(wheel(1).steerAngle, 30.0f);
    EXPECT_NEAR(shown[0]->transform().position().y, wheel(0).worldPose().position.y, 1e-5f);
    for (int i = 2; i < 4; ++i) {
        EXPECT_EQ(wheel(i).motorTorque, 123.0f);
        EXPECT_EQ(wheel(i).brakeTorque, 45.0f);
        EXPECT_EQ(shown[std::size_t(i)]->transform().position().y, 100.0f);
    }
    // No collider on the first entry: no downforce either.
    cc->wheels[0].collider = nullptr;
    // A moving bus is needed here: at a standstill the downforce would be zero anyway and the
    // check would prove nothing.
    scene->findFirstActive<bd::RigidBody>()->setVelocity({0, 0, 10});
    cc->StickToTheGround();
    EXPECT_EQ(scene->findFirstActive<bd::RigidBody>()->pendingForce(), bd::Vec3(0.0f));
}

TEST_F(ControllerTest, DownforceGrowsWithSpeedAlongTheBusDown) {
    build();
    auto* rb = scene->findFirstActive<bd::RigidBody>();
    rb->setVelocity({0, 0, 20});
    // Empties the pending force so that the reading below holds just what StickToTheGround() adds.
    rb->clearForce();
    cc->StickToTheGround();
    // 20 m/s gives 2000, which is 100 for each m/s. The bus is unrotated, so its own down is the
    // world's -Y.
    EXPECT_NEAR(rb->pendingForce().y, -2000.0f, 1e-2f);
}

TEST_F(ControllerTest, SpeedCapCutsTheWholeVelocityAndLeavesTheCapItself) {
    struct Case {
        VELK_CarController::SpeedUnit unit;
        float top;
        bd::Vec3 velocity;    // m/s
        float expectedSpeed;  // in the unit, after the cap
        bool untouched;
    };
    using U = VELK_CarController::SpeedUnit;
    const float mph = VELK_CarController::kMetresPerSecondToMph;
    // The 90 km/h cap is 25 m/s. Falling at 30 m/s is 108 km/h and gets cut, and (18, 0, 24) has
    // length 30 as well, so it is cut by the same share on both axes.
    const Case cases[] = {
        {U::Imperial, 140, {0, 0, 140.5f / mph}, 140.0f, false},
        {U::Metric, 36, {0, 0, 10}, 36.0f, true},    // 10 m/s is exactly 36 km/h
        {U::Metric, 90, {0, -30, 0}, 90.0f, false},  // falling counts too
        {U::Metric, 90, {18, 0, 24}, 90.0f, false},  // 30 m/s sideways and forward
    };
    build();
    auto* rb = scene->findFirstActive<bd::RigidBody>();
    for (const Case& c : cases) {
        cc->speedUnit = c.unit;
        cc->topSpeed = c.top;
        rb->setVelocity(c.velocity);
        cc->ManageSpeed();
        const bd::Vec3 v = rb->velocity();
        EXPECT_NEAR(cc->CurrentSpeed(), c.expectedSpeed, 1e-3f);
        // The cap may shorten the velocity but not turn it: the dot product of the two unit
        // vectors is 1 only when they point the same way.
        EXPECT_NEAR(glm::dot(glm::normalize(v), glm::normalize(c.velocity)), 1.0f, 1e-6f);
        if (c.untouched) {
            // Compared byte by byte, because a velocity exactly at the cap must not even be
            // rescaled by a factor that rounds to nearly 1.
            EXPECT_EQ(std::memcmp(&v, &c.velocity, sizeof v), 0);
        }
    }
}

TEST_F(ControllerTest, SpeedTextTruncatesAndNamesTheUnitAndTheSpeedIsPublished) {
    build();
    auto& text = scene->createObject("speed").addComponent<bd::Text>();
    cc->speedText = &text;
    auto* rb = scene->findFirstActive<bd::RigidBody>();
    const float mph = VELK_CarController::kMetresPerSecondToMph;
    // 57.9 tells truncating from rounding, which would show 58. The published speed keeps the
    // fraction.
    rb->setVelocity({0, 0, 57.9f / mph});
    cc->update();
    EXPECT_EQ(text.text, "57 MPH");
    EXPECT_NEAR(conbush::sped, 57.9f, 1e-3f);
    cc->speedUnit = VELK_CarController::SpeedUnit::Metric;
    // Rolling backwards at 0.25 m/s is 0.9 km/h. The speed is a magnitude, so neither the text nor
    // the published value turns negative.
    rb->setVelocity({0, 0, -0.25f});
    cc->update();
    EXPECT_EQ(text.text, "0 KPH");
    EXPECT_NEAR(conbush::sped, 0.9f, 1e-5f);
}

TEST_F(ControllerTest, StartStoresRouteZeroTakesTheResetPointAndTheCentreOfMass) {
    // A stored route other than 0 shows that the start routine overwrites it and does not just
    // find a default.
    progress::set(engine->prefs(), progress::keys::routsml, 7);
    auto& point = scene->createObject("resetHere");
    point.transform().setPosition({5, 0, 9});
    point.transform().setRotation(bd::angleAxis(90, bd::kUp));
    auto& com = scene->createObject("com");
    com.transform().setLocalPosition({0, 0.3f, 0.1f});
    scene->service<bd::PhysicsWorld>();
    auto& bus = scene->createObject("bus");
    auto& rb = bus.addComponent<bd::RigidBody>();
    auto& c = bus.addComponent<VELK_CarController>();
    // The reset point and the centre of mass must be assigned before the frame below, since the
    // start routine reads them there.
    c.locatSml = {&point};
    c.centerOfMass = &com.transform();
    engine->frame(0.0);
    EXPECT_EQ(progress::get(engine->prefs(), progress::keys::routsml), 0);
    EXPECT_EQ(c.routVal, 0);
    EXPECT_EQ(c._rgbd, &rb);
    EXPECT_EQ(rb.centerOfMass(), bd::Vec3(0, 0.3f, 0.1f));
    // Stops the test here if the value is empty, because the next line dereferences the optional.
    ASSERT_TRUE(VELK_CarController::transformRod.has_value());
    EXPECT_EQ(VELK_CarController::transformRod->position, bd::Vec3(5, 0, 9));
}

}  // namespace
