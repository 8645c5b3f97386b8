// Map triggers: either bus brings the open map up, only the player bus takes the closed map down.
#include <gtest/gtest.h>

#include "route/mapcontroh.h"
#include "tests/route/RouteFixture.h"

namespace {

class MapTrigger : public routetest::RouteTest {
protected:
    mapcontroh* map = nullptr;

    void SetUp() override {
        RouteTest::SetUp();
        map = &scene->createObject("map volume").addComponent<mapcontroh>();
        map->openMap = &hidden("open map");
        map->closMap = &scene->createObject("closed map");
    }
    void pass(const char* tag) { map->onTriggerEnter(tagged(tag)); }
};

TEST_F(MapTrigger, EachPassSetsTheMapsByTheBusThatPasses) {
    struct Step {
        const char* tag;
        bool openShown, closedShown;
    };
    const Step passes[] = {
        {"", false, true},                                    // other bodies change nothing
        {"busstonh", false, true}, {"cardetl", true, true},   // the opponent first: the closed map stays as it was
        {"busrodh", true, false},  {"busrodh", true, false},  // a second pass changes nothing visible
    };
    for (const Step& s : passes) {
        SCOPED_TRACE(s.tag);
        pass(s.tag);
        EXPECT_EQ(map->openMap->activeSelf(), s.openShown);
        EXPECT_EQ(map->closMap->activeSelf(), s.closedShown);
    }
    // The scene brings the closed map back and hides the open one; the opponent leaves the closed one be.
    map->openMap->setActive(false);
    pass("cardetl");
    EXPECT_TRUE(map->openMap->activeSelf());
    EXPECT_FALSE(map->closMap->activeSelf());
}

TEST_F(MapTrigger, ThroughThePhysicsStepThePlayerBusSwitchesTheMap) {
    weightless();
    makeVolume(map->object(), {0, 0, 5});
    mover("busrodh", {0, 0, 0}, {0, 0, 5});
    steps(40);
    EXPECT_TRUE(map->openMap->activeSelf());
    EXPECT_FALSE(map->closMap->activeSelf());
}

}  // namespace
