// The frame clock: the readout averages over about half a second of real time and says "" before
// any frame has passed.
#include <gtest/gtest.h>

#include "platform/core/Engine.h"
#include "platform/core/FrameClock.h"
#include "tests/support/TempDir.h"

namespace {

TEST(FrameClock, AveragesTheLastHalfSecond) {
    testsupport::TempDir dir;
    bd::Engine engine(bd::EngineConfig{.dataDir = dir.str(), .echoLog = false});
    bd::FrameClock clock(engine);
    EXPECT_EQ(clock.readout(), "");
    // A second of slow frames, then a quarter-second of quick ones: the slow ones still count.
    for (int i = 0; i < 20; ++i) clock.record(0.05, 0.04);
    EXPECT_NEAR(clock.framesPerSecond(), 20.0, 1e-6);
    EXPECT_NEAR(clock.frameMilliseconds(), 50.0, 1e-6);
    EXPECT_NEAR(clock.cpuMilliseconds(), 40.0, 1e-6);
    EXPECT_EQ(clock.readout(), "20 fps  50.0 ms  cpu 40.0 ms");
    for (int i = 0; i < 25; ++i) clock.record(0.01, 0.002);
    EXPECT_GT(clock.frameMilliseconds(), 10.0);
    EXPECT_LT(clock.frameMilliseconds(), 50.0);
    // After half a second of quick frames only those are left.
    for (int i = 0; i < 50; ++i) clock.record(0.01, 0.002);
    EXPECT_NEAR(clock.framesPerSecond(), 100.0, 1.0);
    EXPECT_NEAR(clock.lastCpuMilliseconds(), 2.0, 1e-9);
    EXPECT_EQ(clock.frames(), 95u);
}

}  // namespace
