// The physics world: Bullet objects in, one step per fixed step, poses and trigger reports out.
#include "platform/physics/PhysicsWorld.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Engine.h"
#include "platform/core/Scene.h"
#include "platform/physics/BulletParts.h"
#include "platform/physics/ContactPairs.h"
#include "platform/physics/DynamicsWorld.h"
#include "platform/physics/MeshPairs.h"
#include "platform/physics/RigidBody.h"
#include "platform/physics/StaticCollider.h"
#include "platform/physics/StaticSweep.h"
#include "platform/physics/TriggerVolume.h"
#include "platform/physics/WheelCollider.h"

namespace bd {

namespace {

// Bullet keeps contact manifolds and collision algorithms in pools made up front, 4,096 of each by
// default: 4.4 MB, every byte touched, for a drive that has about a dozen manifolds and fifty
// pairs at its busiest. A few hundred of each are room enough; past them Bullet takes more from
// the heap, so nothing changes but where they live.
btDefaultCollisionConstructionInfo poolSizes() {
    btDefaultCollisionConstructionInfo info;
    info.m_defaultMaxPersistentManifoldPoolSize = 256;
    info.m_defaultMaxCollisionAlgorithmPoolSize = 256;
    return info;
}

}  // namespace

struct PhysicsWorld::Impl {
    btDefaultCollisionConfiguration config{poolSizes()};
    PairDispatcher dispatcher{&config};
    btDbvtBroadphase broadphase;
    btGhostPairCallback ghostPairs;
    btSequentialImpulseConstraintSolver solver;
    DynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
    std::vector<RigidBody*> bodies;
    std::vector<WheelCollider*> waitingWheels;  // their body has not joined yet
    std::vector<StaticCollider*> statics;
    std::vector<TriggerVolume*> triggers;
    // Bumped whenever a static collider joins or leaves (wheel rays keep triangles of the statics).
    unsigned staticsVersion = 1;
    // Pairs of colliders in contact after the last step (at least one of them a moving body).
    std::vector<std::pair<const btCollisionObject*, const btCollisionObject*>> touching;
    // Sphere casts against the static colliders (the chase camera's, at every step).
    StaticSweep staticSweep{world, staticsVersion};

    Impl() {
        dispatcher.setNearCallback(meetPair);
        broadphase.getOverlappingPairCache()->setInternalGhostPairCallback(&ghostPairs);
        world.setGravity(btVector3(0, -9.81f, 0));
        // Only moving bodies have their bounds refreshed at each step. Static colliders and
        // triggers sleep (see add()): refreshing thousands of them every step kept every one in
        // the broadphase's moving set and cost more than the step's real work. What is moved by
        // hand has its bounds refreshed where it is moved (syncMovedBodies).
        world.setForceUpdateAllAabbs(false);
        // A moving body's broadphase box reaches half its size ahead of it, so the broadphase
        // looks for its new neighbours every few steps rather than at every one.
        broadphase.setVelocityPrediction(1.0f);
    }
};

namespace {

template <class T>
void eraseValue(std::vector<T>& v, const T& value) {
    v.erase(std::remove(v.begin(), v.end(), value), v.end());
}

btTransform centreOfMassPose(const Placement& p, Vec3 centerOfMass) {
    return btTransform(toBt(p.rotation), toBt(p.position + p.rotation * centerOfMass));
}

// What a body's collider is, and what it meets.
int groupOf(const RigidBodyDef& d) { return d.shyOfTriggers ? groups::kShyDynamic : groups::kDynamic; }
int maskOf(const RigidBodyDef& d) {
    return d.meetsStatic ? groups::kDynamicMask : groups::kDynamicMask & ~groups::kStatic;
}

SceneObject* objectOf(const btCollisionObject* o) { return static_cast<SceneObject*>(o->getUserPointer()); }

// Real penetration between two collision objects, not just touching bounding boxes.
struct PenetrationTest : btCollisionWorld::ContactResultCallback {
    bool hit = false;
    btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper*, int, int,
                             const btCollisionObjectWrapper*, int, int) override {
        if (cp.getDistance() < 0) hit = true;
        return 0;
    }
};

// Closest ray hit that skips one object (the body that casts it).
struct RayExcept : btCollisionWorld::ClosestRayResultCallback {
    RayExcept(const btVector3& from, const btVector3& to, const btCollisionObject* skip)
        : ClosestRayResultCallback(from, to), skip_(skip) {
        m_collisionFilterGroup = groups::kWheelRay;
        m_collisionFilterMask = groups::kWheelRayMask;
    }
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        if (proxy->m_clientObject == skip_) return false;
        return ClosestRayResultCallback::needsCollision(proxy);
    }
    const btCollisionObject* skip_;
};

}  // namespace

