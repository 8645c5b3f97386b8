// The road's bodies as the traffic drivers share them: a search round a point finds exactly those
// in the square round it, in the order they were handed over (also when taken again with bodies
// gone and come), and the footprint kept for a body standing askew is the one measured from the
// body itself.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "driving/TrafficNeighbours.h"
#include "platform/core/Engine.h"
#include "platform/core/Scene.h"
#include "platform/physics/RigidBody.h"
#include "tests/support/TempDir.h"

namespace {

class TrafficNeighboursTest : public ::testing::Test {
protected:
    testsupport::TempDir dir;
    bd::Engine engine{bd::EngineConfig{.dataDir = dir.str(), .echoLog = false}};
    bd::Scene* scene = nullptr;
    std::vector<const bd::RigidBody*> bodies;

    void SetUp() override {
        auto s = engine.makeScene("neighbours");
        scene = s.get();
        engine.setScene(std::move(s));
    }
    // A lorry-sized body at (x, z) turned `degrees` about the vertical.
    const bd::RigidBody& add(float x, float z, float degrees = 0.0f) {
        auto& o = scene->createObject("body");
        o.transform().setPosition({x, 0.0f, z});
        o.transform().setRotation(glm::angleAxis(glm::radians(degrees), bd::Vec3(0, 1, 0)));
        auto& b = o.addComponent<bd::RigidBody>(bd::RigidBodyDef{
            .boxes = {{{0.0f, 1.0f, 0.5f}, {1.2f, 1.0f, 4.0f}}, {{0.3f, 0.5f, -3.0f}, {0.5f, 0.5f, 1.0f}}}});
        bodies.push_back(&b);
        return b;
    }
};

TEST_F(TrafficNeighboursTest, FindsThoseInTheSquareRoundAPointInTheOrderGiven) {
    add(50, 0);                                  // 0: east, inside
    add(-120, 5);                                // 1: too far west
    add(-30, -40);                               // 2: inside
    add(0, 101);                                 // 3: too far north
    add(99, -99);                                // 4: in a corner of the square
    add(10, 10);                                 // 5: inside
    bodies.insert(bodies.begin() + 2, nullptr);  // a gap in the list is passed over
    TrafficNeighbours n;
    n.rebuild(bodies);
    std::vector<const TrafficNeighbour*> found;
    n.around({0, 0, 0}, 100.0f, found);
    std::vector<const bd::RigidBody*> got, want{bodies[0], bodies[3], bodies[5], bodies[6]};
    for (const TrafficNeighbour* f : found) got.push_back(f->body);
    EXPECT_EQ(got, want);
    n.around({1000, 0, 0}, 50.0f, found);
    EXPECT_TRUE(found.empty());

    // Taken again the next step with one gone and one more (a car's size): each keeps its own size
    // and the search its order.
    bodies.erase(bodies.begin() + 1);
    auto& car = scene->createObject("car");
    car.transform().setPosition({-20.0f, 0.0f, 20.0f});
    bodies.insert(bodies.begin() + 2,
                  &car.addComponent<bd::RigidBody>(bd::RigidBodyDef{.boxes = {{{0, 0.7f, 0}, {0.9f, 0.7f, 2.1f}}}}));
    n.rebuild(bodies);
    for (const TrafficNeighbour& e : n.all())
        EXPECT_EQ(e.halfSize, e.body == bodies[2] ? glm::vec2(0.9f, 2.1f) : glm::vec2(1.2f, 4.5f));
    n.around({0, 0, 0}, 100.0f, found);
    got.clear();
    for (const TrafficNeighbour* f : found) got.push_back(f->body);
    EXPECT_EQ(got, (std::vector<const bd::RigidBody*>{bodies[0], bodies[2], bodies[3], bodies[5], bodies[6]}));
}

TEST_F(TrafficNeighboursTest, KeepsTheFootprintOfABodyStandingAskew) {
    const bd::RigidBody& b = add(0, 0, 37.0f);
    TrafficNeighbours n;
    n.rebuild(bodies);
    ASSERT_EQ(n.all().size(), 1u);
    const TrafficNeighbour& kept = n.all().front();
    EXPECT_EQ(kept.halfSize, glm::vec2(1.2f, 4.5f));
    for (float heading : {0.0f, 20.0f, 90.0f, 181.0f, 300.0f}) {
        const bd::Vec3 h(std::sin(glm::radians(heading)), 0.0f, std::cos(glm::radians(heading)));
        const Footprint want = Footprint::of(b, h), got = kept.footprint(h);
        EXPECT_EQ(got.across, want.across) << heading;
        EXPECT_EQ(got.along, want.along) << heading;
    }
    // Seen along its own length it reaches its half length ahead and half its width across.
    const Footprint own = kept.footprint({std::sin(glm::radians(37.0f)), 0.0f, std::cos(glm::radians(37.0f))});
    EXPECT_NEAR(own.along, 4.5f, 1e-4f);
    EXPECT_NEAR(own.across, 1.2f, 1e-4f);
}

}  // namespace
