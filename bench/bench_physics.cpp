// The test track's physics through the engine (components, controller, pedals, triggers, pose
// write-back) against bare Bullet stepping the same bodies with the same inputs, in one run; both
// build the bus from the same values (data/bus.json through world::gameBus).
// Prints steps per second for each and the ratio (goal: the engine costs at most 1.15x). Then the
// island's physics step in the driving scene on r2g, with its road, land, prop and edge colliders,
// while the bus, set rolling straight out of Colombo, runs on unsteered (it leaves the road at the
// first bend and may end against a prop: the row prints its final speed so that shows).
#include <BulletCollision/CollisionDispatch/btGhostObject.h>
#include <BulletDynamics/Vehicle/btRaycastVehicle.h>
#include <btBulletDynamicsCommon.h>

#include <unistd.h>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>

#include "driving/VELK_CarController.h"
#include "platform/core/Engine.h"
#include "platform/core/Scene.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/RigidBody.h"
#include "platform/physics/StaticCollider.h"
#include "platform/physics/WheelCollider.h"
#include "platform/render/MeshRenderer.h"
#include "progress/ProgressKeys.h"
#include "scenes/SceneList.h"
#include "scenes/testtrack/TestTrackLap.h"
#include "scenes/testtrack/TestTrackPath.h"
#include "world/BusLoader.h"

namespace {

constexpr int kSteps = 1500;  // 30 s: up to the cap and along the straight
// Each round yields one time per side and the fastest is kept, because interference from other
// work can only make a run slower.
constexpr int kRounds = 7;
constexpr float kDt = 0.02f;

using Clock = std::chrono::steady_clock;

// ---- through the engine ---------------------------------------------------------------------

double engineRun(const std::string& dir, btVector3& finalPos) {
    // Each round builds its own engine and loads the scene afresh, so no round starts from where
    // the last one left the bus. None of that is timed.
    bd::Engine engine(bd::EngineConfig{.dataDir = dir, .echoLog = false});
    scenes::registerScenes(engine.scenes());
    engine.loadSceneNow(scenes::kTestTrackScene);
    bd::Scene& scene = engine.scene();
    // One frame of zero length runs before the pedal is pressed and one after, both ahead of the
    // clock, so the cost of these first frames stays out of the figure.
    engine.frame(0.0);
    scenes::pressControl(scene, 0, "accelerator");
    engine.frame(0.0);
    const auto t0 = Clock::now();
    // Whole frames are timed here, not bare physics steps, so everything the engine does in a
    // frame counts as its cost against Bullet.
    for (int i = 0; i < kSteps; ++i) engine.frame(kDt);
    const double s = std::chrono::duration<double>(Clock::now() - t0).count();
    const bd::Vec3 p = scene.findFirstActive<VELK_CarController>()->transform().position();
    finalPos = btVector3(p.x, p.y, p.z);
    return s;
}

// ---- bare Bullet ------------------------------------------------------------------------------

struct PenetrationTest : btCollisionWorld::ContactResultCallback {
    // Set once a contact point reports a negative distance, which in Bullet means that the shapes
    // overlap rather than merely come close.
    bool hit = false;
    btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper*, int, int,
                             const btCollisionObjectWrapper*, int, int) override {
        if (cp.getDistance() < 0) hit = true;
        return 0;
    }
};

// Closest-hit ray for the wheels that passes over the bus itself. The chassis is in the default
// group, which the mask accepts, so without the check on self_ a wheel's ray could hit its own
// body.
struct SkipSelf : btCollisionWorld::ClosestRayResultCallback {
    SkipSelf(const btVector3& a, const btVector3& b, const btCollisionObject* self)
        : ClosestRayResultCallback(a, b), self_(self) {
        // Both filters have to agree: the ground and road masks include bit 7, while the gate is
        // in group 1 << 6 and accepts only the default group, so a wheel never stands on the
        // trigger.
        m_collisionFilterGroup = 1 << 7;
        m_collisionFilterMask = btBroadphaseProxy::DefaultFilter | btBroadphaseProxy::StaticFilter;
    }
    bool needsCollision(btBroadphaseProxy* p) const override {
        return p->m_clientObject != self_ && ClosestRayResultCallback::needsCollision(p);
    }
    const btCollisionObject* self_;
};

// Stands in for Bullet's default vehicle raycaster, which accepts only rigid bodies; the ground
// and the road here are plain collision objects and would be missed.
struct Raycaster : btVehicleRaycaster {
    // Neither pointer is owned or has a default: both must be set before the vehicle's first
    // update casts a ray.
    btCollisionWorld* world;
    const btCollisionObject* self;
    void* castRay(const btVector3& from, const btVector3& to, btVehicleRaycasterResult& r) override {
        SkipSelf ray(from, to, self);
        world->rayTest(from, to, ray);
        // A null return tells btRaycastVehicle that the wheel is in the air; any other pointer
        // counts as ground.
        if (!ray.hasHit()) return nullptr;
        r.m_hitPointInWorld = ray.m_hitPointWorld;
        r.m_hitNormalInWorld = ray.m_hitNormalWorld.normalized();
        r.m_distFraction = ray.m_closestHitFraction;
        return const_cast<btCollisionObject*>(ray.m_collisionObject);
    }
};