void WheelRaycaster::prepare(const btVector3& boxMin, const btVector3& boxMax) {
    struct Collect : btBroadphaseAabbCallback {
        std::vector<btCollisionObject*>& out;
        const RayExcept& filter;
        Collect(std::vector<btCollisionObject*>& o, const RayExcept& f) : out(o), filter(f) {}
        bool process(const btBroadphaseProxy* proxy) override {
            if (filter.needsCollision(const_cast<btBroadphaseProxy*>(proxy)))
                out.push_back(static_cast<btCollisionObject*>(proxy->m_clientObject));
            return true;
        }
    };
    if (cachedVersion_ != staticsVersion_) {
        statics_.clear();
        cachedVersion_ = staticsVersion_;
    }
    statics_.beginRound();
    near_.clear();
    const RayExcept filter(boxMin, boxMax, self_);
    Collect collect(near_, filter);
    world_.getBroadphase()->aabbTest(boxMin, boxMax, collect);
    boxMin_ = boxMin;
    boxMax_ = boxMax;
    prepared_ = true;
}

void* WheelRaycaster::castRay(const btVector3& from, const btVector3& to, btVehicleRaycasterResult& result) {
    RayExcept ray(from, to, self_);
    const auto inBox = [&](const btVector3& p) {
        return boxMin_.x() <= p.x() && p.x() <= boxMax_.x() && boxMin_.y() <= p.y() && p.y() <= boxMax_.y() &&
               boxMin_.z() <= p.z() && p.z() <= boxMax_.z();
    };
    if (prepared_ && inBox(from) && inBox(to)) {
        // The objects the broadphase would hand the ray, tried as it would try them.
        const btTransform fromPose(btQuaternion::getIdentity(), from), toPose(btQuaternion::getIdentity(), to);
        for (btCollisionObject* o : near_) {
            if (ray.m_closestHitFraction == btScalar(0)) break;
            // The box the broadphase keeps for it (the one its own ray walk would test).
            const btDbvtVolume& box = static_cast<const btDbvtProxy*>(o->getBroadphaseHandle())->leaf->volume;
            btScalar param = 1;
            btVector3 normal;
            const bool starts = TestPointAgainstAabb2(box.Mins(), box.Maxs(), from);
            if (!starts && !btRayAabb(from, to, box.Mins(), box.Maxs(), param, normal)) continue;
            if (StaticRayCache::handles(*o))
                statics_.cast(from, to, *o, ray);
            else
                btCollisionWorld::rayTestSingle(fromPose, toPose, o, o->getCollisionShape(), o->getWorldTransform(),
                                                ray);
        }
    } else {
        world_.rayTest(from, to, ray);
    }
    if (!ray.hasHit() || !ray.m_collisionObject->hasContactResponse()) return nullptr;
    result.m_hitPointInWorld = ray.m_hitPointWorld;
    result.m_hitNormalInWorld = ray.m_hitNormalWorld.normalized();
    result.m_distFraction = ray.m_closestHitFraction;
    return const_cast<btCollisionObject*>(ray.m_collisionObject);
}

PhysicsWorld::PhysicsWorld(Scene& scene) : scene_(scene), impl_(std::make_unique<Impl>()) {}

PhysicsWorld::~PhysicsWorld() { shutdown(); }

void PhysicsWorld::setGravity(Vec3 g) { impl_->world.setGravity(toBt(g)); }
Vec3 PhysicsWorld::gravity() const { return toVec(impl_->world.getGravity()); }

bool PhysicsWorld::raycast(Vec3 from, Vec3 to, RaycastHit& hit) const {
    RayExcept ray(toBt(from), toBt(to), nullptr);
    impl_->world.rayTest(toBt(from), toBt(to), ray);
    if (!ray.hasHit()) return false;
    hit.point = toVec(ray.m_hitPointWorld);
    hit.normal = glm::normalize(toVec(ray.m_hitNormalWorld));
    hit.distance = glm::length(to - from) * float(ray.m_closestHitFraction);
    hit.object = objectOf(ray.m_collisionObject);
    return true;
}

