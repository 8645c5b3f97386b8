// The presser knows only the table it is handed: the controls it presses and the wheel it steers
// are named by the game, and with no table no input presses anything.
#include <gtest/gtest.h>

#include "platform/input/ControlPresser.h"
#include "tests/ui/UiFixture.h"

namespace {

class ControlTableTest : public ::testing::Test, public uitest::UiFixture {
protected:
    void frame(bd::ControlPresser& presser) {
        presser.update(scene(), 1.0f / 60.0f);
        engine->frame(1.0 / 60.0);
    }
};

TEST_F(ControlTableTest, KeysAndStickWorkTheControlsTheTableNames) {
    using A = bd::ControlAction;
    bd::ControlPresser presser({{"Throttle", {"J"}, {{"throttle"}}},
                                {"Port", {"K"}, {{"tiller", A::SteerLeft}}},
                                {"Starboard", {"L"}, {{"tiller", A::SteerRight}}}});
    Counts throttle, tiller, wheel;
    counted("throttle", {1, 0}, {-100, 120}, {100, 180}, throttle);
    counted("tiller", {0, 0}, {160, 160}, {240, 240}, tiller);
    counted("steerwheel", {0.5f, 0.5f}, {0, 0}, {240, 240}, wheel);
    EXPECT_EQ(bd::steeringWheelControl(presser.bindings()), "tiller");

    EXPECT_TRUE(presser.inputDown(scene(), "J"));
    EXPECT_TRUE(presser.inputDown(scene(), "L"));
    for (int i = 0; i < 10; ++i) frame(presser);
    EXPECT_EQ(throttle.down, 1);
    EXPECT_EQ(tiller.down, 1);
    EXPECT_GT(tiller.drag, 0);
    presser.inputUp(scene(), "L");
    for (int i = 0; i < 60; ++i) frame(presser);
    EXPECT_EQ(tiller.up, 1);
    // The stick drags the table's wheel too; a control merely called "steerwheel" is not it.
    presser.axis(scene(), "pad:leftx", 0.9f);
    for (int i = 0; i < 10; ++i) frame(presser);
    EXPECT_EQ(tiller.down, 2);
    EXPECT_EQ(wheel.down, 0);
    EXPECT_FALSE(presser.inputDown(scene(), "W")) << "W is not in this table";
}

TEST_F(ControlTableTest, WithNoTableNothingIsPressed) {
    bd::ControlPresser presser;
    Counts accel, wheel;
    counted("accelerator", {1, 0}, {-100, 120}, {100, 180}, accel);
    counted("steerwheel", {0, 0}, {160, 160}, {240, 240}, wheel);
    EXPECT_FALSE(presser.inputDown(scene(), "W"));
    presser.axis(scene(), "pad:leftx", 0.9f);
    for (int i = 0; i < 5; ++i) frame(presser);
    EXPECT_EQ(accel.down + wheel.down, 0);
    EXPECT_FALSE(presser.holdsAnything());
}

}  // namespace
