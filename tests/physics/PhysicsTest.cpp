// Physics platform: bodies and poses, wheels on raycast suspension, static mesh colliders,
// trigger enter/stay on real penetration, and repeatability of the step.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/RigidBody.h"
#include "platform/physics/StaticCollider.h"
#include "platform/physics/TriggerVolume.h"
#include "platform/physics/WheelCollider.h"
#include "platform/render/Mesh.h"
#include "tests/support/TempDir.h"

namespace {

// Counts trigger reports it receives, by the other object's tag.
struct TriggerLog : bd::Component {
    std::vector<std::string> enters;
    int stays = 0;
    void onTriggerEnter(bd::SceneObject& other) override { enters.push_back(other.tag); }
    void onTriggerStay(bd::SceneObject&) override { ++stays; }
};

struct ContactLog : bd::Component {
    std::vector<std::string> hits;
    void onCollisionEnter(bd::SceneObject& other) override { hits.push_back(other.name); }
};

class PhysicsTest : public ::testing::Test {
protected:
    testsupport::TempDir dir;
    bd::Engine engine{bd::EngineConfig{.dataDir = dir.str(), .echoLog = false}};
    bd::Scene* scene = nullptr;

    void SetUp() override {
        auto s = engine.makeScene("physics");
        scene = s.get();
        engine.setScene(std::move(s));
    }

    // Flat ground: a 400 m square box whose top is at y = 0.
    void addGround() {
        auto& g = scene->createObject("ground");
        g.transform().setPosition({0, -0.5f, 0});
        g.addComponent<bd::StaticCollider>(bd::StaticColliderDef{.shape = bd::makeBoxShape({200, 0.5f, 200})});
    }

    // A 12 t box vehicle with four wheels, origin at ground level when resting.
    bd::RigidBody& addVehicle(bd::Vec3 at, std::vector<bd::WheelCollider*>* wheels = nullptr) {
        auto& bus = scene->createObject("bus");
        bus.tag = "busrodh";
        bus.transform().setPosition(at);
        auto& rb = bus.addComponent<bd::RigidBody>(
            bd::RigidBodyDef{.mass = 12000, .boxes = {{{0, 1.8f, 0}, {1.25f, 1.4f, 6}}}, .centerOfMass = {0, 0.8f, 0}});
        const bd::Vec3 corners[] = {{-1.05f, 0.9f, 4}, {1.05f, 0.9f, 4}, {-1.05f, 0.9f, -3.5f}, {1.05f, 0.9f, -3.5f}};
        for (const bd::Vec3& c : corners) {
            auto& w = scene->createObject("wheel", &bus);
            w.transform().setLocalPosition(c);
            auto& wc = w.addComponent<bd::WheelCollider>();
            if (wheels) wheels->push_back(&wc);
        }
        return rb;
    }

