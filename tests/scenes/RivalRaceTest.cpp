// The race with the rival bus in the driving scene: the rival starts in sight just ahead of the
// player's bus at the stand, the HUD says how far ahead or behind it is; and a bus that serves every
// stop takes some checkpoints from it, but not all.
#include <gtest/gtest.h>

#include <cmath>

#include "driving/OpponentDriver.h"
#include "driving/TrafficDriver.h"
#include "platform/core/Scene.h"
#include "scenes/driving/DriveRun.h"
#include "scenes/driving/RivalIndicator.h"
#include "tests/scenes/PressFixture.h"

namespace {

using scenetest::PressTest;

class RivalRace : public PressTest {
protected:
    bd::SceneObject& rival() { return *scene->find("whelRod0")->findChild("opponentBus"); }
    // Where the rival stands from the player's bus: metres ahead, and metres to its left.
    bd::Vec2 rivalSeenFromPlayer() {
        const bd::Transform& p = scene->find("bus")->transform();
        const bd::Vec3 d = rival().transform().position() - p.position();
        return {glm::dot(d, p.forward()), -glm::dot(d, p.right())};
    }
    static bool endsWith(const std::string& s, const std::string& end) {
        return s.size() >= end.size() && s.compare(s.size() - end.size(), end.size(), end) == 0;
    }
};

TEST(RivalIndicatorText, SaysHowFarAheadOrBehind) {
    struct Case {
        float ahead;
        const char* text;
    };
    for (const Case c :
         {Case{0.0f, "Rival beside you"}, Case{-8.0f, "Rival beside you"}, Case{42.0f, "Rival 40 m ahead"},
          Case{-123.0f, "Rival 125 m behind"}, Case{298.0f, "Rival 300 m ahead"}})
        EXPECT_EQ(RivalIndicator::describe(c.ahead), c.text) << c.ahead;
}

// At the start the rival stands in the lane just ahead of the player's bus, in the chase camera's
// view, and the HUD gives its distance ahead. It moves off at once; the player follows it for a few
// seconds with the accelerator held, and it keeps ahead.
TEST_F(RivalRace, RivalStartsInSightJustAheadAtTheStand) {
    drive("r2g");
    const bd::Vec2 seen = rivalSeenFromPlayer();
    EXPECT_GT(seen.x, 14.0f) << "ahead, its back clear of the player's front";
    EXPECT_LT(seen.x, 30.0f) << "at the same stand";
    EXPECT_LT(std::abs(seen.y), 0.5f) << "in the same lane";
    EXPECT_TRUE(TrafficDriver::seenFrom(&scene->find("chaseCamera")->transform(), rival().transform().position()))
        << "in sight";
    steps(10);
    EXPECT_TRUE(shown("rivalIndicatorPanel"));
    EXPECT_TRUE(endsWith(text("rivalIndicatorText"), " m ahead")) << text("rivalIndicatorText");

    auto* driver = rival().getComponent<OpponentDriver>();
    const bd::Vec2 pedal = centre(*shownObject("accelerator"));
    fingerDown(0, pedal);
    float closest = 1e6f;
    for (int i = 0; i < 50 * 6; ++i) {
        steps(1);
        closest = std::min(closest, rivalSeenFromPlayer().x);
    }
    fingerUp(0, pedal);
    for (int i = 0; i < 50 * 6; ++i) steps(1);
    EXPECT_GT(driver->progress(), 40.0f) << "it moved off";
    EXPECT_LT(driver->offPath(), 1.0f) << "in its lane";
    EXPECT_GT(closest, 13.0f) << "the player's bus never ran into it";
    EXPECT_TRUE(endsWith(text("rivalIndicatorText"), " m ahead")) << text("rivalIndicatorText");
}

// A bus that serves every stop (the autopilot) races the rival over a whole trip and takes some of
// the checkpoints, but not all of them.
TEST_F(RivalRace, AServingBusTakesSomeCheckpointsButNotAll) {
    scenes::DriveSession session(*engine, {.code = "r2g", .autopilot = true, .timeLimit = 900});
    ASSERT_TRUE(session.start());
    while (!session.finished()) {
        engine->frame(0.1);
        session.watch();
    }
    const scenes::TripReport r = session.report(0.0);
    ASSERT_TRUE(r.terminalReached) << r.why;
    EXPECT_EQ(r.stopsServed, r.stopsPlanned);
    EXPECT_GE(r.playerCheckpoints, 1);
    EXPECT_GE(r.opponentCheckpoints, 1);
}

}  // namespace
