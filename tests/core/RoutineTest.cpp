// Timed routines: waits in scaled game time, standing still while paused, independent starts,
// one-frame waits.
#include <gtest/gtest.h>

#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/HeadlessRunner.h"
#include "tests/support/TempDir.h"

namespace {

// Starts coroutines on a component and steps an engine through frames of fixed length to see in
// which frame each wait ends. `Host` has no behaviour of its own; it is there to own the routines,
// which end with it. The routines append the engine's frame count to a vector held by the test, so
// a wait is checked as an exact frame number and not as a time.
struct Host : bd::Component {};

// `marks` and `engine` are references kept inside the suspended routine, so both must live until
// it ends.
bd::Routine waitThenMark(double seconds, std::vector<std::uint64_t>& marks, const bd::Engine& engine) {
    co_await bd::waitSeconds(seconds);
    marks.push_back(engine.time().frameCount());
}

class RoutineTest : public ::testing::Test {
protected:
    testsupport::TempDir dir;
    bd::Engine engine{bd::EngineConfig{.dataDir = dir.str(), .echoLog = false}};
    Host& host = engine.scene().createObject("host").addComponent<Host>();
};

TEST_F(RoutineTest, WaitResumesAtTheFirstFrameAfterTheWaitIsOver) {
    struct Case {
        double frameSeconds;
        double wait;
        std::uint64_t expectedFrame;  // frame count when it resumes; started before frame 1
    };
    // For 0.25 s in frames of 0.1 s, game time reads 0.1, 0.2 and 0.3, so the third frame is the
    // first past the wait. Sums of 1/60 are not exact in floating point, yet a tiny shortfall must
    // not push 0.7 s to frame 43.
    const Case cases[] = {
        {1.0 / 60.0, 0.7, 42},  // 42 frames of 1/60 s are exactly 0.7 s
        {0.02, 0.7, 35},
        {0.1, 0.25, 3},
        {0.05, 0.0, 1},  // a zero wait still waits for the next frame
    };
    for (const Case& c : cases) {
        // A new engine for each row, so that frame counting starts from zero.
        bd::Engine e{bd::EngineConfig{.dataDir = dir.str(), .echoLog = false}};
        auto& h = e.scene().createObject("h").addComponent<Host>();
        std::vector<std::uint64_t> marks;
        h.startRoutine(waitThenMark(c.wait, marks, e));
        // The five extra frames would show a routine that marks twice.
        bd::HeadlessRunner(e, c.frameSeconds).run(int(c.expectedFrame) + 5);
        ASSERT_EQ(marks.size(), 1u) << c.wait;
        EXPECT_EQ(marks[0], c.expectedFrame) << "wait " << c.wait << " frames of " << c.frameSeconds;
    }
}

TEST_F(RoutineTest, BlinkPhasesOfPointSevenSecondsDoNotDrift) {
    // Alternating 0.7 s waits over a minute at 60 fps land on multiples of 42 frames every time.
    std::vector<std::uint64_t> marks;
    // State comes in as parameters because a coroutine keeps those, while captures would stay in
    // the lambda object.
    auto blink = [](std::vector<std::uint64_t>& out, const bd::Engine& e) -> bd::Routine {
        for (int i = 0; i < 80; ++i) {
            co_await bd::waitSeconds(0.7);
            out.push_back(e.time().frameCount());
        }
    };
    host.startRoutine(blink(marks, engine));
    bd::HeadlessRunner(engine, 1.0 / 60.0).run(60 * 60);
    ASSERT_EQ(marks.size(), 80u);
    // The last mark is 80 * 42 = 3360, inside the 3600 frames run. One late frame would shift each
    // mark after it.
    for (std::size_t i = 0; i < marks.size(); ++i) EXPECT_EQ(marks[i], 42u * (i + 1)) << i;
}

TEST_F(RoutineTest, PausedGameTimeHoldsEveryWait) {
    std::vector<std::uint64_t> marks;
    host.startRoutine(waitThenMark(2.0, marks, engine));
    bd::HeadlessRunner runner(engine, 0.1);
    runner.run(10);  // 1 s
    engine.time().setTimeScale(0.0f);
    runner.run(100);  // 10 s of real time, none of game time
    EXPECT_TRUE(marks.empty());
    engine.time().setTimeScale(1.0f);
    // 1 s had passed before the pause; nine frames bring it to 1.9 s, and the tenth completes the
    // 2 s.
    runner.run(9);
    EXPECT_TRUE(marks.empty());
    runner.run(1);
    EXPECT_EQ(marks.size(), 1u);
}

TEST_F(RoutineTest, EachStartRunsIndependently) {
    std::vector<std::uint64_t> marks;
    host.startRoutine(waitThenMark(2.0, marks, engine));
    bd::HeadlessRunner runner(engine, 0.5);
    runner.run(3);  // 1.5 s
    host.startRoutine(waitThenMark(2.0, marks, engine));
    runner.run(10);
    // The first wait ends at 2 s, frame 4. The second began at 1.5 s, so it ends at 3.5 s, frame
    // 7.
    EXPECT_EQ(marks, (std::vector<std::uint64_t>{4, 7}));
}

TEST_F(RoutineTest, RoutineRunsAtOnceUpToItsFirstWaitAndNextFrameWaitsOneFrame) {
    std::vector<int> steps;
    auto r = [](std::vector<int>& out) -> bd::Routine {
        out.push_back(1);
        co_await bd::nextFrame();
        out.push_back(2);
        co_await bd::nextFrame();
        out.push_back(3);
    };
    host.startRoutine(r(steps));
    EXPECT_EQ(steps, (std::vector<int>{1}));
    engine.frame(0.0);  // a frame of no time still counts as a frame
    EXPECT_EQ(steps, (std::vector<int>{1, 2}));
    engine.frame(0.016);
    EXPECT_EQ(steps, (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(engine.scene().routines().pending(), 0u);
}

TEST_F(RoutineTest, RoutinesEndWithTheirComponent) {
    std::vector<std::uint64_t> marks;
    auto& obj = engine.scene().createObject("doomed");
    obj.addComponent<Host>().startRoutine(waitThenMark(0.3, marks, engine));
    engine.scene().destroy(obj);
    // The wait would end in frame 3; five frames go past that point, so an empty list means the
    // routine was dropped.
    bd::HeadlessRunner(engine, 0.1).run(5);
    EXPECT_TRUE(marks.empty());
    EXPECT_EQ(engine.scene().routines().pending(), 0u);
}

}  // namespace
