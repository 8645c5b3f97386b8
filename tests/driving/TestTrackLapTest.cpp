// The scripted lap of the test track: round the loop on the road, stopped by the hand brake.
#include <gtest/gtest.h>

#include <sstream>

#include "scenes/testtrack/TestTrackLap.h"
#include "tests/support/TempDir.h"

namespace {

TEST(TestTrackLap, DrivesRoundTheLoopOnTheRoadAndStops) {
    testsupport::TempDir dir;
    std::ostringstream out;
    const int rc = scenes::runTestTrackLap(out, dir.str());
    std::cout << out.str();
    EXPECT_EQ(rc, 0) << out.str();
    EXPECT_NE(out.str().find("lap done"), std::string::npos);
}

}  // namespace