bool PhysicsWorld::sphereCast(Vec3 from, Vec3 to, float radius, RaycastHit& hit) const {
    if (closed_ || glm::length(to - from) < 1e-4f) return false;
    btSphereShape ball(radius);
    btCollisionWorld::ClosestConvexResultCallback sweep(toBt(from), toBt(to));
    sweep.m_collisionFilterGroup = groups::kWheelRay;
    sweep.m_collisionFilterMask = groups::kStatic;
    const btTransform start(btQuaternion::getIdentity(), toBt(from)), end(btQuaternion::getIdentity(), toBt(to));
    impl_->staticSweep.sweep(ball, start, end, sweep);
    if (!sweep.hasHit()) return false;
    hit.point = toVec(sweep.m_hitPointWorld);
    hit.normal = glm::normalize(toVec(sweep.m_hitNormalWorld));
    hit.distance = glm::length(to - from) * float(sweep.m_closestHitFraction);
    hit.object = objectOf(sweep.m_hitCollisionObject);
    return true;
}

// ---- joining and leaving --------------------------------------------------

void PhysicsWorld::add(RigidBody& rb) {
    if (closed_) return;
    BodyState& s = *rb.state();
    const RigidBodyDef& d = rb.definition();
    float mass = d.mass;
    if (!(mass > 0.0f)) {
        scene_.engine().log().warn("rigid body on '" + rb.object().name + "' has mass " + std::to_string(mass) +
                                   "; using 1 kg");
        mass = 1.0f;
    }
    s.compound = std::make_unique<btCompoundShape>();
    for (const BoxPart& box : d.boxes) {
        s.boxes.push_back(std::make_unique<btBoxShape>(toBt(box.halfExtents)));
        btTransform t(btQuaternion::getIdentity(), toBt(box.center - d.centerOfMass));
        s.compound->addChildShape(t, s.boxes.back().get());
    }
    btVector3 inertia(0, 0, 0);
    if (s.compound->getNumChildShapes() > 0) s.compound->calculateLocalInertia(mass, inertia);
    btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, s.compound.get(), inertia);
    info.m_friction = d.friction;
    info.m_restitution = d.restitution;
    info.m_linearDamping = d.linearDamping;
    info.m_angularDamping = d.angularDamping;
    const Placement p = rb.transform().placement();
    info.m_startWorldTransform = centreOfMassPose(p, d.centerOfMass);
    s.body = std::make_unique<btRigidBody>(info);
    s.body->setUserPointer(&rb.object());
    if (d.neverSleep) s.body->setActivationState(DISABLE_DEACTIVATION);
    s.body->setLinearVelocity(toBt(rb.velocity()));
    s.body->setAngularVelocity(toBt(rb.angularVelocity()));
    impl_->world.addRigidBody(s.body.get(), groupOf(d), maskOf(d));
    s.written = p;
    s.inWorld = true;
    impl_->bodies.push_back(&rb);

    // Wheels that woke before their body.
    std::vector<WheelCollider*> waiting;
    waiting.swap(impl_->waitingWheels);
    for (WheelCollider* w : waiting) {
        if (w->attachedRigidbody() == &rb)
            attachWheel(*w, rb);
        else
            impl_->waitingWheels.push_back(w);
    }
}

void PhysicsWorld::remove(RigidBody& rb) {
    BodyState& s = *rb.state();
    if (!s.inWorld) return;
    s.inWorld = false;
    eraseValue(impl_->bodies, &rb);
    if (closed_) return;
    for (TriggerVolume* t : impl_->triggers) eraseValue(t->state()->inside, (const btCollisionObject*)s.body.get());
    for (WheelCollider* w : s.wheels) {
        *w->state() = WheelState{nullptr, -1, w->state()->attachLocal};
        impl_->waitingWheels.push_back(w);
    }
    s.wheels.clear();
    s.vehicle.reset();
    s.raycaster.reset();
    impl_->world.removeRigidBody(s.body.get());
}

void PhysicsWorld::add(WheelCollider& wheel) {
    if (closed_) return;
    RigidBody* rb = wheel.attachedRigidbody();
    if (rb && rb->state()->inWorld)
        attachWheel(wheel, *rb);
    else
        impl_->waitingWheels.push_back(&wheel);
}

