// Traffic vehicles on plain bodies, driven by their own driver on a lane over flat ground: they
// keep their lane and their distance on a curve, overtake a standing three-wheeler only where the
// other lane is clear, leave through a "busstonh" exit by their `cartravh`, and a stuck one is
// taken away only once the camera looks elsewhere; at a junction they wait for one already past
// its stop line and for one coming on too fast to stop short; one standing face to face is waited
// behind, and one on its way back from the lane beside sees what stands ahead of it there.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "driving/TrafficDriver.h"
#include "driving/TrafficNetwork.h"
#include "driving/TrafficSound.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Engine.h"
#include "platform/core/Scene.h"
#include "platform/physics/RigidBody.h"
#include "platform/physics/StaticCollider.h"
#include "platform/physics/TriggerVolume.h"
#include "route/cartravh.h"
#include "tests/support/TempDir.h"

namespace {

using Id = TrafficKind::Id;

class TrafficTest : public ::testing::Test {
protected:
    testsupport::TempDir dir;
    bd::Engine engine{bd::EngineConfig{.dataDir = dir.str(), .echoLog = false}};
    bd::Scene* scene = nullptr;
    TrafficNetwork network;
    std::vector<const bd::RigidBody*> bodies;

    void SetUp() override {
        auto s = engine.makeScene("traffic");
        scene = s.get();
        engine.setScene(std::move(s));
        auto& g = scene->createObject("ground");
        g.transform().setPosition({0, -0.5f, 0});
        g.addComponent<bd::StaticCollider>(bd::StaticColliderDef{.shape = bd::makeBoxShape({1500, 0.5f, 1500})});
    }

    // A lane of `points`; the other direction is not driven in these tests.
    int addLane(std::vector<bd::Vec3> points) {
        TrafficLane lane;
        lane.points = std::move(points);
        lane.endPlace = lane.points.back();
        network.lanes.push_back(std::move(lane));
        network.measure();
        return int(network.lanes.size()) - 1;
    }
    // A straight lane north along x = 0, `length` metres.
    int straightLane(float length) {
        std::vector<bd::Vec3> p;
        for (float z = 0.0f; z <= length; z += 5.0f) p.push_back({0.0f, 0.0f, z});
        return addLane(p);
    }

    // A vehicle of `kind` with its driver and a `cartravh`, on `lane` at `along` metres.
    TrafficDriver& addVehicle(Id id, int lane, float along, float speed) {
        const TrafficKind& kind = TrafficKind::of(id);
        auto& o = scene->createObject(std::string(kind.name));
        const float h = kind.height - 0.3f;
        auto& body = o.addComponent<bd::RigidBody>(
            bd::RigidBodyDef{.mass = kind.mass,
                             .boxes = {{{0, 0.3f + h * 0.5f, 0}, {kind.width * 0.5f, h * 0.5f, kind.length * 0.5f}}},
                             .centerOfMass = {0, 0.3f + h * 0.4f, 0},
                             .friction = 0.3f,
                             .angularDamping = 0.6f,
                             .meetsStatic = false});
        auto& d = o.addComponent<TrafficDriver>();
        d.kind = &kind;
        d.network = &network;
        d.others = &bodies;
        o.addComponent<cartravh>();
        bodies.push_back(&body);
        d.place(lane, along, speed);
        return d;
    }
    // A body standing on the road that drives nowhere, `left` metres left of x = 0 at `z`.
    bd::RigidBody& addStanding(float z, float left, const char* tag = "") {
        auto& o = scene->createObject("standing");
        o.tag = tag;
        o.transform().setPosition({-left, 0.0f, z});
        auto& b = o.addComponent<bd::RigidBody>(bd::RigidBodyDef{.mass = 3000,
                                                                 .boxes = {{{0, 1.0f, 0}, {1.0f, 0.8f, 2.5f}}},
                                                                 .centerOfMass = {0, 0.5f, 0},
                                                                 .friction = 0.9f});
        bodies.push_back(&b);
        return b;
    }

    void steps(int n) {
        for (int i = 0; i < n; ++i) engine.frame(0.02);
    }