// Builds the test track by hand in a plain Bullet world, then times a loop that does per step what
// the controller, wheels and trigger need. Setup and teardown lie outside the clock.
double bareRun(const bd::Mesh& roadMesh, btVector3& finalPos) {
    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher(&config);
    btDbvtBroadphase broadphase;
    btGhostPairCallback ghostPairs;
    // Without this callback a btGhostObject is never told of its overlaps, and the gate's list
    // would stay empty.
    broadphase.getOverlappingPairCache()->setInternalGhostPairCallback(&ghostPairs);
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world(&dispatcher, &broadphase, &solver, &config);
    world.setGravity(btVector3(0, -9.81f, 0));
    // Every bit except static (2) and trigger (64), which makes -67: static bodies form no pairs
    // with each other or with the gate.
    const int kStaticMask = -1 ^ btBroadphaseProxy::StaticFilter ^ (1 << 6);

    // Ground box and road mesh, as the scene builds them.
    btBoxShape groundShape(btVector3(700, 0.5f, 700));
    btCollisionObject ground;
    ground.setCollisionShape(&groundShape);
    // The box is 0.5 m in half height, so its top lies at -0.52 + 0.5 = -0.02 m, just under the
    // zero plane.
    ground.setWorldTransform(btTransform(btQuaternion::getIdentity(), btVector3(70, -0.52f, 250)));
    world.addCollisionObject(&ground, btBroadphaseProxy::StaticFilter, kStaticMask);
    std::vector<btScalar> verts;
    for (auto& p : roadMesh.positions) verts.insert(verts.end(), {p.x, p.y, p.z});
    std::vector<int> idx(roadMesh.indices.begin(), roadMesh.indices.end());
    // Bullet keeps pointers into these arrays instead of copying them, so verts and idx must stay
    // alive and unresized as long as the road shape is in use.
    btTriangleIndexVertexArray tris(int(idx.size() / 3), idx.data(), 3 * sizeof(int), int(roadMesh.positions.size()),
                                    verts.data(), 3 * sizeof(btScalar));
    btBvhTriangleMeshShape roadShape(&tris, true);
    btCollisionObject road;
    road.setCollisionShape(&roadShape);
    world.addCollisionObject(&road, btBroadphaseProxy::StaticFilter, kStaticMask);

    // Start-line trigger.
    btBoxShape gateShape(btVector3(4.5f, 1.5f, 0.5f));
    btGhostObject gate;
    gate.setCollisionShape(&gateShape);
    // With no contact response the bus drives through the gate, yet the overlap is still recorded.
    gate.setCollisionFlags(gate.getCollisionFlags() | btCollisionObject::CF_NO_CONTACT_RESPONSE);
    gate.setWorldTransform(btTransform(btQuaternion::getIdentity(), btVector3(0, 1.5f, 20)));
    world.addCollisionObject(&gate, 1 << 6, btBroadphaseProxy::DefaultFilter);

    // The bus: one box over a low centre of mass, four wheels, as the bus file gives them.
    const world::BusTuning& bus = world::gameBus();
    const auto bt = [](const glm::vec3& v) { return btVector3(v.x, v.y, v.z); };
    // A Bullet body has its origin at its centre of mass. The box and wheel tops are therefore
    // shifted by -com and the start position by +com, which cancel out: the box starts at (0,
    // 0.05, 5) + boxCentre in the world.
    const btVector3 com = bt(bus.body.centreOfMass);
    btBoxShape box(bt(bus.body.boxHalfSize));
    btCompoundShape chassisShape;
    chassisShape.addChildShape(btTransform(btQuaternion::getIdentity(), bt(bus.body.boxCentre) - com), &box);
    const float mass = bus.body.mass;
    btVector3 inertia;
    // Has to follow addChildShape, because a compound's inertia is worked out from the bounds of
    // its children.
    chassisShape.calculateLocalInertia(mass, inertia);
    btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, &chassisShape, inertia);
    info.m_friction = bus.body.friction;
    info.m_angularDamping = bus.body.angularDamping;
    info.m_startWorldTransform = btTransform(btQuaternion::getIdentity(), btVector3(0, 0.05f, 5) + com);
    btRigidBody chassis(info);
    // The body must not fall asleep, since steps with a sleeping bus would cost less and spoil the
    // comparison.
    chassis.setActivationState(DISABLE_DEACTIVATION);
    world.addRigidBody(&chassis, btBroadphaseProxy::DefaultFilter, -1);
    Raycaster raycaster;
    raycaster.world = &world;
    raycaster.self = &chassis;
    btRaycastVehicle::btVehicleTuning tuning;
    const world::BusTuning::Wheels& w = bus.wheels;
    // addWheel copies these values into each wheel, so they have to be complete before the wheels
    // are added.
    tuning.m_suspensionStiffness = w.suspensionStiffness;
    tuning.m_suspensionCompression = w.dampingCompression;
    tuning.m_suspensionDamping = w.dampingRelaxation;
    // Bullet takes this one in centimetres: a travel of 0.2 m is passed as 20.
    tuning.m_maxSuspensionTravelCm = w.maxSuspensionTravel * 100.0f;
    tuning.m_frictionSlip = w.frictionSlip;
    tuning.m_maxSuspensionForce = w.maxSuspensionForce;
    btRaycastVehicle vehicle(tuning, &chassis, &raycaster);
    // Axis indices for right, up and forward: x, y and z.
    vehicle.setCoordinateSystem(0, 1, 2);
    for (std::size_t i = 0; i < 4; ++i)
        vehicle
            .addWheel(bt(w.tops[i]) - com, btVector3(0, -1, 0), btVector3(-1, 0, 0), w.suspensionRestLength, w.radius,
                      tuning, i < 2)
            .m_rollInfluence = w.rollInfluence;

    // The controller's full accelerator: its torque shared by the four wheels, through the radius.
    const float topKph = bus.controller.topSpeedKph, topMps = topKph / 3.6f;
    // For example, a torque of 4000 N m on wheels of 0.5 m radius gives 4000 * 0.25 / 0.5 = 2000 N
    // at each wheel.
    const float engineForce = bus.controller.maxTorque * 0.25f / w.radius;
    const auto t0 = Clock::now();
    for (int step = 0; step < kSteps; ++step) {
        // The controller's inputs: full accelerator, no steer, downforce, cap.
        btVector3 v = chassis.getLinearVelocity();
        // Pushes along the bus's own down axis, not the world's, and grows in proportion to speed.
        btVector3 force = -chassis.getWorldTransform().getBasis().getColumn(1) * bus.controller.downForce * v.length();
        // The cap rescales the velocity and keeps its direction. It also updates v, so the drag
        // below is computed from the capped speed.
        if (v.length() * 3.6f > topKph) chassis.setLinearVelocity(v = v / v.length() * topMps);
        // The wheel model: torques through the radius, drag and rolling resistance.
        for (int i = 0; i < 4; ++i) {
            vehicle.applyEngineForce(engineForce, i);
            vehicle.setBrake(0, i);
            vehicle.setSteeringValue(0, i);
        }
        // The vehicle is not registered with the world, so stepSimulation will not update it. This
        // call casts the wheel rays and applies suspension and tyre impulses to the chassis, and
        // it must come before the step that moves the body.
        vehicle.updateVehicle(kDt);
        const float speed = float(v.length());
        // Uses the suspension forces that updateVehicle has just refreshed; a wheel off the ground
        // adds no resistance.
        float load = 0;
        for (int i = 0; i < 4; ++i)
            if (vehicle.getWheelInfo(i).m_raycastInfo.m_isInContact)
                load += w.rollingResistance * vehicle.getWheelInfo(i).m_wheelsSuspensionForce;
        // Multiplying v by speed makes the drag quadratic: an area of 5 at 20 m/s gives 0.5 *
        // 1.225 * 5 * 400 = 1225 N against the motion.
        force -= v * (0.5f * 1.225f * bus.body.airDragArea * speed);
        // Rolling resistance fades out below 0.5 m/s (half of it at 0.25 m/s), so it cannot throw
        // a nearly stopped bus backwards. The 1e-4 limit avoids dividing by zero at rest.
        if (speed > 1e-4f) force -= v / speed * load * std::min(1.0f, speed / 0.5f);
        // Bullet clears applied forces after stepSimulation, which is why the sum is built anew in
        // each step.
        chassis.applyCentralForce(force);
        // Passing kDt as the fixed step too makes each call exactly one step. With Bullet's
        // default of 1/60 s and one substep allowed, part of each 0.02 s would be dropped.
        world.stepSimulation(kDt, 1, kDt);
        // Places the wheels by the chassis pose after the step; false selects the actual
        // transform, not the interpolated one.
        for (int i = 0; i < 4; ++i) vehicle.updateWheelTransform(i, false);
        // The ghost's list holds objects whose bounding boxes overlap the gate's, so an exact
        // shape test follows for each one.
        for (int i = 0; i < gate.getNumOverlappingObjects(); ++i) {
            PenetrationTest test;
            world.contactPairTest(&gate, gate.getOverlappingObject(i), test);
        }
    }
    const double s = std::chrono::duration<double>(Clock::now() - t0).count();
    // Turns the centre of mass back into the bus's own origin, the point engineRun reports, so the
    // two end positions can be compared.
    finalPos = chassis.getWorldTransform().getOrigin() - chassis.getWorldTransform().getBasis() * com;
    // The bodies are declared after the world and destroyed before it, and the world's destructor
    // still visits whatever is registered, so they have to be taken out first.
    world.removeRigidBody(&chassis);
    world.removeCollisionObject(&gate);
    world.removeCollisionObject(&road);
    world.removeCollisionObject(&ground);
    return s;
}