void PhysicsWorld::attachWheel(WheelCollider& wheel, RigidBody& rb) {
    BodyState& b = *rb.state();
    if (!b.vehicle) {
        b.raycaster = std::make_unique<WheelRaycaster>(impl_->world, b.body.get(), impl_->staticsVersion);
        b.vehicle =
            std::make_unique<btRaycastVehicle>(btRaycastVehicle::btVehicleTuning(), b.body.get(), b.raycaster.get());
        b.vehicle->setCoordinateSystem(0, 1, 2);
    }
    const WheelColliderDef& d = wheel.definition();
    WheelState& ws = *wheel.state();
    ws.attachLocal = rb.transform().inverseTransformPoint(wheel.transform().position());
    btRaycastVehicle::btVehicleTuning tuning;
    tuning.m_suspensionStiffness = d.suspensionStiffness;
    tuning.m_suspensionCompression = d.dampingCompression;
    tuning.m_suspensionDamping = d.dampingRelaxation;
    tuning.m_maxSuspensionTravelCm = d.maxSuspensionTravel * 100.0f;
    tuning.m_frictionSlip = d.frictionSlip;
    tuning.m_maxSuspensionForce = d.maxSuspensionForce;
    const Vec3 com = rb.centerOfMass();
    btWheelInfo& info = b.vehicle->addWheel(toBt(ws.attachLocal - com), btVector3(0, -1, 0), btVector3(-1, 0, 0),
                                            d.suspensionRestLength, d.radius, tuning, ws.attachLocal.z > com.z);
    info.m_rollInfluence = d.rollInfluence;
    ws.body = &b;
    ws.index = b.vehicle->getNumWheels() - 1;
    b.wheels.push_back(&wheel);
    b.vehicle->updateWheelTransform(ws.index, false);
    ws.posed = true;
}

void PhysicsWorld::remove(WheelCollider& wheel) {
    eraseValue(impl_->waitingWheels, &wheel);
    WheelState& ws = *wheel.state();
    if (!ws.body) return;
    BodyState& b = *ws.body;
    eraseValue(b.wheels, &wheel);
    ws.body = nullptr;
    ws.index = -1;
    if (!closed_ && b.owner) rebuildVehicle(*b.owner);
}

void PhysicsWorld::rebuildVehicle(RigidBody& rb) {
    // Bullet cannot take a wheel off a vehicle: build it again from the wheels that remain.
    BodyState& b = *rb.state();
    b.vehicle.reset();
    b.raycaster.reset();
    std::vector<WheelCollider*> wheels;
    wheels.swap(b.wheels);
    for (WheelCollider* w : wheels) attachWheel(*w, rb);
}

void PhysicsWorld::add(StaticCollider& c) {
    if (closed_) return;
    const StaticColliderDef& d = c.definition();
    if (!d.shape) {
        scene_.engine().log().warn("static collider on '" + c.object().name +
                                   "' has no shape; it collides with nothing");
        return;
    }
    StaticState& s = *c.state();
    s.shape = d.shape;
    s.object = std::make_unique<btCollisionObject>();
    s.object->setCollisionShape(d.shape->impl().shape.get());
    s.object->setWorldTransform(centreOfMassPose(c.transform().placement(), Vec3(0.0f)));
    s.object->setFriction(d.friction);
    s.object->setRestitution(d.restitution);
    s.object->setUserPointer(&c.object());
    // Asleep, as Bullet puts its own static bodies: its bounds are never refreshed, so the
    // broadphase keeps it in its set of objects that do not move. It still meets moving bodies.
    s.object->setActivationState(ISLAND_SLEEPING);
    impl_->world.addCollisionObject(s.object.get(), groups::kStatic, groups::kStaticMask);
    impl_->statics.push_back(&c);
    ++impl_->staticsVersion;
    impl_->dispatcher.meshPairs.clear();
}

void PhysicsWorld::remove(StaticCollider& c) {
    StaticState& s = *c.state();
    if (!s.object) return;
    eraseValue(impl_->statics, &c);
    ++impl_->staticsVersion;
    impl_->dispatcher.meshPairs.clear();
    if (!closed_) impl_->world.removeCollisionObject(s.object.get());
    if (!closed_) s.object.reset();
}

