// On-screen controls: the steering wheel's finger maths and spring back, the side buttons' ramp
// and return, and the pedal buttons' pointer wiring.
#include <gtest/gtest.h>

#include <cmath>

#include "driving/VELK_VButton.h"
#include "driving/sidebuttonh.h"
#include "driving/steeringwhl.h"
#include "platform/input/SteeringRates.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/EventTrigger.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"
#include "tests/driving/DrivingFixture.h"

namespace {

// Fixture with one steering wheel on a canvas. Pointer calls are queued: deliver() hands them to
// the wheel, which changes wheelAngle at once, while a frame delivers them too and also runs the
// spring back, the image rotation and steerVal. Tests of the finger maths therefore use deliver()
// alone.
class SteeringWheelTest : public drivingtest::DrivingTest {
protected:
    steeringwhl* wheel = nullptr;
    bd::RectTransform* rect = nullptr;
    const bd::Vec2 centre{200.0f, 200.0f};

    void SetUp() override {
        DrivingTest::SetUp();
        auto& canvas = scene->createObject("hud");
        canvas.addComponent<bd::Canvas>();
        auto& o = scene->createObject("steerwheel", &canvas);
        rect = &o.addComponent<bd::RectTransform>();
        // Anchored to the canvas corner, so the position is the screen point the tests aim at. The
        // 240 px square reaches 120 px from its middle, which keeps the default radius of at() on
        // the image.
        rect->place({0, 0}, centre, {240, 240});
        auto& image = o.addComponent<bd::Image>();
        wheel = &o.addComponent<steeringwhl>();
        // Has to be assigned before the frame below runs the wheel's start routine.
        wheel->UI_Element = &image;
        engine->frame(0.0);
    }
    bd::EventSystem& ui() { return scene->service<bd::EventSystem>(); }
    // A point `radius` pixels from the centre, `degrees` clockwise from straight up.
    bd::Vec2 at(float degrees, float radius = 80.0f) const {
        // Sine goes to x and cosine to y, so 0 degrees points up and angles grow clockwise: at(90)
        // is (280, 200).
        const float a = glm::radians(degrees);
        return centre + radius * bd::Vec2(std::sin(a), std::cos(a));
    }
    void deliver() { ui().deliverPending(); }
};

TEST_F(SteeringWheelTest, PointerAngleIsMeasuredClockwiseFromStraightUp) {
    // Set by hand because no finger has gone down; a press is what normally fills it in.
    wheel->centerPoint = centre;
    EXPECT_FLOAT_EQ(wheel->pointerAngle(centre + bd::Vec2(0, 50)), 0.0f);
    EXPECT_NEAR(wheel->pointerAngle(centre + bd::Vec2(50, 0)), 90.0f, 1e-4f);
    EXPECT_NEAR(wheel->pointerAngle(centre + bd::Vec2(-50, 0)), -90.0f, 1e-4f);
    // Straight down is both 180 and -180 degrees, so only the size is checked.
    EXPECT_NEAR(std::abs(wheel->pointerAngle(centre + bd::Vec2(0, -50))), 180.0f, 1e-4f);
    EXPECT_EQ(wheel->pointerAngle(centre), 0.0f);
}

// Drags that cross straight up and straight down between two events, back and forth, in uneven
// steps: after every event the wheel has turned exactly as far as the finger went round.
TEST_F(SteeringWheelTest, ManyDragsAcrossTheTopAndBottomNeverDrift) {
    // Each leg starts where the one before ended. Measured from the press at -7, the extremes are
    // 193 + 7 = 200 and -197 + 7 = -190, so the drag stays within the 200 degree lock and the
    // clamp never hides a drift.
    const float legs[][2] = {{-7, 23},   {23, -31}, {-31, 13},  {13, 167},    {167, 193},   {193, 150},
                             {150, 190}, {190, -3}, {-3, -170}, {-170, -197}, {-197, -160}, {-160, 9}};
    for (int drag = 0; drag < 3; ++drag) {
        const float start = legs[0][0];
        ui().pointerDown(0, at(start, 60.0f + 10.0f * float(drag)));
        deliver();
        const float held = wheel->wheelAngle;
        for (const auto& leg : legs) {
            const float step = 7.0f + 6.0f * float(drag);  // never lands on 0 or 180
            // Runs the leg upwards or downwards depending on which end is larger.
            for (float d = leg[0]; leg[1] > leg[0] ? d <= leg[1] : d >= leg[1]; d += leg[1] > leg[0] ? step : -step) {
                // The remainder is between -29 and 29, so the finger is 21 to 79 px out: the
                // distance keeps changing but stays beyond the 20 px within which the wheel holds
                // still.
                ui().pointerMove(0, at(d, 50.0f + float(int(d) % 30)));
                deliver();
                ASSERT_NEAR(wheel->wheelAngle, held + d - start, 1e-3f) << "drag " << drag << " at " << d;
            }
            // The steps may stop short of the leg's end: from -31 in steps of 7 the last one is
            // 11, not 13. This move closes the gap so that the next leg starts from the right
            // place.
            ui().pointerMove(0, at(leg[1]));
            deliver();
            ASSERT_NEAR(wheel->wheelAngle, held + leg[1] - start, 1e-3f) << "drag " << drag << " end " << leg[1];
        }
        ui().pointerUp(0, at(legs[std::size(legs) - 1][1]));
        deliver();
        EXPECT_FALSE(wheel->wheelBeingHeld);
        // Four seconds is ample for the spring back, so the next drag starts from an angle of
        // exactly 0.
        for (int i = 0; i < 200; ++i) engine->frame(0.02);
        EXPECT_EQ(wheel->wheelAngle, 0.0f);
    }
}

TEST_F(SteeringWheelTest, ASecondFingerOnTheHeldWheelLeavesItToTheFirst) {
    ui().pointerDown(0, at(10));
    ui().pointerMove(0, at(40));
    deliver();
    EXPECT_NEAR(wheel->wheelAngle, 30.0f, 1e-3f);
    // The second finger presses, drags and lifts. Neither its moves nor its release may count, so
    // the wheel stays held at 30 and then follows the first finger to 70 - 10 = 60.
    ui().pointerDown(1, at(-120));
    ui().pointerMove(1, at(-60));
    ui().pointerUp(1, at(-60));
    deliver();
    EXPECT_TRUE(wheel->wheelBeingHeld);
    EXPECT_NEAR(wheel->wheelAngle, 30.0f, 1e-3f);
    ui().pointerMove(0, at(70));
    deliver();
    EXPECT_NEAR(wheel->wheelAngle, 60.0f, 1e-3f);
}

TEST_F(SteeringWheelTest, ClockwiseCircleThroughTheTopTurnsRightAllTheWay) {
    ui().pointerDown(0, at(-60));
    deliver();
    EXPECT_TRUE(wheel->wheelBeingHeld);
    EXPECT_EQ(wheel->centerPoint, centre);
    float before = wheel->wheelAngle;
    for (float d = -50; d <= 60; d += 10) {
        ui().pointerMove(0, at(d));
        deliver();
        // Checked at each step, because a wrong sign on passing the top could still cancel out in
        // the final sum of 120.
        EXPECT_GT(wheel->wheelAngle, before) << "at " << d;
        before = wheel->wheelAngle;
    }
    EXPECT_NEAR(wheel->wheelAngle, 120.0f, 1e-3f);
}

TEST_F(SteeringWheelTest, NearTheCentreTheWheelHoldsStillThenTurnsOnlyByTheLaterChange) {
    ui().pointerDown(0, at(30));
    ui().pointerMove(0, at(80, 20.0f));  // exactly 20 px: still
    ui().pointerMove(0, at(90, 10.0f));
    deliver();
    EXPECT_EQ(wheel->wheelAngle, 0.0f);
    // The finger's angle is still tracked near the centre: the turn is 100 - 90 = 10, not the 70
    // degrees since the press at 30.
    ui().pointerMove(0, at(100));
    deliver();
    EXPECT_NEAR(wheel->wheelAngle, 10.0f, 1e-3f);
}

TEST_F(SteeringWheelTest, FullLockHoldsAtTwoHundredAndTurnsBackAtOnce) {
    ui().pointerDown(0, at(0));
    // The moves reach 260 degrees in steps of 20. Each must be handled in turn, since a single
    // jump from 0 to 260 would read as 100 degrees the other way.
    for (float d = 20; d <= 270; d += 20) ui().pointerMove(0, at(d));
    deliver();
    EXPECT_EQ(wheel->wheelAngle, 200.0f);
    // Going back from 260 to 250 turns the wheel from 200 to 190 at once. The 60 degrees past the
    // lock are dropped, not stored up to be unwound first.
    ui().pointerMove(0, at(250));
    deliver();
    EXPECT_NEAR(wheel->wheelAngle, 190.0f, 1e-3f);
}

TEST_F(SteeringWheelTest, ReleasedWheelSpringsBackWithoutOvershootAndTurnsTheImage) {
    ui().pointerDown(0, at(0));
    ui().pointerMove(0, at(100));
    deliver();
    engine->frame(0.0);
    EXPECT_NEAR(steeringwhl::steerVal, 0.5f, 1e-5f);
    EXPECT_NEAR(rect->rotation, -100.0f, 1e-3f);  // clockwise on screen
    ui().pointerUp(0, at(100));
    std::vector<float> angles;
    // The wheel returns 20 degrees per 0.1 s frame: 80, 60, 40, 20, 0. The fifth value is compared
    // with a tolerance because of rounding, while the sixth must be exactly 0.
    for (int i = 0; i < 6; ++i) {
        engine->frame(0.1);
        angles.push_back(wheel->wheelAngle);
        EXPECT_GE(wheel->wheelAngle, 0.0f);
    }
    EXPECT_FALSE(wheel->wheelBeingHeld);
    EXPECT_NEAR(angles[0], 80.0f, 1e-3f);
    EXPECT_NEAR(angles[4], 0.0f, 1e-3f);  // half a second
    EXPECT_EQ(angles[5], 0.0f);
    EXPECT_EQ(steeringwhl::steerVal, 0.0f);
}

TEST_F(SteeringWheelTest, EntriesTheSceneHadOnTheTriggerStay) {
    // Drops the scene SetUp() made, since the trigger here must have its own entry before the
    // wheel starts. The fixture's wheel and rect must not be used after this.
    fresh();
    auto& canvas = scene->createObject("hud");
    canvas.addComponent<bd::Canvas>();
    auto& o = scene->createObject("steerwheel", &canvas);
    o.addComponent<bd::RectTransform>();
    auto& trigger = o.addComponent<bd::EventTrigger>();
    int sceneHandler = 0;
    trigger.add(bd::EventTrigger::EventType::PointerDown, [&](bd::PointerEventData&) { ++sceneHandler; });
    auto& w = o.addComponent<steeringwhl>();
    w.UI_Element = &o.addComponent<bd::Image>();
    engine->frame(0.0);
    // One entry from the scene plus three that the wheel adds at start.
    ASSERT_EQ(trigger.triggers->size(), 4u);
    scene->service<bd::EventSystem>().pointerDown(
        0, o.getComponent<bd::RectTransform>()->screenPivot() + bd::Vec2(30, 30));
    engine->frame(0.0);
    EXPECT_EQ(sceneHandler, 1);
    EXPECT_TRUE(w.wheelBeingHeld);
}

class SideButtonsTest : public drivingtest::DrivingTest {};

// Held, the value turns to full lock at the turn rate and stays; the other button turns it straight
// back through the middle; released, it comes back to the middle without a jump or an overshoot.
TEST_F(SideButtonsTest, TurnAtTheRateReverseThroughTheMiddleAndEaseBack) {
    auto& side = scene->createObject("sideButtons").addComponent<sidebuttonh>();
    auto& rates = scene->service<bd::SteeringRates>();
    rates.turnPerSecond = 0.5f;
    engine->frame(0.0);
    side.rightSide();
    for (int i = 0; i < 60; ++i) engine->frame(1.0 / 60.0);
    EXPECT_NEAR(VELK_CarController::turnAngle, 0.5f, 1e-3f);
    // One second at 0.5 per second gave 0.5. Two more would reach 1.5, so exactly 1 shows the
    // value stopping at full lock.
    for (int i = 0; i < 120; ++i) engine->frame(1.0 / 60.0);
    EXPECT_EQ(VELK_CarController::turnAngle, 1.0f);
    side.leftSide();
    for (int i = 0; i < 60; ++i) engine->frame(1.0 / 60.0);
    EXPECT_NEAR(VELK_CarController::turnAngle, 0.5f, 1e-3f);
    // Two more seconds at the same rate go from 0.5 through the middle to -0.5, with no pause or
    // jump at 0.
    for (int i = 0; i < 120; ++i) engine->frame(1.0 / 60.0);
    EXPECT_NEAR(VELK_CarController::turnAngle, -0.5f, 1e-3f);
    side.sideNot();
    float last = VELK_CarController::turnAngle;
    int frames = 0;
    // The frame limit ends the loop if the value never reaches exactly 0; the checks after it then
    // fail.
    while (VELK_CarController::turnAngle != 0.0f && frames < 600) {
        engine->frame(1.0 / 60.0);
        ++frames;
        EXPECT_LE(VELK_CarController::turnAngle, 0.0f);
        EXPECT_GE(VELK_CarController::turnAngle, last);
        EXPECT_LT(VELK_CarController::turnAngle - last, rates.returnPerSecond / 60.0f + 1e-5f);
        last = VELK_CarController::turnAngle;
    }
    EXPECT_EQ(VELK_CarController::turnAngle, 0.0f);
    // Between a third of a second and one and a half seconds to come back from half lock.
    EXPECT_GT(frames, 20);
    EXPECT_LT(frames, 90);
}

class PedalButtonTest : public drivingtest::DrivingTest {
protected:
    // Builds a pedal but runs no frame, so a test can still add a trigger or handlers before the
    // button's start routine. The 100 px square sits in the middle of the canvas, where the
    // presses at (640, 360) land.
    VELK_VButton& pedal(VELK_VButton::ButtonType type) {
        auto& canvas = scene->createObject("hud");
        canvas.addComponent<bd::Canvas>();
        auto& o = scene->createObject("accelerator", &canvas);
        o.addComponent<bd::RectTransform>().place({0.5f, 0.5f}, {0, 0}, {100, 100});
        o.addComponent<bd::Image>();
        auto& b = o.addComponent<VELK_VButton>();
        b.buttonType = type;
        return b;
    }
};

TEST_F(PedalButtonTest, StartReplacesTheHandlersTheSceneHadWithDownAndUp) {
    auto& b = pedal(VELK_VButton::ButtonType::HoldButton);
    auto& trigger = b.object().addComponent<bd::EventTrigger>();
    int stale = 0;
    trigger.add(bd::EventTrigger::EventType::Drag, [&](bd::PointerEventData&) { ++stale; });
    engine->frame(0.0);
    EXPECT_EQ(b._eventTrigger, &trigger);
    ASSERT_EQ(trigger.triggers->size(), 2u);
    EXPECT_EQ((*trigger.triggers)[0].eventID, bd::EventTrigger::EventType::PointerDown);
    EXPECT_EQ((*trigger.triggers)[1].eventID, bd::EventTrigger::EventType::PointerUp);
    auto& ui = scene->service<bd::EventSystem>();
    ui.pointerDown(3, {640, 360});
    // A move while pressed would raise the scene's Drag handler if start had left it in place.
    ui.pointerMove(3, {650, 360});
    engine->frame(0.0);
    EXPECT_TRUE(b.value);
    EXPECT_EQ(stale, 0);
    ui.pointerUp(3, {650, 360});
    engine->frame(0.0);
    EXPECT_FALSE(b.value);
}

TEST_F(PedalButtonTest, TriggerButtonLastsUntilItsNextFrameRoutine) {
    auto& b = pedal(VELK_VButton::ButtonType::TriggerButton);
    engine->frame(0.0);
    b.OnButtonDown();
    EXPECT_TRUE(b.value);
    engine->frame(0.0);
    EXPECT_FALSE(b.value);
    // A hold button keeps the value over frames until released.
    b.buttonType = VELK_VButton::ButtonType::HoldButton;
    // The type was changed after start and still takes effect, so it is not fixed when the start
    // routine runs.
    b.OnButtonDown();
    engine->frame(0.02);
    engine->frame(0.02);
    EXPECT_TRUE(b.value);
    b.OnButtonUp();
    EXPECT_FALSE(b.value);
}

}  // namespace