    // Two roads crossing at the origin, both giving way there: from the south on to the north, and
    // from the west on to the east.
    struct Crossing {
        int fromSouth = -1, toNorth = -1, fromWest = -1, toEast = -1;
        float stopLine = 0.0f;  // metres along either lane in
    };
    Crossing crossing() {
        SetUp();
        bodies.clear();
        network = {};
        std::vector<bd::Vec3> south, north, west, east;
        for (float t = -150.0f; t <= 0.0f; t += 5.0f) south.push_back({0.0f, 0.0f, t}), west.push_back({t, 0.0f, 0.0f});
        for (float t = 0.0f; t <= 150.0f; t += 5.0f) north.push_back({0.0f, 0.0f, t}), east.push_back({t, 0.0f, 0.0f});
        Crossing x{addLane(south), addLane(north), addLane(west), addLane(east), 150.0f - 18.0f - 6.0f};
        for (auto [in, out] : {std::pair{x.fromSouth, x.toNorth}, std::pair{x.fromWest, x.toEast}}) {
            TrafficLane& l = network.lanes[std::size_t(in)];
            l.next = {out};
            l.giveWay = true;
            l.endPlace = {0.0f, 0.0f, 0.0f};
        }
        return x;
    }
    // Drives `a` (from the south) and `b` (from the west) for 25 s: neither is ever pushed or
    // touched, they never come close, and both end up on their roads out. Says who gave way.
    struct Meeting {
        bool firstWaited = false, secondWaited = false;
    };
    Meeting driveThrough(TrafficDriver& a, TrafficDriver& b, const Crossing& x) {
        Meeting m;
        float closest = 1e9f;
        for (int i = 0; i < 50 * 25; ++i) {
            steps(1);
            closest = std::min(closest, glm::length(a.transform().position() - b.transform().position()));
            EXPECT_NE(a.doing(), TrafficDriver::Doing::Bumped) << "at step " << i;
            EXPECT_NE(b.doing(), TrafficDriver::Doing::Bumped) << "at step " << i;
            if (a.doing() == TrafficDriver::Doing::Bumped || b.doing() == TrafficDriver::Doing::Bumped) break;
            m.firstWaited = m.firstWaited || a.doing() == TrafficDriver::Doing::GivingWay;
            m.secondWaited = m.secondWaited || b.doing() == TrafficDriver::Doing::GivingWay;
        }
        EXPECT_GT(closest, 4.0f);  // one crosses after the other has gone through
        EXPECT_EQ(a.trafficContacts() + b.trafficContacts(), 0);
        EXPECT_EQ(a.lane(), x.toNorth);
        EXPECT_EQ(b.lane(), x.toEast);
        return m;
    }
};

// A lorry ahead on a bend of 120 m radius and a faster car behind it: both stay on their lane's
// middle, the car closes up and then keeps at least a safe gap, and nothing touches.
TEST_F(TrafficTest, KeepsItsLaneAndItsDistanceOnACurve) {
    std::vector<bd::Vec3> arc;
    for (float a = 0.0f; a <= 5.6f; a += 0.02f)
        arc.push_back({120.0f - 120.0f * std::cos(a), 0.0f, 120.0f * std::sin(a)});
    const int lane = addLane(arc);
    TrafficDriver& lorry = addVehicle(Id::Lorry, lane, 60.0f, 10.0f);
    TrafficDriver& car = addVehicle(Id::Car, lane, 20.0f, 15.0f);
    float minGap = 1e9f, worstSideways = 0.0f;
    for (int i = 0; i < 1250; ++i) {  // 25 s
        steps(1);
        if (i < 50) continue;  // settling onto the lane
        const float gap = lorry.along() - car.along() - (lorry.kind->length + car.kind->length) * 0.5f;
        minGap = std::min(minGap, gap);
        worstSideways = std::max({worstSideways, std::abs(lorry.sideways()), std::abs(car.sideways())});
        ASSERT_NE(car.doing(), TrafficDriver::Doing::Bumped) << "at step " << i;
        ASSERT_NE(lorry.doing(), TrafficDriver::Doing::Bumped) << "at step " << i;
    }
    EXPECT_LT(worstSideways, 0.6f);
    EXPECT_GT(minGap, 8.0f);
    // It caught up and follows: closer than where it started, at the lorry's pace.
    EXPECT_LT(lorry.along() - car.along(), 40.0f - 0.5f);
    EXPECT_NEAR(car.speed(), lorry.speed(), 1.5f);
    EXPECT_GT(lorry.along(), 200.0f);
}

// Far from every bus a vehicle plans less often and its body is carried rather than simulated (the
// remote ones, further still, less often again): on a bend it still keeps its lane and its distance
// to the one ahead, and on the last stretch before the road's end it is simulated again, so that
// the exit there takes it out.
TEST_F(TrafficTest, ADistantVehicleIsCarriedYetKeepsItsLaneAndLeavesAtTheRoadEnd) {
    for (bool remote : {false, true}) {
        SCOPED_TRACE(remote ? "remote" : "distant");
        SetUp();
        bodies.clear();
        network = {};
        std::vector<bd::Vec3> road;
        for (float a = 0.0f; a <= 3.0f; a += 0.02f)
            road.push_back({120.0f - 120.0f * std::cos(a), 0.0f, 120.0f * std::sin(a)});
        const bd::Vec3 bendEnd = road.back(), on(std::sin(3.0f), 0.0f, std::cos(3.0f));
        for (float t = 5.0f; t <= 200.0f; t += 5.0f) road.push_back(bendEnd + on * t);
        const int lane = addLane(road);
        auto& exit = scene->createObject("exit");
        exit.tag = "busstonh";
        exit.transform().setPosition(bendEnd + on * 185.0f + bd::Vec3(0, 1.5f, 0));
        exit.addComponent<bd::TriggerVolume>(bd::TriggerVolumeDef{.halfExtents = {9.0f, 3.0f, 9.0f}});
        TrafficDriver& lorry = addVehicle(Id::Lorry, lane, 60.0f, 10.0f);
        TrafficDriver& car = addVehicle(Id::Car, lane, 20.0f, 15.0f);
        lorry.distant = car.distant = true;
        lorry.remote = car.remote = remote;
        const bd::RigidBody& carBody = *car.object().getComponent<bd::RigidBody>();
        float minGap = 1e9f, worstSideways = 0.0f;
        int carried = 0;
        for (int i = 0; i < 2000 && car.along() < 330.0f; ++i) {
            steps(1);
            carried += carBody.carried();
            if (i < 50) continue;  // settling onto the lane
            minGap = std::min(minGap, lorry.along() - car.along() - (lorry.kind->length + car.kind->length) * 0.5f);
            worstSideways = std::max({worstSideways, std::abs(lorry.sideways()), std::abs(car.sideways())});
            ASSERT_NE(car.doing(), TrafficDriver::Doing::Bumped) << "at step " << i;
        }
        EXPECT_GT(carried, 1000);
        EXPECT_LT(worstSideways, 0.6f);
        EXPECT_GT(minGap, 8.0f);
        EXPECT_LT(lorry.along() - car.along(), 40.0f - 0.5f) << "caught up";
        // Near the end of the road, with no road on, they are simulated and leave through the exit.
        for (int i = 0; i < 1500 && (lorry.object().activeSelf() || car.object().activeSelf()); ++i) {
            steps(1);
            if (car.object().activeSelf() && car.along() > 500.0f) {
                EXPECT_FALSE(carBody.carried());
            }
        }
        EXPECT_FALSE(car.object().activeSelf());
        EXPECT_FALSE(lorry.object().activeSelf());
    }
}

// A three-wheeler stands in the lane. With the other lane clear the car goes round it on the right
// and comes back into its lane ahead of it; with a van standing in the other lane it waits behind.
TEST_F(TrafficTest, OvertakesAStandingVehicleOnlyWhereTheOtherLaneIsClear) {
    for (bool blocked : {false, true}) {
        SCOPED_TRACE(blocked ? "other lane blocked" : "other lane clear");
        SetUp();
        bodies.clear();
        network = {};
        const int lane = straightLane(600.0f);
        TrafficDriver& threeWheeler = addVehicle(Id::ThreeWheeler, lane, 100.0f, 0.0f);
        threeWheeler.stuckLimit = 1e9f;
        threeWheeler.kind = &TrafficKind::of(Id::ThreeWheeler);
        if (blocked) addStanding(180.0f, -3.5f);
        TrafficDriver& car = addVehicle(Id::Car, lane, 40.0f, 12.0f);
        bool wentRound = false;
        float closest = 1e9f;
        for (int i = 0; i < 1500; ++i) {  // 30 s; the three-wheeler's driver is held at a standstill
            if (i == 1) threeWheeler.object().getComponent<TrafficDriver>()->enabled = false;
            steps(1);
            wentRound = wentRound || car.overtaking() != nullptr;
            const float gap = std::abs(threeWheeler.transform().position().z - car.transform().position().z);
            if (std::abs(car.transform().position().x - threeWheeler.transform().position().x) < 1.6f)
                closest = std::min(closest, gap);
            ASSERT_NE(car.doing(), TrafficDriver::Doing::Bumped) << "at step " << i;
        }
        if (blocked) {
            EXPECT_FALSE(wentRound);
            EXPECT_LT(car.transform().position().z, threeWheeler.transform().position().z);
            EXPECT_LT(car.speed(), 0.3f);
        } else {
            EXPECT_TRUE(wentRound);
            EXPECT_GT(car.transform().position().z, threeWheeler.transform().position().z + 50.0f);
            EXPECT_LT(std::abs(car.sideways()), 0.4f);  // back in its lane
        }
        EXPECT_GT(closest, 3.5f);  // never nose to tail in the same lane
    }
}

// A slow three-wheeler close behind a bus that is on the move: a car coming up behind them does not
// pull out to pass, since there is no room to pull back in before the bus (which is never passed on
// the move). With the bus gone the same three-wheeler is passed.
TEST_F(TrafficTest, DoesNotOvertakeIntoAQueueBehindAMovingBus) {
    for (bool busAhead : {true, false}) {
        SCOPED_TRACE(busAhead ? "bus ahead of the three-wheeler" : "three-wheeler alone");
        SetUp();
        bodies.clear();
        network = {};
        const int lane = straightLane(1200.0f);
        TrafficDriver& bus = addVehicle(Id::ThreeWheeler, lane, 122.0f, 10.0f);
        bus.object().tag = "busrodh";
        if (!busAhead) bus.object().setActive(false);
        TrafficDriver& threeWheeler = addVehicle(Id::ThreeWheeler, lane, 110.0f, 10.0f);
        TrafficDriver& car = addVehicle(Id::Car, lane, 40.0f, 15.0f);
        bool passedTheThreeWheeler = false;
        for (int i = 0; i < 50 * 40; ++i) {
            steps(1);
            if (busAhead) {
                ASSERT_LT(car.along(), bus.along() - 5.0f) << "at step " << i;
            }
            ASSERT_NE(car.doing(), TrafficDriver::Doing::Bumped) << "at step " << i;
            ASSERT_NE(threeWheeler.doing(), TrafficDriver::Doing::Bumped) << "at step " << i;
            passedTheThreeWheeler = passedTheThreeWheeler || car.along() > threeWheeler.along() + 10.0f;
        }
        EXPECT_EQ(passedTheThreeWheeler, !busAhead);
        EXPECT_LT(std::abs(car.sideways()), 0.4f);  // in its lane at the end either way
    }
}

// A bus standing in the other lane but turned so that its front corner reaches into the car's lane:
// the car sees the corner, stands behind it without touching, and does not pull out round it (the
// other lane is where the bus stands).
TEST_F(TrafficTest, StopsShortOfALongVehicleStandingAskewFromTheOtherLane) {
    const int lane = straightLane(600.0f);
    auto& o = scene->createObject("askewBus");
    o.transform().setPosition({3.5f, 0.0f, 200.0f});
    o.transform().setRotation(glm::angleAxis(glm::radians(-20.0f), bd::Vec3(0, 1, 0)));
    bodies.push_back(&o.addComponent<bd::RigidBody>(bd::RigidBodyDef{.mass = 10000,
                                                                     .boxes = {{{0, 1.6f, 0}, {1.25f, 1.4f, 5.5f}}},
                                                                     .centerOfMass = {0, 1.0f, 0},
                                                                     .friction = 0.9f}));
    TrafficDriver& car = addVehicle(Id::Car, lane, 40.0f, 15.0f);
    car.stuckLimit = 1e9f;
    for (int i = 0; i < 50 * 30; ++i) {
        steps(1);
        ASSERT_NE(car.doing(), TrafficDriver::Doing::Bumped) << "at step " << i;
    }
    const float nearestCorner = 200.0f - 5.5f * std::cos(glm::radians(20.0f)) - 1.25f * std::sin(glm::radians(20.0f));
    EXPECT_LT(car.transform().position().z + car.kind->length * 0.5f, nearestCorner);
    EXPECT_LT(car.speed(), 0.3f);
    EXPECT_LT(std::abs(car.sideways()), 0.4f);
}

// A vehicle driving into a volume tagged "busstonh" is taken off the road by its `cartravh`; a
// volume with another tag lets it through.
TEST_F(TrafficTest, LeavesTheRoadThroughABusstonhVolume) {
    const int lane = straightLane(400.0f);
    for (const char* tag : {"busstonh", "stop"}) {
        auto& exit = scene->createObject("exit");
        exit.tag = tag;
        exit.transform().setPosition({0, 1.5f, tag[0] == 'b' ? 150.0f : 90.0f});
        exit.addComponent<bd::TriggerVolume>(bd::TriggerVolumeDef{.halfExtents = {4.0f, 3.0f, 4.0f}});
    }
    TrafficDriver& car = addVehicle(Id::Car, lane, 20.0f, 15.0f);
    for (int i = 0; i < 600 && car.transform().position().z < 100.0f; ++i) steps(1);
    EXPECT_TRUE(car.object().activeSelf()) << "through the \"stop\" volume at 90 m";
    steps(300);
    EXPECT_FALSE(car.object().activeSelf());
    EXPECT_LT(car.transform().position().z, 160.0f);
    // Hidden, its body is parked where it vanished.
    const bd::Vec3 gone = car.transform().position();
    steps(50);
    EXPECT_EQ(car.transform().position(), gone);
}

// A van that cannot move (boxed in behind a standing lorry with the other lane blocked) stays
// while the camera looks at it and is taken away once it looks elsewhere, after 20 s of game time.
TEST_F(TrafficTest, AStuckVehicleIsTakenAwayOutOfSight) {
    const int lane = straightLane(400.0f);
    addStanding(80.0f, 0.0f);
    addStanding(80.0f, -3.5f);
    auto& cameraObject = scene->createObject("camera");
    cameraObject.transform().setPosition({20.0f, 5.0f, 40.0f});
    cameraObject.transform().lookAt({0.0f, 0.0f, 60.0f});
    TrafficDriver& van = addVehicle(Id::Van, lane, 40.0f, 5.0f);
    van.viewer = &cameraObject.transform();
    steps(50 * 30);  // 30 s, seen all the while
    EXPECT_TRUE(van.object().activeSelf());
    EXPECT_GT(van.stuckSeconds(), 20.0f);
    cameraObject.transform().lookAt({200.0f, 0.0f, -200.0f});
    steps(1);
    EXPECT_FALSE(van.object().activeSelf());

    // Stuck for less than the limit, it stays even unseen.
    van.place(lane, 40.0f, 5.0f);
    steps(50 * 15);
    EXPECT_TRUE(van.object().activeSelf());
}

// Kept waiting behind the player's bus with no way round it, a car counts the wait its horn goes
// by (ten seconds before the first); behind anything else the wait does not count.
TEST_F(TrafficTest, CountsTheWaitBehindABusThatBlocksTheRoad) {
    const int lane = straightLane(400.0f);
    for (const char* tag : {"busrodh", ""}) {
        SCOPED_TRACE(tag);
        auto& blocker = addStanding(80.0f + (tag[0] ? 0.0f : 200.0f), 0.0f, tag);
        auto& oncoming = addStanding(80.0f + (tag[0] ? 0.0f : 200.0f), -3.5f);
        TrafficDriver& car = addVehicle(Id::Car, lane, tag[0] ? 40.0f : 240.0f, 5.0f);
        car.stuckLimit = 1e9f;
        auto& horn = car.object().addComponent<bd::AudioSource>();
        auto& sound = car.object().addComponent<TrafficSound>();
        sound.driver = &car;
        sound.horn = &horn;
        steps(50 * 8);
        EXPECT_LT(car.waitedBehindBus(), sound.hornAfter);
        steps(50 * 12);
        if (tag[0])
            EXPECT_GT(car.waitedBehindBus(), sound.hornAfter);
        else
            EXPECT_EQ(car.waitedBehindBus(), 0.0f);
        blocker.object().setActive(false);
        oncoming.object().setActive(false);
        car.object().setActive(false);
    }
}

// Two roads crossing at a junction where both give way. A car that has just moved off from its
// stop line is on its way in and no longer looks; the car coming up the other road, though first
// by rank, waits for it rather than meeting it in the middle. Both get through, neither touched.
TEST_F(TrafficTest, WaitsForAVehicleAlreadyPastItsStopLine) {
    // The car past its line standing or moving off; the other one that far short of its own line.
    struct Case {
        float lateSpeed, firstBefore;
    };
    for (const Case c :
         {Case{0.0f, 10.0f}, Case{0.0f, 22.0f}, Case{2.0f, 10.0f}, Case{2.0f, 15.0f}, Case{4.0f, 22.0f}}) {
        SCOPED_TRACE(testing::Message() << c.firstBefore << " m short, the other moving off at " << c.lateSpeed);
        const Crossing x = crossing();
        TrafficDriver& late = addVehicle(Id::Car, x.fromSouth, x.stopLine + 1.0f, c.lateSpeed);
        late.rank = 1;
        TrafficDriver& first = addVehicle(Id::Car, x.fromWest, x.stopLine - c.firstBefore, 9.0f);
        first.rank = 0;
        const Meeting m = driveThrough(late, first, x);
        EXPECT_TRUE(m.secondWaited);
    }
}

// At the same junction a car that goes second by rank waits at its line while the other one is
// still well out but coming on fast: that one could not stop short of the junction in time.
TEST_F(TrafficTest, WaitsAtItsLineForAVehicleComingFastFromFurtherOut) {
    // The one second by rank 3 m short of its line at that speed; the fast one that far short of its own.
    struct Case {
        float speed, fastBefore;
    };
    for (const Case c :
         {Case{0.0f, 20.0f}, Case{0.0f, 30.0f}, Case{6.0f, 20.0f}, Case{9.0f, 11.0f}, Case{9.0f, 14.0f}}) {
        SCOPED_TRACE(testing::Message() << "at " << c.speed << " m/s, the fast one " << c.fastBefore << " m short");
        const Crossing x = crossing();
        TrafficDriver& waiting = addVehicle(Id::Car, x.fromSouth, x.stopLine - 3.0f, c.speed);
        waiting.rank = 1;
        TrafficDriver& fast = addVehicle(Id::Car, x.fromWest, x.stopLine - c.fastBefore, 17.0f);
        fast.rank = 0;
        const Meeting m = driveThrough(waiting, fast, x);
        EXPECT_TRUE(m.firstWaited);
    }
}

// A car standing in the lane but facing the other way (it was passing and is on its way back):
// the car behind it waits rather than pulling out round it, into the lane that one makes for. The
// same car facing our way is passed as any standing vehicle is.
TEST_F(TrafficTest, DoesNotPullOutRoundAVehicleFacingIt) {
    for (bool facing : {false, true}) {
        SCOPED_TRACE(facing ? "facing the car" : "facing its way");
        SetUp();
        bodies.clear();
        network = {};
        const int lane = straightLane(800.0f);
        TrafficDriver& threeWheeler = addVehicle(Id::ThreeWheeler, lane, 150.0f, 0.0f);
        threeWheeler.enabled = false;  // held at a standstill
        if (facing)
            threeWheeler.object().getComponent<bd::RigidBody>()->setPlacement(
                {{0.0f, 0.0f, 150.0f}, glm::angleAxis(glm::radians(180.0f), bd::Vec3(0, 1, 0))});
        TrafficDriver& car = addVehicle(Id::Car, lane, 40.0f, 12.0f);
        car.stuckLimit = 1e9f;
        float mostRight = 0.0f;
        for (int i = 0; i < 50 * 30; ++i) {
            steps(1);
            ASSERT_NE(car.doing(), TrafficDriver::Doing::Bumped) << "at step " << i;
            mostRight = std::min(mostRight, car.sideways());
        }
        if (facing) {
            EXPECT_GT(mostRight, -1.0f);  // never out of its lane
            EXPECT_LT(car.transform().position().z, 150.0f - car.kind->length * 0.5f);
        } else {
            EXPECT_GT(car.transform().position().z, 200.0f);
        }
    }
}

// A car still well out in the lane beside on its way back (its line already in its own lane) with
// a vehicle standing just ahead of it there: it stops short instead of swinging across into it.
TEST_F(TrafficTest, OnItsWayBackSeesWhatStandsAheadOfItsBody) {
    const int lane = straightLane(600.0f);
    TrafficDriver& car = addVehicle(Id::Car, lane, 100.0f, 3.0f);
    car.stuckLimit = 1e9f;
    auto* body = car.object().getComponent<bd::RigidBody>();
    body->setPlacement({{3.9f, 0.0f, 100.0f}, bd::Quat(1, 0, 0, 0)});  // 3.9 m right of its lane
    bd::RigidBody& standing = addStanding(106.0f, -3.9f);
    for (int i = 0; i < 50 * 6; ++i) {
        steps(1);
        ASSERT_NE(car.doing(), TrafficDriver::Doing::Bumped) << "at step " << i;
    }
    EXPECT_LT(car.speed(), 0.3f);
    EXPECT_LT(car.transform().position().z + car.kind->length * 0.5f, 106.0f - 2.5f);
    EXPECT_NEAR(standing.transform().position().x, 3.9f, 0.05f);  // not pushed aside
    EXPECT_NEAR(standing.transform().position().z, 106.0f, 0.05f);
}

// A three-wheeler stands in the lane with a car coming up behind it, and a van comes the other way
// at 15 m/s. The car does not pull out while the van would meet it before the pass is done (it
// is 180 m off when the car is ready to go: further than the stretch it looks along for standing
// vehicles), and once the van has gone by it passes the three-wheeler.
TEST_F(TrafficTest, WaitsToOvertakeForAVehicleThatWouldMeetItOnTheWay) {
    const int lane = straightLane(1000.0f);
    std::vector<bd::Vec3> south;
    for (float z = 1000.0f; z >= 0.0f; z -= 5.0f) south.push_back({3.5f, 0.0f, z});
    const int otherLane = addLane(south);
    TrafficDriver& threeWheeler = addVehicle(Id::ThreeWheeler, lane, 150.0f, 0.0f);
    threeWheeler.enabled = false;  // held at a standstill
    TrafficDriver& car = addVehicle(Id::Car, lane, 40.0f, 12.0f);
    car.stuckLimit = 1e9f;
    TrafficDriver& van = addVehicle(Id::Van, otherLane, 1000.0f - 510.0f, 15.0f);
    van.stuckLimit = 1e9f;
    bool outBeforeTheVan = false, passed = false;
    for (int i = 0; i < 50 * 40; ++i) {
        steps(1);
        const bool vanAhead = van.transform().position().z > car.transform().position().z;
        outBeforeTheVan = outBeforeTheVan || (vanAhead && car.sideways() < -1.0f);
        passed = passed || car.along() > threeWheeler.along() + 10.0f;
        ASSERT_NE(car.doing(), TrafficDriver::Doing::Bumped) << "at step " << i;
        ASSERT_NE(van.doing(), TrafficDriver::Doing::Bumped) << "at step " << i;
    }
    EXPECT_FALSE(outBeforeTheVan);
    EXPECT_TRUE(passed);
}

// A car passing a standing three-wheeler has just gone by and is on its way back into its lane
// when a motorcycle comes up fast behind it there. The car waits in the lane beside until the
// motorcycle has gone by instead of cutting in front of it: the motorcycle never has to brake
// hard, nothing touches, and the car ends back in its lane.
TEST_F(TrafficTest, OnItsWayBackLetsAFasterVehicleBehindGoBy) {
    const int lane = straightLane(1200.0f);
    TrafficDriver& threeWheeler = addVehicle(Id::ThreeWheeler, lane, 150.0f, 0.0f);
    threeWheeler.enabled = false;
    TrafficDriver& car = addVehicle(Id::Car, lane, 40.0f, 12.0f);
    car.stuckLimit = 1e9f;
    int i = 0;
    for (; i < 50 * 30 && !(car.overtaking() == nullptr && car.sideways() < -3.0f); ++i) steps(1);
    ASSERT_EQ(car.doing(), TrafficDriver::Doing::Returning);
    TrafficDriver& motorcycle = addVehicle(Id::Motorcycle, lane, car.along() - 14.0f, 18.0f);
    float slowest = 1e9f;
    for (int k = 0; k < 50 * 20; ++k) {
        steps(1);
        slowest = std::min(slowest, motorcycle.speed());
        ASSERT_NE(car.doing(), TrafficDriver::Doing::Bumped) << "at step " << k;
        ASSERT_NE(motorcycle.doing(), TrafficDriver::Doing::Bumped) << "at step " << k;
    }
    EXPECT_GT(slowest, 12.0f);
    EXPECT_GT(motorcycle.along(), car.along());
    EXPECT_LT(std::abs(car.sideways()), 0.4f);
    EXPECT_EQ(car.trafficContacts() + motorcycle.trafficContacts(), 0);
}

// A car in a standing queue pulls out to pass the three-wheeler ahead of it, and before it has
// got going something stands in the other lane close ahead: it gives the pass up and stays in its
// lane behind the three-wheeler (with a car close behind it there), not waiting for good to come
// back into a lane it never left.
TEST_F(TrafficTest, GivingUpAPassBeforeItHasGotGoingStaysInItsLane) {
    const int lane = straightLane(800.0f);
    TrafficDriver& threeWheeler = addVehicle(Id::ThreeWheeler, lane, 150.0f, 0.0f);
    threeWheeler.enabled = false;  // held at a standstill
    const float carAt = 150.0f - 1.35f - 4.0f - 2.15f;
    TrafficDriver& car = addVehicle(Id::Car, lane, carAt, 0.0f);
    TrafficDriver& behind = addVehicle(Id::Car, lane, carAt - 8.3f, 0.0f);
    behind.enabled = false;
    car.stuckLimit = 1e9f;
    int i = 0;
    for (; i < 50 * 10 && !car.overtaking(); ++i) steps(1);
    ASSERT_NE(car.overtaking(), nullptr) << "the pass never began";
    addStanding(car.transform().position().z + 14.0f, -3.5f);
    steps(50 * 5);
    EXPECT_EQ(car.overtaking(), nullptr);
    EXPECT_NE(car.doing(), TrafficDriver::Doing::Overtaking);
    EXPECT_LT(std::abs(car.sideways()), 0.5f);
    EXPECT_EQ(car.trafficContacts(), 0);
}

// Only a body out in the lane beside waits there for its own lane to clear: a car crawling up to
// a queue 0.6 m off its line, with another close behind it, still closes on its line over the
// few metres it moves (its body turns toward the line only as it goes).
TEST_F(TrafficTest, InAQueueCloseBehindItStillKeepsToItsLine) {
    const int lane = straightLane(600.0f);
    TrafficDriver& lorry = addVehicle(Id::Lorry, lane, 120.0f, 0.0f);
    lorry.enabled = false;  // held at a standstill
    TrafficDriver& car = addVehicle(Id::Car, lane, 105.0f, 1.0f);
    car.object().getComponent<bd::RigidBody>()->setPlacement({{0.6f, 0.0f, 105.0f}, bd::Quat(1, 0, 0, 0)});
    TrafficDriver& behind = addVehicle(Id::Car, lane, 96.5f, 1.0f);
    for (TrafficDriver* d : {&car, &behind}) d->stuckLimit = 1e9f;
    steps(50 * 6);
    EXPECT_LT(std::abs(car.sideways()), 0.35f);
    EXPECT_EQ(car.trafficContacts() + behind.trafficContacts(), 0);
}

// The last resort: a van comes head on along the car's own lane (as one pushed across the road
// might), both at their top speeds, closing at 36 m/s: keeping a following distance to where the
// other stands now is not enough. Each stops hard in time for the other, and they stand apart
// without touching.
TEST_F(TrafficTest, StopsHardForAVehicleComingHeadOnInItsLane) {
    const int lane = straightLane(600.0f);
    std::vector<bd::Vec3> south;
    for (float z = 600.0f; z >= 0.0f; z -= 5.0f) south.push_back({0.0f, 0.0f, z});
    const int wrongWay = addLane(south);
    TrafficDriver& car = addVehicle(Id::Car, lane, 100.0f, 19.0f);
    TrafficDriver& van = addVehicle(Id::Van, wrongWay, 600.0f - 250.0f, 17.0f);
    for (TrafficDriver* d : {&car, &van}) d->stuckLimit = 1e9f;
    for (int i = 0; i < 50 * 10; ++i) {
        steps(1);
        ASSERT_NE(car.doing(), TrafficDriver::Doing::Bumped) << "at step " << i;
        ASSERT_NE(van.doing(), TrafficDriver::Doing::Bumped) << "at step " << i;
    }
    EXPECT_LT(car.speed() + van.speed(), 0.5f);
    EXPECT_GT(van.transform().position().z - car.transform().position().z,
              (car.kind->length + van.kind->length) * 0.5f);
    EXPECT_EQ(car.trafficContacts() + van.trafficContacts(), 0);
}

// Two roads meeting at a junction, each lane half a lane left of its road's middle, so that the
// lane in ends and the lane out starts at different points of the junction. On the island a lane
// out may start behind and to the right of where the lane in ends and cross it on its first step
// (a left turn of 85° there): joined end to start the way doubles back and crosses itself, and a
// vehicle found itself on the wrong stretch and ran on off its lanes for good. A car turning either
// way keeps to its line through the junction, never runs on wide of it, and ends on its lane out.
TEST_F(TrafficTest, TurnsAtAJunctionOnACurveBetweenItsLanes) {
    struct Case {
        const char* name;
        glm::vec2 start;  // where the lane out starts (the lane in runs north to the origin)
        glm::vec2 out;    // heading of the lane out
    };
    for (const Case c :
         {Case{"left, 85°, as on the island", {1.57f, -1.39f}, {-0.995f, 0.1f}},
          Case{"left, 90°", {1.75f, -1.75f}, {-1.0f, 0.0f}}, Case{"right, 90°", {1.75f, 1.75f}, {1.0f, 0.0f}}}) {
        SCOPED_TRACE(c.name);
        SetUp();
        bodies.clear();
        network = {};
        std::vector<bd::Vec3> in, out;
        for (float t = -150.0f; t <= 0.0f; t += 5.0f) in.push_back({0.0f, 0.0f, t});
        for (float t = 0.0f; t <= 150.0f; t += 5.0f)
            out.push_back({c.start.x + c.out.x * t, 0.0f, c.start.y + c.out.y * t});
        const int north = addLane(in), away = addLane(out);
        network.lanes[std::size_t(north)].next = {away};
        TrafficDriver& car = addVehicle(Id::Car, north, 60.0f, 10.0f);
        float worstSideways = 0.0f, furthest = 0.0f, mostBack = 0.0f;
        int lastLane = car.lane();
        float lastAlong = car.along();
        for (int i = 0; i < 50 * 20; ++i) {
            steps(1);
            const bd::Vec3 p = car.transform().position();
            // Where it is found along its lane only moves on (no jumping between stretches).
            if (car.lane() == lastLane) mostBack = std::max(mostBack, lastAlong - car.along());
            lastLane = car.lane();
            lastAlong = car.along();
            worstSideways = std::max(worstSideways, std::abs(car.sideways()));
            // Metres off the nearer of the two lanes (each drawn out to the junction's middle).
            const glm::vec2 q(p.x, p.z), fromStart = q - c.start;
            const float offIn = q.y <= 0.0f ? std::abs(q.x) : glm::length(q);
            const float alongOut = glm::dot(fromStart, c.out);
            const float offOut =
                alongOut >= 0.0f ? std::abs(c.out.x * fromStart.y - c.out.y * fromStart.x) : glm::length(fromStart);
            furthest = std::max(furthest, std::min(offIn, offOut));
            ASSERT_NE(car.doing(), TrafficDriver::Doing::Bumped) << "at step " << i;
        }
        EXPECT_LT(mostBack, 0.2f);
        EXPECT_LT(worstSideways, 0.8f);
        EXPECT_LT(furthest, 4.5f);  // the curve cuts the corner, but never runs on wide of it
        EXPECT_EQ(car.lane(), away);
        EXPECT_GT(glm::dot(glm::vec2(car.transform().position().x, car.transform().position().z), c.out), 60.0f);
        EXPECT_LT(std::abs(car.sideways()), 0.3f);
    }
}

}  // namespace