void PhysicsWorld::add(TriggerVolume& t) {
    if (closed_) return;
    TriggerState& s = *t.state();
    s.box = std::make_unique<btBoxShape>(toBt(t.definition().halfExtents));
    s.ghost = std::make_unique<btGhostObject>();
    s.ghost->setCollisionShape(s.box.get());
    s.ghost->setCollisionFlags(s.ghost->getCollisionFlags() | btCollisionObject::CF_NO_CONTACT_RESPONSE);
    const Placement p = t.transform().placement();
    s.ghost->setWorldTransform(centreOfMassPose(p, t.definition().center));
    s.ghost->setUserPointer(&t.object());
    // Asleep like a static collider; a trigger that moves has its bounds refreshed when it does.
    s.ghost->setActivationState(ISLAND_SLEEPING);
    impl_->world.addCollisionObject(s.ghost.get(), groups::kTrigger,
                                    t.definition().meetsShyBodies ? groups::kShyTriggerMask : groups::kTriggerMask);
    impl_->triggers.push_back(&t);
}

void PhysicsWorld::remove(TriggerVolume& t) {
    TriggerState& s = *t.state();
    if (!s.ghost) return;
    eraseValue(impl_->triggers, &t);
    s.inside.clear();
    if (!closed_) {
        impl_->world.removeCollisionObject(s.ghost.get());
        s.ghost.reset();
    }
}

void PhysicsWorld::centerOfMassChanged(RigidBody& rb) {
    BodyState& s = *rb.state();
    if (!s.inWorld || closed_) return;
    const RigidBodyDef& d = rb.definition();
    for (int i = 0; i < s.compound->getNumChildShapes(); ++i) {
        btTransform t(btQuaternion::getIdentity(), toBt(d.boxes[std::size_t(i)].center - d.centerOfMass));
        s.compound->updateChildTransform(i, t, false);
    }
    s.compound->recalculateLocalAabb();
    btVector3 inertia(0, 0, 0);
    s.compound->calculateLocalInertia(s.body->getMass(), inertia);
    s.body->setMassProps(s.body->getMass(), inertia);
    s.body->updateInertiaTensor();
    const btTransform pose = centreOfMassPose(rb.transform().placement(), d.centerOfMass);
    s.body->setWorldTransform(pose);
    s.body->setInterpolationWorldTransform(pose);
    impl_->world.updateSingleAabb(s.body.get());
    if (s.vehicle)
        for (WheelCollider* w : s.wheels) {
            btWheelInfo& info = s.vehicle->getWheelInfo(w->state()->index);
            info.m_chassisConnectionPointCS = toBt(w->state()->attachLocal - d.centerOfMass);
            s.vehicle->updateWheelTransform(w->state()->index, false);
            w->state()->posed = true;
        }
}

void PhysicsWorld::shutdown() {
    if (closed_) return;
    closed_ = true;
    btDiscreteDynamicsWorld& w = impl_->world;
    for (RigidBody* rb : impl_->bodies) {
        w.removeRigidBody(rb->state()->body.get());
    }
    for (StaticCollider* c : impl_->statics) w.removeCollisionObject(c->state()->object.get());
    for (TriggerVolume* t : impl_->triggers) w.removeCollisionObject(t->state()->ghost.get());
}

// ---- the step ---------------------------------------------------------------

// A body whose object is hidden is parked: it is not simulated and takes part in no contact or
// ray, as if taken out of the scene; shown again, it goes on from where it stood. While parked it
// is flagged static too, which keeps Bullet from integrating it and sorting it into the solver's
// islands at every step (a pool of parked traffic would otherwise cost as much as the traffic on
// the road); the one thing Bullet did to it, damping the velocity it was given, is done here. A
// carried body is parked too, with its velocity kept (carryBodies moves it).
void PhysicsWorld::parkHiddenBodies() {
    for (RigidBody* rb : impl_->bodies) {
        BodyState& s = *rb->state();
        const bool hidden = !rb->object().activeInHierarchy();
        const bool out = hidden || rb->carried();
        if (out == s.parked) continue;
        s.parked = out;
        btBroadphaseProxy* proxy = s.body->getBroadphaseHandle();
        if (out) {
            s.body->forceActivationState(DISABLE_SIMULATION);
            s.body->setCollisionFlags(s.body->getCollisionFlags() | btCollisionObject::CF_STATIC_OBJECT);
            if (hidden) {
                s.body->setLinearVelocity(btVector3(0, 0, 0));
                s.body->setAngularVelocity(btVector3(0, 0, 0));
            }
            proxy->m_collisionFilterGroup = 0;
            proxy->m_collisionFilterMask = 0;
            impl_->world.getBroadphase()->getOverlappingPairCache()->cleanProxyFromPairs(proxy, &impl_->dispatcher);
        } else {
            s.body->setCollisionFlags(s.body->getCollisionFlags() & ~btCollisionObject::CF_STATIC_OBJECT);
            proxy->m_collisionFilterGroup = groupOf(rb->definition());
            proxy->m_collisionFilterMask = maskOf(rb->definition());
            s.body->forceActivationState(rb->definition().neverSleep ? DISABLE_DEACTIVATION : ACTIVE_TAG);
            if (s.carriedAway) {
                // Bullet takes it up where it was carried to.
                s.carriedAway = false;
                poseWheels(s);
                const Placement p = rb->transform().placement();
                const btTransform pose = centreOfMassPose(p, rb->centerOfMass());
                s.body->setWorldTransform(pose);
                s.body->setInterpolationWorldTransform(pose);
                s.written = p;
                impl_->world.updateSingleAabb(s.body.get());
            }
        }
    }
}

