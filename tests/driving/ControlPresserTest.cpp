// Keys and pad press the same on-screen controls a finger does: the named control gets pointer
// down and up at its centre, the first shown control of a binding wins, each input has its own
// pointer, and steering drags round the wheel's centre clockwise for right. Run with the bus's own
// key map, the one the window hands the presser.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "driving/BusControls.h"
#include "platform/input/ControlPresser.h"
#include "tests/ui/UiFixture.h"

namespace {

using bd::Vec2;

class ControlPresserTest : public ::testing::Test, public uitest::UiFixture {
protected:
    void frame() {
        presser.update(scene(), 1.0f / 60.0f);
        engine->frame(1.0 / 60.0);
    }
    bd::ControlPresser presser{busControls().bindings};
};

TEST_F(ControlPresserTest, EveryBindingNamesAConventionalControl) {
    const std::vector<std::string> names = {
        "accelerator",  "brake",      "handbrake", "steerwheel", "steerLeft",     "steerRight",     "resetButton",
        "resetConfirm", "camera0",    "camera1",   "camera2",    "indicatorLeft", "indicatorRight", "headLamps",
        "fogLamps",     "door",       "horn",      "pause",      "pauseResume",   "viewFront",      "viewSide",
        "viewBack",     "lookAround", "autopilot", "mapToggle"};
    std::vector<std::string> used;
    for (const auto& b : presser.bindings()) {
        EXPECT_FALSE(b.inputs.empty()) << b.label;
        for (const auto& t : b.targets) {
            EXPECT_NE(std::find(names.begin(), names.end(), t.control), names.end()) << t.control;
            used.push_back(t.control);
        }
    }
    for (const auto& n : names) EXPECT_NE(std::find(used.begin(), used.end(), n), used.end()) << n << " unbound";
}

TEST_F(ControlPresserTest, KeyHoldsTheNamedControlLikeAFinger) {
    Counts accel, brake;
    counted("accelerator", {1, 0}, {-100, 120}, {100, 180}, accel);
    counted("brake", {1, 0}, {-230, 100}, {120, 140}, brake);
    EXPECT_TRUE(presser.inputDown(scene(), "W"));
    EXPECT_TRUE(presser.inputDown(scene(), "Down"));
    EXPECT_TRUE(presser.inputDown(scene(), "W")) << "a repeat is taken but presses nothing more";
    frame();
    EXPECT_EQ(accel.down, 1);
    EXPECT_EQ(brake.down, 1);
    EXPECT_EQ(accel.up, 0);
    // The second key of the same binding is its own pointer: releasing it leaves "W" holding.
    EXPECT_TRUE(presser.inputDown(scene(), "Up"));
    frame();
    EXPECT_EQ(accel.down, 2);
    EXPECT_TRUE(presser.inputUp(scene(), "Up"));
    frame();
    EXPECT_EQ(accel.up, 1);
    EXPECT_NE(events().pressedObject(bd::ControlPresser::kFirstInputPointer), nullptr);
    EXPECT_TRUE(presser.inputUp(scene(), "W"));
    EXPECT_FALSE(presser.inputUp(scene(), "W"));
    frame();
    EXPECT_EQ(accel.up, 2);
    EXPECT_FALSE(presser.inputDown(scene(), "F7")) << "no binding";
}

TEST_F(ControlPresserTest, FirstShownControlOfABindingWinsAndHiddenOnesAreSkipped) {
    int clicked[3] = {0, 0, 0};
    for (int i = 0; i < 3; ++i) {
        auto& b = button("camera" + std::to_string(i), {0.9f, 0.9f}, {0, 0}, {80, 80});
        b.getComponent<bd::Button>()->onClick.push_back([&clicked, i] { ++clicked[i]; });
        b.setActive(i == 1);  // only the button for the next camera is shown
    }
    presser.inputDown(scene(), "C");
    presser.inputUp(scene(), "C");
    frame();
    EXPECT_EQ(clicked[0], 0);
    EXPECT_EQ(clicked[1], 1);
    EXPECT_EQ(clicked[2], 0);
    for (int i = 0; i < 3; ++i) scene().find("camera" + std::to_string(i))->setActive(false);
    EXPECT_FALSE(presser.inputDown(scene(), "C")) << "nothing shown, nothing pressed";
}

TEST_F(ControlPresserTest, KeyAndFingerOnOnePedalDoNotTakeEachOthersPress) {
    Counts accel;
    auto& pedal = counted("accelerator", {1, 0}, {-100, 120}, {100, 180}, accel);
    Vec2 c = bd::ControlPresser::controlCentre(pedal);
    events().pointerDown(0, c);
    presser.inputDown(scene(), "W");
    frame();
    EXPECT_EQ(accel.down, 2);
    presser.inputUp(scene(), "W");
    frame();
    EXPECT_EQ(accel.up, 1);
    EXPECT_EQ(events().pressedObject(0), &pedal) << "the finger still holds it";
}

TEST_F(ControlPresserTest, SteeringKeysDragClockwiseRoundTheWheelAndLetGo) {
    std::vector<Vec2> path;
    int ups = 0;
    Counts counts;
    auto& wheel = counted("steerwheel", {0, 0}, {160, 160}, {240, 240}, counts);
    auto* trigger = wheel.getComponent<bd::EventTrigger>();
    trigger->add(bd::EventTrigger::EventType::PointerDown,
                 [&](bd::PointerEventData& d) { path.push_back(d.position); });
    trigger->add(bd::EventTrigger::EventType::Drag, [&](bd::PointerEventData& d) { path.push_back(d.position); });
    trigger->add(bd::EventTrigger::EventType::PointerUp, [&](bd::PointerEventData&) { ++ups; });
    Vec2 centre = bd::ControlPresser::controlCentre(wheel);

    presser.inputDown(scene(), "D");
    for (int i = 0; i < 90; ++i) frame();
    ASSERT_GT(path.size(), 10u);
    // Clockwise from the top: the angle from screen-up grows, every point well away from the centre
    // and on the wheel; it ends at full lock (200 degrees) and stays there while held.
    auto clockwise = [&](Vec2 p) {
        Vec2 d = p - centre;
        return std::fmod(glm::degrees(std::atan2(d.x, d.y)) + 360.0f, 360.0f);
    };
    float last = -1.0f;
    for (Vec2 p : path) {
        EXPECT_GT(glm::length(p - centre), 20.0f);
        EXPECT_TRUE(wheel.getComponent<bd::RectTransform>()->contains(p));
        if (last >= 0.0f) {
            EXPECT_GE(clockwise(p) + 1e-3f, last);
        }
        last = clockwise(p);
    }
    EXPECT_NEAR(last, bd::ControlPresser::kWheelFullTurn, 0.01f);
    EXPECT_EQ(ups, 0);
    // Released, the keys bring the wheel back to the top without a jump, then let it go.
    presser.inputUp(scene(), "D");
    path.clear();
    for (int i = 0; i < 90 && ups == 0; ++i) frame();
    EXPECT_EQ(ups, 1);
    ASSERT_GT(path.size(), 10u);
    for (std::size_t i = 1; i < path.size(); ++i) {
        EXPECT_LE(clockwise(path[i]), clockwise(path[i - 1]) + 1e-3f);
        EXPECT_LT(clockwise(path[i - 1]) - clockwise(path[i]), 13.0f);
    }
    EXPECT_NEAR(glm::length(path.back() - (centre + Vec2(0, glm::length(path.back() - centre)))), 0.0f, 0.01f);

    // Left turns the other way round; when the wheel is hidden the side button takes the key.
    path.clear();
    presser.inputDown(scene(), "Left");
    for (int i = 0; i < 5; ++i) frame();
    ASSERT_GE(path.size(), 2u);
    EXPECT_LT(path.back().x, centre.x);
    presser.inputUp(scene(), "Left");
    for (int i = 0; i < 30; ++i) frame();
    Counts side;
    counted("steerLeft", {0.3f, 0}, {0, 100}, {100, 100}, side);
    wheel.setActive(false);
    presser.inputDown(scene(), "A");
    frame();
    EXPECT_EQ(side.down, 1);
}

TEST_F(ControlPresserTest, PadTriggersAndStickPressPastTheirThresholds) {
    Counts accel, left;
    counted("accelerator", {1, 0}, {-100, 120}, {100, 180}, accel);
    counted("steerLeft", {0, 0}, {100, 100}, {100, 100}, left);
    presser.axis(scene(), "pad:righttrigger", 0.1f);
    frame();
    EXPECT_EQ(accel.down, 0);
    presser.axis(scene(), "pad:righttrigger", 0.8f);
    presser.axis(scene(), "pad:righttrigger", 0.3f);  // between the thresholds: still held
    frame();
    EXPECT_EQ(accel.down, 1);
    EXPECT_EQ(accel.up, 0);
    presser.axis(scene(), "pad:righttrigger", 0.0f);
    frame();
    EXPECT_EQ(accel.up, 1);
    // No wheel on screen: the stick presses the side button.
    presser.axis(scene(), "pad:leftx", -0.9f);
    frame();
    EXPECT_EQ(left.down, 1);
    presser.axis(scene(), "pad:leftx", 0.0f);
    frame();
    EXPECT_EQ(left.up, 1);
}

TEST_F(ControlPresserTest, ANewSceneForgetsWhatTheOldOneHeld) {
    Counts accel;
    counted("accelerator", {1, 0}, {-100, 120}, {100, 180}, accel);
    presser.inputDown(scene(), "W");
    frame();
    engine->setScene(engine->makeScene("next"));
    EXPECT_FALSE(presser.inputUp(scene(), "W"));
    EXPECT_FALSE(presser.holdsAnything());
}

}  // namespace