    void steps(int n) {
        for (int i = 0; i < n; ++i) engine.frame(0.02);
    }
};

TEST_F(PhysicsTest, HeavyVehicleRestsOnItsWheelsNotOnItsChassis) {
    addGround();
    std::vector<bd::WheelCollider*> wheels;
    auto& rb = addVehicle({0, 0.5f, 0}, &wheels);
    steps(150);
    // Chassis bottom is 0.4 m above the object's origin: it must stay clear of the ground.
    EXPECT_GT(rb.transform().position().y, -0.3f);
    EXPECT_LT(glm::length(rb.velocity()), 0.05f);
    for (auto* w : wheels) {
        EXPECT_TRUE(w->isGrounded());
        EXPECT_NEAR(w->suspensionForce(), 12000 * 9.81f / 4, 12000 * 9.81f / 4 * 0.3f);
        EXPECT_NEAR(w->worldPose().position.y, 0.5f, 0.05f);  // wheel centre one radius up
    }
}

TEST_F(PhysicsTest, PositiveTorqueDrivesForwardAndPositiveSteerTurnsRight) {
    struct Case {
        float torque, steer;
        bool forward;  // +Z
        int turn;      // sign of x travelled
    };
    const Case cases[] = {{3000, 0, true, 0}, {-3000, 0, false, 0}, {3000, 10, true, 1}, {3000, -10, true, -1}};
    for (const Case& c : cases) {
        SetUp();
        addGround();
        std::vector<bd::WheelCollider*> wheels;
        auto& rb = addVehicle({0, 0.1f, 0}, &wheels);
        steps(20);
        for (auto* w : wheels) w->motorTorque = c.torque;
        wheels[0]->steerAngle = wheels[1]->steerAngle = c.steer;
        steps(300);
        const bd::Vec3 p = rb.transform().position();
        SCOPED_TRACE("torque " + std::to_string(c.torque) + " steer " + std::to_string(c.steer));
        EXPECT_EQ(p.z > 5.0f, c.forward);
        EXPECT_EQ(p.z < -5.0f, !c.forward);
        if (c.turn == 0) {
            EXPECT_NEAR(p.x, 0.0f, 0.5f);
        } else {
            EXPECT_GT(p.x * float(c.turn), 2.0f);
        }
        // The shown pose follows the steer: the front axle turns with the wheel (spin leaves it).
        const bd::Vec3 axle = wheels[0]->worldPose().rotation * bd::kRight;
        const float lean = glm::cross(rb.transform().right(), axle).y;
        EXPECT_EQ(lean > 0.05f, c.turn > 0);
        EXPECT_EQ(lean < -0.05f, c.turn < 0);
    }
}

TEST_F(PhysicsTest, BrakeTorqueStopsARollingVehicleAndForceAndDragAct) {
    addGround();
    std::vector<bd::WheelCollider*> wheels;
    auto& rb = addVehicle({0, 0.1f, 0}, &wheels);
    steps(20);
    rb.setVelocity({0, 0, 10});
    for (auto* w : wheels) w->brakeTorque = 8000;
    steps(200);
    EXPECT_LT(glm::length(rb.velocity()), 0.2f);
    const float stoppedAt = rb.transform().position().z;
    EXPECT_GT(stoppedAt, 3.0f);
    EXPECT_LT(stoppedAt, 20.0f);

    // A continuous force lasts one step only: 600 kN on 12 t for 0.02 s adds 1 m/s.
    for (auto* w : wheels) w->brakeTorque = 0;
    const bd::Vec3 before = rb.velocity();
    rb.addForce({0, 0, 12000.0f * 50});
    steps(1);
    EXPECT_NEAR(rb.velocity().z - before.z, 1.0f, 0.05f);
    const float vz = rb.velocity().z;
    steps(1);
    EXPECT_LT(rb.velocity().z, vz);  // rolling resistance takes a little, no more push
}

TEST_F(PhysicsTest, MovingTheTransformMovesTheBodyAndKeepsItsVelocity) {
    auto& ball = scene->createObject("ball");
    auto& rb =
        ball.addComponent<bd::RigidBody>(bd::RigidBodyDef{.mass = 10, .boxes = {{{0, 0, 0}, {0.5f, 0.5f, 0.5f}}}});
    scene->service<bd::PhysicsWorld>().setGravity({0, 0, 0});
    rb.setVelocity({0, 0, 5});
    steps(10);
    EXPECT_NEAR(ball.transform().position().z, 1.0f, 1e-4f);
    ball.transform().setPosition({100, 0, 0});
    ball.transform().setRotation(bd::angleAxis(90, bd::kUp));
    steps(1);
    EXPECT_NEAR(ball.transform().position().x, 100.0f, 1e-4f);
    EXPECT_NEAR(ball.transform().position().z, 0.1f, 1e-4f);
    EXPECT_NEAR(rb.velocity().z, 5.0f, 1e-4f);
    EXPECT_NEAR(glm::dot(ball.transform().forward(), bd::kRight), 1.0f, 1e-4f);
}

TEST_F(PhysicsTest, CentreOfMassMovesWithoutMovingTheObject) {
    addGround();
    auto& rb = addVehicle({0, 0.1f, 0});
    steps(60);
    const bd::Vec3 before = rb.transform().position();
    rb.setCenterOfMass({0, 0.5f, 0.5f});
    EXPECT_EQ(rb.transform().position(), before);
    steps(60);
    EXPECT_NEAR(glm::distance(rb.transform().position(), before), 0.0f, 0.1f);
}

// A new contact is reported once to both objects. A body on a hidden object is out of the world: it
// stands still with its wheels driven, nothing lands on it and no ray sees it; shown again it goes
// on from where it stood.
TEST_F(PhysicsTest, ContactsAreReportedOnceAndHiddenBodiesMeetNothing) {
    addGround();
    std::vector<bd::WheelCollider*> wheels;
    auto& rb = addVehicle({0, 0.3f, 0}, &wheels);
    auto& busLog = rb.object().addComponent<ContactLog>();
    auto& crate = scene->createObject("crate");
    crate.transform().setPosition({0, 6, 0});
    crate.addComponent<bd::RigidBody>(bd::RigidBodyDef{.mass = 50});
    auto& crateLog = crate.addComponent<ContactLog>();
    steps(100);
    EXPECT_EQ(crateLog.hits, std::vector<std::string>{"bus"}) << "lands on the roof and stays";
    EXPECT_EQ(busLog.hits, std::vector<std::string>{"crate"}) << "the bus rests on its wheels, not its body";

    crate.transform().setPosition({0, 8, 0});
    crateLog.hits.clear();
    rb.object().setActive(false);
    for (auto* w : wheels) w->motorTorque = 3000;
    const bd::Vec3 at = rb.transform().position();
    steps(100);
    EXPECT_LT(glm::length(rb.transform().position() - at), 1e-3f) << "stands still";
    EXPECT_EQ(crateLog.hits, std::vector<std::string>{"ground"}) << "falls through where the bus stands";
    crate.transform().setPosition({20, 0.5f, 0});
    steps(1);
    bd::RaycastHit hit;
    ASSERT_TRUE(scene->service<bd::PhysicsWorld>().raycast(at + bd::Vec3(0, 10, 0), at - bd::Vec3(0, 1, 0), hit));
    EXPECT_EQ(hit.object->name, "ground");

    rb.object().setActive(true);
    steps(100);
    EXPECT_GT(rb.transform().position().z - at.z, 2.0f) << "drives on once shown";
}

TEST_F(PhysicsTest, ABodyPlacedAndSentOffWhileHiddenGoesOnAtThatSpeedOnceShown) {
    // As traffic is brought back from its pool: hidden, moved, given a speed, shown.
    addGround();
    auto& car = scene->createObject("car");
    car.transform().setPosition({50, 0.5f, 0});
    auto& rb = car.addComponent<bd::RigidBody>(bd::RigidBodyDef{.mass = 900, .friction = 0.0f});
    steps(20);
    car.setActive(false);
    steps(20);
    rb.setPlacement({{-50, 0.5f, 10}, bd::Quat(1, 0, 0, 0)});
    rb.setVelocity({0, 0, 5});
    car.setActive(true);
    steps(10);
    EXPECT_NEAR(rb.velocity().z, 5.0f, 0.05f);
    EXPECT_NEAR(rb.transform().position().z, 11.0f, 0.05f);
    EXPECT_NEAR(rb.transform().position().x, -50.0f, 1e-3f);
}

// A carried body leaves the simulation: it goes along its velocity and turn with no gravity, meets
// nothing in its way and sets off no trigger; taken back in, it goes on from where it was carried
// to, with its velocity, and meets what is there.
TEST_F(PhysicsTest, ACarriedBodyMovesByItsVelocityAloneAndMeetsNothing) {
    auto& gate = scene->createObject("gate");
    gate.transform().setPosition({0, 1, 10});
    gate.addComponent<bd::TriggerVolume>(bd::TriggerVolumeDef{.halfExtents = {2, 2, 1}});
    auto& gateLog = gate.addComponent<TriggerLog>();
    auto& wall = scene->createObject("wall");
    wall.transform().setPosition({0, 1, 20});
    wall.addComponent<bd::RigidBody>(bd::RigidBodyDef{.mass = 1e6f, .boxes = {{{0, 0, 0}, {3, 1, 0.5f}}}});
    wall.getComponent<bd::RigidBody>()->setCarried(true);  // held where it is: it stands in the way
    auto& car = scene->createObject("car");
    car.transform().setPosition({0, 1, 0});
    auto& rb = car.addComponent<bd::RigidBody>(
        bd::RigidBodyDef{.mass = 100, .centerOfMass = {0, -0.4f, 0}, .angularDamping = 0.0f});
    auto& carLog = car.addComponent<ContactLog>();
    rb.setCarried(true);
    rb.setVelocity({0, 0, 5});
    rb.setAngularVelocity({0, 0.5f, 0});
    steps(50);  // one second
    EXPECT_NEAR(rb.transform().position().y, 1.0f, 1e-3f) << "no gravity";
    EXPECT_NEAR(rb.transform().position().z, 5.0f, 1e-2f);
    EXPECT_NEAR(glm::angle(rb.transform().rotation()), 0.5f, 1e-2f) << "turned as it was told";
    EXPECT_TRUE(gateLog.enters.empty()) << "went through the gate unseen";
    rb.setAngularVelocity({0, 0, 0});
    rb.transform().setRotation(bd::Quat(1, 0, 0, 0));
    steps(200);  // through the wall too
    EXPECT_GT(rb.transform().position().z, 21.0f);
    EXPECT_TRUE(carLog.hits.empty());

    rb.setCarried(false);
    rb.setVelocity({0, 0, -5});
    const float from = rb.transform().position().z;
    steps(1);
    EXPECT_NEAR(rb.transform().position().z, from - 0.1f, 0.01f) << "goes on from where it was carried to";
    EXPECT_LT(rb.velocity().y, 0.0f) << "falls again";
    wall.getComponent<bd::RigidBody>()->setCarried(false);
    steps(60);
    EXPECT_EQ(carLog.hits, std::vector<std::string>{"wall"}) << "meets the wall now";
}

// A body carried off from beside another (the two close enough for the broadphase to pair them)
// leaves no trace where it stood: the other drives over that spot and meets nothing there.
TEST_F(PhysicsTest, ABodyCarriedAwayLeavesNothingToMeetWhereItStood) {
    addGround();
    const auto box = [&](const char* name, float z) -> bd::RigidBody& {
        auto& o = scene->createObject(name);
        o.transform().setPosition({0, 0.5f, z});
        return o.addComponent<bd::RigidBody>(
            bd::RigidBodyDef{.mass = 100, .boxes = {{{0, 0, 0}, {1, 0.5f, 1}}}, .friction = 0.0f});
    };
    bd::RigidBody& parked = box("parked", 0.0f);
    bd::RigidBody& mover = box("mover", 2.05f);  // 5 cm apart
    auto& log = mover.object().addComponent<ContactLog>();
    steps(10);
    parked.setCarried(true);
    parked.setVelocity({0, 0, -10});
    steps(10);
    mover.setVelocity({0, 0, -3});
    steps(60);
    EXPECT_LT(mover.transform().position().z, -0.5f) << "drove over the spot";
    EXPECT_EQ(std::count(log.hits.begin(), log.hits.end(), "parked"), 0);
}

// A body shy of triggers passes the volumes that do not take such bodies unreported (also after it
// was carried and taken back in), sets off one that does, and still meets the bodies in its way.
TEST_F(PhysicsTest, ABodyShyOfTriggersMeetsOnlyTheVolumesThatTakeIt) {
    scene->service<bd::PhysicsWorld>().setGravity({0, 0, 0});
    auto& plain = scene->createObject("plain");
    plain.transform().setPosition({0, 0, 10});
    plain.addComponent<bd::TriggerVolume>(bd::TriggerVolumeDef{.halfExtents = {2, 2, 1}});
    auto& plainLog = plain.addComponent<TriggerLog>();
    auto& taking = scene->createObject("taking");
    taking.transform().setPosition({0, 0, 20});
    taking.addComponent<bd::TriggerVolume>(bd::TriggerVolumeDef{.halfExtents = {2, 2, 1}, .meetsShyBodies = true});
    auto& takingLog = taking.addComponent<TriggerLog>();
    auto& wall = scene->createObject("wall");
    wall.transform().setPosition({0, 0, 30});
    wall.addComponent<bd::RigidBody>(bd::RigidBodyDef{.mass = 1e6f, .boxes = {{{0, 0, 0}, {3, 1, 0.5f}}}});
    auto& car = scene->createObject("car");
    car.tag = "traffic";
    auto& rb = car.addComponent<bd::RigidBody>(bd::RigidBodyDef{.mass = 100, .shyOfTriggers = true});
    auto& carLog = car.addComponent<ContactLog>();
    rb.setCarried(true);
    rb.setVelocity({0, 0, 5});
    steps(10);
    rb.setCarried(false);
    steps(300);
    EXPECT_TRUE(plainLog.enters.empty());
    EXPECT_EQ(takingLog.enters, std::vector<std::string>{"traffic"});
    EXPECT_EQ(carLog.hits, std::vector<std::string>{"wall"});
}

TEST_F(PhysicsTest, BoxDropsOntoATriangleMeshCollider) {
    EXPECT_EQ(bd::makeMeshShape(bd::Mesh{}), nullptr);
    // A mesh's triangles are kept in two-byte indices when its vertices allow, else in four:
    // both carry a box alike.
    const struct {
        float x;
        std::size_t spareVertices;
    } roads[] = {{0.0f, 0}, {100.0f, 70000}};
    std::vector<bd::SceneObject*> crates;
    for (const auto& r : roads) {
        auto& road = scene->createObject("road");
        road.transform().setPosition({r.x, 0, 0});
        bd::Mesh mesh = *bd::meshes::plane({50, 50});
        mesh.positions.resize(mesh.positions.size() + r.spareVertices, bd::Vec3(0.0f));
        road.addComponent<bd::StaticCollider>(bd::StaticColliderDef{.shape = bd::makeMeshShape(mesh)});
        auto& crate = scene->createObject("crate");
        crate.transform().setPosition({r.x, 3, 0});
        crate.addComponent<bd::RigidBody>(bd::RigidBodyDef{.mass = 50});
        crates.push_back(&crate);
    }
    steps(150);
    for (const bd::SceneObject* crate : crates) EXPECT_NEAR(crate->transform().position().y, 0.5f, 0.05f);
}

TEST_F(PhysicsTest, TriggerReportsEnterOnceThenStayWhileInsideToBothObjects) {
    auto& gate = scene->createObject("gate");
    gate.transform().setPosition({0, 0, 10});
    gate.addComponent<bd::TriggerVolume>(bd::TriggerVolumeDef{.halfExtents = {2, 2, 1}});
    auto& gateLog = gate.addComponent<TriggerLog>();
    scene->service<bd::PhysicsWorld>().setGravity({0, 0, 0});
    auto& car = scene->createObject("car");
    car.tag = "busrodh";
    auto& rb = car.addComponent<bd::RigidBody>(bd::RigidBodyDef{.mass = 100});
    auto& carLog = car.addComponent<TriggerLog>();
    rb.setVelocity({0, 0, 5});  // 0.1 m per step; the 1 m cube meets the 2 m gate from z = 8.5 to 11.5

    int stepsInside = 0;
    for (int i = 0; i < 200; ++i) {
        steps(1);
        if (gate.getComponent<bd::TriggerVolume>()->contains(car)) ++stepsInside;
    }
    EXPECT_EQ(gateLog.enters, std::vector<std::string>{"busrodh"});
    EXPECT_EQ(carLog.enters, std::vector<std::string>{""});
    EXPECT_NEAR(stepsInside, 30, 2);
    EXPECT_EQ(gateLog.stays, stepsInside - 1);
    EXPECT_EQ(carLog.stays, gateLog.stays);
}

TEST_F(PhysicsTest, TriggerNeedsRealPenetrationAndIgnoresStaticGeometryAndHiddenVolumes) {
    scene->service<bd::PhysicsWorld>().setGravity({0, 0, 0});
    addGround();  // a trigger sitting in the ground reports nothing about it
    auto addGate = [&](const char* name, bd::Vec3 at, bd::Quat turn) -> TriggerLog& {
        auto& g = scene->createObject(name);
        g.transform().setPosition(at);
        g.transform().setRotation(turn);
        g.addComponent<bd::TriggerVolume>(bd::TriggerVolumeDef{.halfExtents = {1, 1, 1}});
        return g.addComponent<TriggerLog>();
    };
    // Turned 45 degrees: its bounding box reaches the crate's, its shape does not.
    auto& diagonal = addGate("diagonal", {2.75f, 0.5f, 2.75f}, bd::angleAxis(45, bd::kUp));
    auto& hidden = addGate("hidden", {0, 0.5f, 0}, bd::Quat(1, 0, 0, 0));
    auto& ground = addGate("inGround", {20, -0.5f, 0}, bd::Quat(1, 0, 0, 0));
    scene->find("hidden")->setActive(false);
    auto& crate = scene->createObject("crate");
    crate.transform().setPosition({0, 0.5f, 0});
    crate.addComponent<bd::RigidBody>(bd::RigidBodyDef{.mass = 10, .boxes = {{{0, 0, 0}, {1, 0.5f, 1}}}});
    steps(5);
    EXPECT_TRUE(diagonal.enters.empty());
    EXPECT_TRUE(hidden.enters.empty());
    EXPECT_TRUE(ground.enters.empty());
    scene->find("hidden")->setActive(true);
    steps(1);
    EXPECT_EQ(hidden.enters.size(), 1u);
}

TEST_F(PhysicsTest, ATriggerGoesWhereItAndWhatCarriesItAreMoved) {
    scene->service<bd::PhysicsWorld>().setGravity({0, 0, 0});
    auto& crate = scene->createObject("crate");
    crate.transform().setPosition({10, 0, 0});
    crate.addComponent<bd::RigidBody>(bd::RigidBodyDef{.mass = 10});
    auto& carrier = scene->createObject("carrier");
    auto& gateObject = scene->createObject("gate", &carrier);
    gateObject.transform().setLocalPosition({0, 0, 5});
    auto& gate = gateObject.addComponent<bd::TriggerVolume>(bd::TriggerVolumeDef{.halfExtents = {2, 2, 2}});
    const struct {
        const char* move;
        void (*apply)(bd::Transform& carrier, bd::Transform& gate);
        bool inside;
    } moves[] = {
        {"nothing yet", [](bd::Transform&, bd::Transform&) {}, false},
        {"the carrier over the crate",
         [](bd::Transform& c, bd::Transform&) {
             c.setPosition({10, 0, -5});
         },
         true},
        {"the same place again",
         [](bd::Transform& c, bd::Transform&) {
             c.setPosition({10, 0, -5});
         },
         true},
        {"the gate off it",
         [](bd::Transform&, bd::Transform& g) {
             g.setLocalPosition({0, 0, 9});
         },
         false},
        {"the carrier turned round",
         [](bd::Transform& c, bd::Transform&) { c.setRotation(bd::angleAxis(180, bd::kUp)); }, false},
        {"the carrier back, turned",
         [](bd::Transform& c, bd::Transform&) {
             c.setPosition({10, 0, 9});
         },
         true},
        {"the carrier grown",
         [](bd::Transform& c, bd::Transform&) {
             c.setLocalScale({3, 3, 3});
         },
         false},
    };
    for (const auto& m : moves) {
        m.apply(carrier.transform(), gateObject.transform());
        steps(2);
        EXPECT_EQ(gate.contains(crate), m.inside) << m.move;
    }
}

TEST_F(PhysicsTest, WheelRaysPassThroughTriggerVolumes) {
    addGround();
    std::vector<bd::WheelCollider*> wheels;
    auto& rb = addVehicle({0, 0.1f, 0}, &wheels);
    // A trigger slab right under the wheels must not hold the vehicle up.
    auto& slab = scene->createObject("slab");
    slab.transform().setPosition({0, 0.1f, 0});
    slab.addComponent<bd::TriggerVolume>(bd::TriggerVolumeDef{.halfExtents = {5, 0.1f, 10}});
    steps(100);
    EXPECT_NEAR(wheels[0]->worldPose().position.y, 0.5f, 0.05f);
    bd::RaycastHit hit;
    ASSERT_TRUE(scene->service<bd::PhysicsWorld>().raycast({0, 5, 20}, {0, -5, 20}, hit));
    EXPECT_EQ(hit.object->name, "ground");
    EXPECT_NEAR(hit.point.y, 0.0f, 1e-4f);
    EXPECT_GT(rb.transform().position().y, -0.3f);
}

TEST_F(PhysicsTest, WheelsStandOnWhatIsUnderEachOfThemStaticOrMovingAndFindTheGroundAfterAJump) {
    addGround();
    // A kerb-like static step under the front wheels and a heavy loose platform under the rear ones.
    auto& step = scene->createObject("step");
    step.transform().setPosition({0, 0.1f, 4});
    step.addComponent<bd::StaticCollider>(bd::StaticColliderDef{.shape = bd::makeBoxShape({3, 0.1f, 1.5f})});
    auto& platform = scene->createObject("platform");
    platform.transform().setPosition({0, 0.15f, -3.5f});
    platform.addComponent<bd::RigidBody>(bd::RigidBodyDef{.mass = 60000, .boxes = {{{0, 0, 0}, {3, 0.15f, 1.5f}}}});
    std::vector<bd::WheelCollider*> wheels;
    auto& rb = addVehicle({0, 0.4f, 0}, &wheels);
    steps(150);
    for (int i : {0, 1})
        EXPECT_NEAR(wheels[std::size_t(i)]->worldPose().position.y, 0.7f, 0.05f) << "front wheel " << i;
    for (int i : {2, 3}) EXPECT_NEAR(wheels[std::size_t(i)]->worldPose().position.y, 0.8f, 0.05f) << "rear wheel " << i;
    // Put somewhere else by hand, it stands on the plain ground there.
    rb.transform().setPosition({60, 0.1f, 60});
    steps(100);
    for (auto* w : wheels) {
        EXPECT_TRUE(w->isGrounded());
        EXPECT_NEAR(w->worldPose().position.y, 0.5f, 0.05f);
    }
}

TEST_F(PhysicsTest, AWheelShowsWhereTheLastStepLeftItUntilTheNextStep) {
    addGround();
    std::vector<bd::WheelCollider*> wheels;
    auto& rb = addVehicle({0, 0.1f, 0}, &wheels);
    const bd::Vec3 top = wheels[0]->transform().localPosition();
    const auto near = [](bd::Vec3 a, bd::Vec3 b) { return std::abs(a.x - b.x) < 0.02f && std::abs(a.z - b.z) < 0.02f; };
    for (auto* w : wheels) w->motorTorque = 2000;
    wheels[0]->steerAngle = 10.0f;
    steps(60);  // nobody asks for a wheel's pose meanwhile
    const bd::Vec3 here = rb.transform().transformPoint(top);
    EXPECT_TRUE(near(wheels[0]->worldPose().position, here)) << "at the body's place after the last step";
    for (auto* w : wheels) EXPECT_TRUE(w->isGrounded());

    // Put elsewhere by hand, the body shows its wheels where the step left them until it steps
    // again; hidden, it is not stepped and they stay there.
    const struct {
        const char* how;
        bool byPlacement, hidden;
    } moves[] = {{"placed", true, false}, {"moved", false, false}, {"moved while hidden", false, true}};
    for (const auto& m : moves) {
        steps(1);
        const bd::Vec3 left = rb.transform().transformPoint(top);
        const bd::Placement away{rb.transform().position() + bd::Vec3(40, 0, 0), rb.transform().rotation()};
        if (m.hidden) rb.object().setActive(false);
        if (m.byPlacement)
            rb.setPlacement(away);
        else
            rb.transform().setPosition(away.position);
        if (!m.hidden) {
            EXPECT_TRUE(near(wheels[0]->worldPose().position, left)) << m.how;
        }
        steps(1);
        EXPECT_TRUE(near(wheels[0]->worldPose().position, m.hidden ? left : rb.transform().transformPoint(top)))
            << m.how << ", then stepped";
        rb.object().setActive(true);
    }
}

TEST_F(PhysicsTest, SameInputsGiveTheSameTrajectoryToTheBit) {
    auto drive = [&]() {
        SetUp();
        addGround();
        std::vector<bd::WheelCollider*> wheels;
        auto& rb = addVehicle({0, 0.1f, 0}, &wheels);
        for (int i = 0; i < 400; ++i) {
            for (auto* w : wheels) w->motorTorque = 2000;
            wheels[0]->steerAngle = wheels[1]->steerAngle = float(i % 100) * 0.2f - 10.0f;
            steps(1);
        }
        return rb.transform().position();
    };
    const bd::Vec3 a = drive();
    const bd::Vec3 b = drive();
    EXPECT_EQ(std::memcmp(&a, &b, sizeof a), 0);
}

TEST_F(PhysicsTest, WheelsOnTheirOwnObjectsSurviveTheirBodyLeaving) {
    addGround();
    std::vector<bd::WheelCollider*> wheels;
    auto& rb = addVehicle({0, 0.1f, 0}, &wheels);
    steps(5);
    scene->destroy(*scene->find("wheel"));  // one wheel goes: the vehicle is rebuilt from three
    steps(5);
    scene->destroy(rb.object());
    steps(5);
    SUCCEED();
}

}  // namespace