// Carried bodies go on along their velocity and turn, about the centre of mass as Bullet would
// move them; Bullet's pose of them is brought up to date when they are taken back in.
void PhysicsWorld::carryBodies(float dt) {
    for (RigidBody* rb : impl_->bodies) {
        BodyState& s = *rb->state();
        if (!s.parked || !rb->carried() || !rb->object().activeInHierarchy()) continue;
        const Vec3 v = toVec(s.body->getLinearVelocity()), w = toVec(s.body->getAngularVelocity());
        Transform& tr = rb->transform();
        if (w == Vec3(0.0f)) {
            // Not turning (far traffic faces where it goes at each plan): it only moves on.
            tr.setPosition(tr.position() + v * dt);
            s.written = {tr.position(), tr.rotation()};
            s.carriedAway = true;
            continue;
        }
        const Placement p = tr.placement();
        const Vec3 com = p.position + p.rotation * rb->centerOfMass() + v * dt;
        // The turn of one step is small: the first-order step of the rotation, made unit again.
        const Quat spin(0.0f, w.x, w.y, w.z);
        const Quat rot = glm::normalize(p.rotation + (spin * p.rotation) * (0.5f * dt));
        tr.setRotation(rot);
        tr.setPosition(com - rot * rb->centerOfMass());
        s.written = {tr.position(), tr.rotation()};
        s.carriedAway = true;
    }
}

namespace {

// True when `transform` or one above it may have moved (or was moved under another parent) since
// `links` were taken; then they are taken again. A transform set to where it stood counts as a
// move, and the pose worked out again is then the same.
bool chainMoved(std::vector<TriggerState::Link>& links, const Transform& transform) {
    std::size_t k = 0;
    bool same = true;
    for (const Transform* t = &transform; t; t = t->parent(), ++k) {
        if (k >= links.size() || links[k].transform != t || links[k].changes != t->changes()) {
            same = false;
            break;
        }
    }
    if (same && k == links.size()) return false;
    links.clear();
    for (const Transform* t = &transform; t; t = t->parent()) links.push_back({t, t->changes()});
    return true;
}

}  // namespace

void PhysicsWorld::syncMovedBodies() {
    parkHiddenBodies();
    for (RigidBody* rb : impl_->bodies) {
        BodyState& s = *rb->state();
        const Placement p = rb->transform().placement();
        if (p.position == s.written.position && p.rotation == s.written.rotation) continue;
        if (s.parked && rb->carried()) {
            // Turned by its owner while carried: Bullet takes the pose up when it is taken back in.
            s.written = p;
            s.carriedAway = true;
            continue;
        }
        poseWheels(s);  // where the step left them, before the body goes elsewhere
        const btTransform pose = centreOfMassPose(p, rb->centerOfMass());
        s.body->setWorldTransform(pose);
        s.body->setInterpolationWorldTransform(pose);
        s.written = p;
        // A sleeping or parked body's bounds are not refreshed by the step.
        impl_->world.updateSingleAabb(s.body.get());
    }
    for (TriggerVolume* t : impl_->triggers) {
        TriggerState& s = *t->state();
        if (!chainMoved(s.posedFrom, t->transform())) continue;
        btGhostObject& ghost = *s.ghost;
        const btTransform pose = centreOfMassPose(t->transform().placement(), t->definition().center);
        if (pose == ghost.getWorldTransform()) continue;
        ghost.setWorldTransform(pose);
        impl_->world.updateSingleAabb(&ghost);
    }
}

