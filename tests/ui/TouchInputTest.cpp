// Touches as the cockpit cameras read them: count, first touch's phase, position, first-contact
// position and movement since the last frame, across frames.
#include <gtest/gtest.h>

#include "platform/input/TouchInput.h"
#include "tests/ui/UiFixture.h"

namespace {

using bd::TouchPhase;
using bd::Vec2;

class TouchInputTest : public ::testing::Test, public uitest::UiFixture {
protected:
    bd::TouchInput& touches() { return engine->service<bd::TouchInput>(); }
    void frame() { engine->frame(1.0 / 60.0); }
};

TEST_F(TouchInputTest, PhasesPositionsAndMovementFollowTheFinger) {
    touches().fingerDown(0, {100, 200});
    frame();
    ASSERT_EQ(touches().touchCount(), 1);
    EXPECT_EQ(touches().touch(0).phase, TouchPhase::Began);
    EXPECT_EQ(touches().touch(0).rawPosition, Vec2(100, 200));

    frame();  // no movement: stationary, no delta
    EXPECT_EQ(touches().touch(0).phase, TouchPhase::Stationary);
    EXPECT_EQ(touches().touch(0).deltaPosition, Vec2(0, 0));

    touches().fingerMove(0, {110, 200});
    touches().fingerMove(0, {130, 190});  // two moves in one frame add up
    frame();
    EXPECT_EQ(touches().touch(0).phase, TouchPhase::Moved);
    EXPECT_EQ(touches().touch(0).deltaPosition, Vec2(30, -10));
    EXPECT_EQ(touches().touch(0).position, Vec2(130, 190));
    EXPECT_EQ(touches().touch(0).rawPosition, Vec2(100, 200));

    touches().fingerUp(0, {130, 190});
    frame();  // lifted this frame: still counted, in phase Ended
    ASSERT_EQ(touches().touchCount(), 1);
    EXPECT_EQ(touches().touch(0).phase, TouchPhase::Ended);
    frame();
    EXPECT_EQ(touches().touchCount(), 0);
}

TEST_F(TouchInputTest, TheFirstTouchIsTheOldestAndEventsWithoutATouchAreIgnored) {
    touches().fingerMove(3, {5, 5});  // a move with no finger down
    touches().fingerUp(3, {5, 5});
    frame();
    EXPECT_EQ(touches().touchCount(), 0);
    EXPECT_EQ(touches().touch(0).phase, TouchPhase::Stationary) << "out of range gives a resting touch";

    touches().fingerDown(1, {10, 10});
    frame();
    touches().fingerDown(2, {500, 300});
    frame();
    ASSERT_EQ(touches().touchCount(), 2);
    EXPECT_EQ(touches().touch(0).fingerId, 1);
    touches().fingerUp(1, {10, 10});
    frame();
    frame();
    ASSERT_EQ(touches().touchCount(), 1);
    EXPECT_EQ(touches().touch(0).fingerId, 2) << "the second finger becomes the first touch";

    touches().cancelAll();
    frame();
    EXPECT_EQ(touches().touch(0).phase, TouchPhase::Canceled);
    frame();
    EXPECT_EQ(touches().touchCount(), 0);
}

}  // namespace