// ---- the island -----------------------------------------------------------------------------

// Seconds for kSteps physics steps of the driving scene, the bus set rolling at 15 m/s down the road.
double islandRun(const std::string& dir, int& statics, float& speed) {
    bd::Engine engine(bd::EngineConfig{.dataDir = dir, .echoLog = false});
    scenes::registerScenes(engine.scenes());
    progress::set(engine.prefs(), progress::keys::routeName, "r2g");
    engine.loadSceneNow(scenes::kDrivingScene);
    bd::Scene& scene = engine.scene();
    engine.frame(0.0);
    bd::SceneObject* bus = scene.find("bus");
    // Given once, with no pedal pressed afterwards: 15 m/s is 54 km/h.
    bus->getComponent<bd::RigidBody>()->setVelocity(bus->transform().forward() * 15.0f);
    // The caller passes the same variable in every round, so the count has to start from zero
    // here.
    statics = 0;
    for (const bd::StaticCollider* c : scene.findAll<bd::StaticCollider>()) statics += c->isActiveAndEnabled() ? 1 : 0;
    bd::PhysicsWorld& physics = scene.service<bd::PhysicsWorld>();
    const auto t0 = Clock::now();
    // Steps the physics service directly instead of running engine frames, so this figure is not
    // comparable with the test track's engine rate.
    for (int i = 0; i < kSteps; ++i) physics.physicsStep(kDt);
    const double s = std::chrono::duration<double>(Clock::now() - t0).count();
    speed = glm::length(bus->getComponent<bd::RigidBody>()->velocity());
    return s;
}

}  // namespace