// Bullet's damping of a body (btRigidBody::applyDamping), with its two powers worked out once for
// the step's length: parked traffic waiting in its pool stands still, and a carried body is damped
// by the same factor at every step.
void PhysicsWorld::dampParked(BodyState& s, float dt) {
    const btVector3 v = s.body->getLinearVelocity(), w = s.body->getAngularVelocity();
    if (v.isZero() && w.isZero()) return;  // nought stays nought
    if (s.dampedFor != dt) {
        s.dampedFor = dt;
        s.linearKeep = btPow(btScalar(1) - s.body->getLinearDamping(), dt);
        s.angularKeep = btPow(btScalar(1) - s.body->getAngularDamping(), dt);
    }
    s.body->setLinearVelocity(v * s.linearKeep);
    s.body->setAngularVelocity(w * s.angularKeep);
}

void PhysicsWorld::applyWheelControls(float dt) {
    for (RigidBody* rb : impl_->bodies) {
        BodyState& s = *rb->state();
        if (s.parked) {
            rb->clearForce();
            dampParked(s, dt);
            continue;
        }
        const RigidBodyDef& d = rb->definition();
        const btVector3 v = s.body->getLinearVelocity();
        const float speed = float(v.length());
        Vec3 force = rb->pendingForce();
        rb->clearForce();
        if (d.airDragArea > 0.0f) force -= toVec(v) * (0.5f * d.airDensity * d.airDragArea * speed);
        if (s.vehicle) {
            float resisting = 0.0f;
            for (WheelCollider* w : s.wheels) {
                const int i = w->state()->index;
                const float r = std::max(w->radius(), 0.01f);
                s.vehicle->applyEngineForce(w->motorTorque / r, i);
                // Bullet's brake is an impulse per step.
                s.vehicle->setBrake(std::max(w->brakeTorque, 0.0f) / r * dt, i);
                s.vehicle->setSteeringValue(glm::radians(w->steerAngle), i);
            }
            // The box round every wheel's ray (from the suspension's top down its rest length
            // and the radius), with room to spare.
            const btTransform& chassis = s.vehicle->getChassisWorldTransform();
            btVector3 boxMin(BT_LARGE_FLOAT, BT_LARGE_FLOAT, BT_LARGE_FLOAT), boxMax = -boxMin;
            for (int i = 0; i < s.vehicle->getNumWheels(); ++i) {
                const btWheelInfo& info = s.vehicle->getWheelInfo(i);
                const btVector3 top = chassis * info.m_chassisConnectionPointCS;
                const btVector3 end = top + chassis.getBasis() * info.m_wheelDirectionCS *
                                                (info.getSuspensionRestLength() + info.m_wheelsRadius);
                boxMin.setMin(top);
                boxMin.setMin(end);
                boxMax.setMax(top);
                boxMax.setMax(end);
            }
            const btVector3 room(0.5f, 0.5f, 0.5f);
            s.raycaster->prepare(boxMin - room, boxMax + room);
            // The vehicle is updated here rather than as a Bullet action: Bullet runs actions after
            // integrating, which would leave the next step's suspension impulse in the velocity
            // that the game reads after this step.
            s.vehicle->updateVehicle(dt);
            s.raycaster->release();
            for (WheelCollider* w : s.wheels) {
                const btWheelInfo& info = s.vehicle->getWheelInfo(w->state()->index);
                if (info.m_raycastInfo.m_isInContact)
                    resisting += w->definition().rollingResistance * float(info.m_wheelsSuspensionForce);
            }
            // Fades in over the first half metre per second so a standing vehicle does not creep.
            if (speed > 1e-4f) force -= toVec(v) / speed * resisting * std::min(1.0f, speed / 0.5f);
        }
        if (force != Vec3(0.0f)) s.body->applyCentralForce(toBt(force));
    }
}

void PhysicsWorld::writeBackPoses() {
    for (RigidBody* rb : impl_->bodies) {
        BodyState& s = *rb->state();
        if (s.parked) continue;  // not simulated: Bullet left it where the object stands
        const btTransform& t = s.body->getWorldTransform();
        const Quat rot = glm::normalize(toQuat(t.getRotation()));
        Transform& tr = rb->transform();
        tr.setRotation(rot);
        tr.setPosition(toVec(t.getOrigin()) - rot * rb->centerOfMass());
        s.written = tr.placement();
        // Bullet poses the wheels at the start of its step; they are posed again at the body's new
        // place when asked for (poseWheel).
        for (WheelCollider* w : s.wheels) w->state()->posed = false;
    }
}

