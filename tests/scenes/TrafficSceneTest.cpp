// Traffic in the driving scene: the density chosen on the settings panel's traffic row (in the
// menu and on the road) is kept and fills the player's stretch of road; vehicles enter out of the
// camera's sight and clear of every other body, and the road-end exits open only where a lane
// can go no further on the route, and a rival at its start stand keeps the exit there shut.
#include <algorithm>

#include "driving/TrafficDriver.h"
#include "driving/TrafficSpawner.h"
#include "platform/physics/RigidBody.h"
#include "platform/render/Camera.h"
#include "tests/scenes/PressFixture.h"

namespace {

using scenetest::PressTest;
namespace keys = progress::keys;

class TrafficScene : public PressTest {
protected:
    TrafficSpawner* spawner() { return scene->findFirstActive<TrafficSpawner>(); }
    std::vector<const TrafficDriver*> onTheRoad() {
        std::vector<const TrafficDriver*> out;
        for (const TrafficDriver* v : spawner()->vehicles)
            if (v->object().activeSelf()) out.push_back(v);
        return out;
    }
    void restartInto(int sceneIndex) {
        fresh();
        load(sceneIndex);
    }
};

TEST_F(TrafficScene, TheDensityChosenOnTheSettingsPanelIsKeptAndFillsTheRoad) {
    // Nothing stored: normal traffic.
    drive("r2g");
    ASSERT_NE(spawner(), nullptr);
    EXPECT_EQ(spawner()->nearCount(), TrafficSpawner::vehiclesFor(2));
    EXPECT_EQ(TrafficSpawner::vehiclesFor(2), 30);

    restartInto(scenes::kMenuScene);  // back from a drive: no welcome notice
    tap("settingsOpen");
    EXPECT_TRUE(shown("trafficMarkNormal"));
    tap("trafficLight");
    EXPECT_TRUE(shown("trafficMarkLight"));
    EXPECT_FALSE(shown("trafficMarkNormal"));
    tap("settingsClose");
    EXPECT_EQ(get(engine->prefs(), keys::trafficDensity), 1);

    progress::set(engine->prefs(), keys::routeName, "r2g");
    restartInto(scenes::kDrivingScene);
    steps(1);
    EXPECT_EQ(spawner()->nearCount(), TrafficSpawner::vehiclesFor(1));

    // On the road: off takes no more in, and those out of sight go.
    tap("soundToggle");
    EXPECT_TRUE(shown("trafficMarkLight"));
    tap("trafficOff");
    tap("settingsClose");
    EXPECT_EQ(get(engine->prefs(), keys::trafficDensity), 0);
    steps(50);
    const int seen = spawner()->nearCount();
    EXPECT_LT(seen, TrafficSpawner::vehiclesFor(1));
    for (const TrafficDriver* v : onTheRoad())
        EXPECT_TRUE(TrafficDriver::seenFrom(v->viewer, v->transform().position()));
}

TEST_F(TrafficScene, VehiclesEnterOutOfSightAndClearOfOtherBodies) {
    progress::set(engine->prefs(), keys::trafficDensity, 3);
    drive("r31n");  // Matara: roads behind the bus too, out of the camera's view
    const TrafficSpawner& s = *spawner();
    // The road is busy from the start, before the first frame is seen.
    EXPECT_EQ(s.nearCount(), TrafficSpawner::vehiclesFor(3));
    // Taken off the road, they come back while the player looks: none where the camera sees it.
    for (TrafficDriver* v : spawner()->vehicles) v->object().setActive(false);
    steps(1);
    const bd::Transform& camera = bd::activeCamera(*scene)->transform();
    const auto vehicles = onTheRoad();
    EXPECT_GE(int(vehicles.size()), 5);
    for (const TrafficDriver* v : vehicles) {
        const bd::Vec3 p = v->transform().position();
        EXPECT_FALSE(TrafficDriver::seenFrom(&camera, p)) << v->object().name << " entered in view";
        const bd::Vec3 d = p - s.player->position();
        EXPECT_GE(glm::length(glm::vec2(d.x, d.z)), s.enterBeyond - 1.0f);
        for (const bd::RigidBody* b : s.bodies) {
            if (!b->object().activeInHierarchy() || &b->object() == &v->object()) continue;
            const bd::Vec3 gap = b->transform().position() - p;
            // Clear of it, and of one coming at it along its line (an overtaker in its lane) by the
            // room that one needs to stop short.
            const float dist = glm::length(glm::vec2(gap.x, gap.z));
            const bd::Vec3 f = v->transform().forward();
            const bool onItsLine = std::abs(gap.x * f.z - gap.z * f.x) < 2.0f;
            const bd::Vec3 mine = v->object().getComponent<bd::RigidBody>()->velocity();
            const float closing = std::max(0.0f, -glm::dot(b->velocity() - mine, gap) / dist);
            EXPECT_GT(dist, 10.0f + (onItsLine ? closing * closing / 16.0f : 0.0f))
                << v->object().name << " entered too close to " << b->object().name;
        }
    }
    // Exits stand only where an open lane has no open road to carry on.
    int open = 0;
    for (const TrafficSpawner::Exit& e : s.exits) {
        bool deadEnd = false;
        for (int lane : e.lanes) deadEnd = deadEnd || (s.network.open(lane) && s.network.openNext(lane).empty());
        EXPECT_EQ(e.volume->activeSelf(), deadEnd);
        open += deadEnd;
    }
    EXPECT_GE(open, 2);
}

// Panadura's stand is a road end with a traffic exit; the rival waiting there at the start keeps it
// shut until it has driven off, so the exit does not take it off the road (its remover is meant for
// its bay at the far end).
TEST_F(TrafficScene, ARivalAtItsStartStandIsNotTakenOffByTheRoadEndExit) {
    drive("r64b");
    bd::SceneObject* rival = nullptr;
    for (const auto& o : scene->objects())
        if (o->tag == "cardetl" && o->activeInHierarchy()) rival = o.get();
    ASSERT_TRUE(rival);
    steps(600);  // 12 s: two checks of the exits
    EXPECT_TRUE(rival->activeInHierarchy());
}

}  // namespace