int main() {
    // The process id keeps two runs at the same time from sharing a data folder.
    const auto dir = std::filesystem::temp_directory_path() / ("busdrive-bench-physics-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    // The road mesh exactly as the scene builds it.
    bd::Engine probe(bd::EngineConfig{.dataDir = dir.string(), .echoLog = false});
    scenes::registerScenes(probe.scenes());
    probe.loadSceneNow(scenes::kTestTrackScene);
    // Copied by value, so the bare runs do not depend on the probe's scene for their mesh.
    const bd::Mesh roadMesh = *probe.scene().find("road")->getComponent<bd::MeshRenderer>()->mesh;

    double bestEngine = 1e9, bestBare = 1e9;
    // Overwritten in every round: the printed positions are the last round's, even if an earlier
    // one was fastest. Close values show that both sides drove the same course.
    btVector3 engineEnd, bareEnd;
    for (int round = 0; round < kRounds; ++round) {  // interleaved, so drift hits both alike
        bestEngine = std::min(bestEngine, engineRun(dir.string(), engineEnd));
        bestBare = std::min(bestBare, bareRun(roadMesh, bareEnd));
    }
    // Since the step count is equal, bareRate / engineRate is engine time over bare time: 0.060 s
    // against 0.050 s gives 25000 and 30000 steps/s, a ratio of 1.2.
    const double engineRate = kSteps / bestEngine, bareRate = kSteps / bestBare;
    std::printf("test track, %d physics steps of %.2f s, best of %d rounds\n", kSteps, double(kDt), kRounds);
    std::printf("  through the engine: %10.0f steps/s  (%.1f us/step), bus ends at z = %.1f m\n", engineRate,
                1e6 / engineRate, double(engineEnd.z()));
    std::printf("  bare Bullet:        %10.0f steps/s  (%.1f us/step), bus ends at z = %.1f m\n", bareRate,
                1e6 / bareRate, double(bareEnd.z()));
    std::printf("  engine / bare cost ratio: %.3fx (goal <= 1.15x)\n", bareRate / engineRate);
    double bestIsland = 1e9;
    int statics = 0;
    float speed = 0.0f;
    // Only the time is the best of the three; the collider count and final speed come from the
    // last round.
    for (int round = 0; round < 3; ++round) bestIsland = std::min(bestIsland, islandRun(dir.string(), statics, speed));
    std::printf(
        "island (r2g), %d physics steps, best of 3: %.1f us/step, %d static colliders active, bus ends at %.1f m/s\n",
        kSteps, 1e6 * bestIsland / kSteps, statics, double(speed));
    std::filesystem::remove_all(dir);
    return 0;
}