void poseWheels(BodyState& body) {
    for (WheelCollider* w : body.wheels) poseWheel(*w->state());
}

void PhysicsWorld::reportTriggers() {
    struct Report {
        SceneObject* trigger;
        SceneObject* other;
        bool enter;
    };
    std::vector<Report> reports;
    for (TriggerVolume* t : impl_->triggers) {
        TriggerState& s = *t->state();
        std::vector<const btCollisionObject*> now;
        if (t->object().activeInHierarchy()) {
            for (int i = 0; i < s.ghost->getNumOverlappingObjects(); ++i) {
                const btCollisionObject* other = s.ghost->getOverlappingObject(i);
                SceneObject* obj = objectOf(other);
                if (!obj || !obj->activeInHierarchy()) continue;
                // Bullet's test only where it is needed: it finds no penetration between boxes
                // plainly apart, and finds it wherever one reaches well into the other (unless
                // neither object is awake, when it makes no contact records).
                const Reach reach = boxReach(*s.ghost, *other);
                if (reach == Reach::apart) continue;
                bool hit = reach == Reach::into && impl_->dispatcher.needsCollision(s.ghost.get(), other);
                if (reach == Reach::unsure) {
                    PenetrationTest test;
                    impl_->world.contactPairTest(s.ghost.get(), const_cast<btCollisionObject*>(other), test);
                    hit = test.hit;
                }
                if (!hit) continue;
                now.push_back(other);
                const bool enter = std::find(s.inside.begin(), s.inside.end(), other) == s.inside.end();
                reports.push_back({&t->object(), obj, enter});
            }
        }
        s.inside.swap(now);
    }
    // Delivered after every volume was looked at, so a handler that moves things sees a whole step.
    auto tell = [](SceneObject& to, SceneObject& other, bool enter) {
        for (std::size_t i = 0; i < to.components().size(); ++i) {
            Component* c = to.components()[i].get();
            if (enter)
                c->onTriggerEnter(other);
            else
                c->onTriggerStay(other);
        }
    };
    for (const Report& r : reports) {
        tell(*r.trigger, *r.other, r.enter);
        tell(*r.other, *r.trigger, r.enter);
    }
}

void PhysicsWorld::reportCollisions() {
    using Pair = std::pair<const btCollisionObject*, const btCollisionObject*>;
    std::vector<Pair> now, entered;
    btDispatcher& d = impl_->dispatcher;
    for (int i = 0; i < d.getNumManifolds(); ++i) {
        const btPersistentManifold* m = d.getManifoldByIndexInternal(i);
        const btCollisionObject* a = m->getBody0();
        const btCollisionObject* b = m->getBody1();
        if (btGhostObject::upcast(a) || btGhostObject::upcast(b)) continue;
        if (a->isStaticOrKinematicObject() && b->isStaticOrKinematicObject()) continue;
        bool contact = false;
        for (int k = 0; k < m->getNumContacts() && !contact; ++k) contact = m->getContactPoint(k).getDistance() < 0.02f;
        if (!contact) continue;
        const Pair p = a < b ? Pair{a, b} : Pair{b, a};
        now.push_back(p);
        if (std::find(impl_->touching.begin(), impl_->touching.end(), p) == impl_->touching.end())
            entered.push_back({a, b});
    }
    impl_->touching.swap(now);
    auto tell = [](SceneObject* to, SceneObject* other) {
        if (!to || !other) return;
        for (std::size_t i = 0; i < to->components().size(); ++i) to->components()[i]->onCollisionEnter(*other);
    };
    for (const Pair& p : entered) {
        tell(objectOf(p.first), objectOf(p.second));
        tell(objectOf(p.second), objectOf(p.first));
    }
}

void PhysicsWorld::physicsStep(double dt) {
    if (closed_) return;
    const float step = float(dt);
    syncMovedBodies();
    applyWheelControls(step);
    impl_->world.stepSimulation(step, 1, step);
    carryBodies(step);
    writeBackPoses();
    reportTriggers();
    reportCollisions();
}

}  // namespace bd
