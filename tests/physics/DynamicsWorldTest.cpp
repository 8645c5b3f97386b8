// The dynamics world whose per-step walks visit the bodies only steps exactly as Bullet's own: the
// same world built twice (a ground, a crowd of static posts and trigger volumes, boxes that fall,
// land on one another and on the posts, some parked as static and taken back in, one removed and
// another added) gives the same poses, velocities and island numbers, to the bit, at every step.
#include <gtest/gtest.h>

#include <BulletCollision/CollisionDispatch/btGhostObject.h>
#include <btBulletDynamicsCommon.h>

#include <cstring>
#include <memory>
#include <vector>

#include "platform/physics/DynamicsWorld.h"

namespace {

// Compares the raw floats of basis and origin, so even 0.0 against -0.0 counts as a difference. No
// tolerance is allowed anywhere in the comparison.
bool sameBits(const btTransform& a, const btTransform& b) {
    btTransformFloatData x{}, y{};
    a.serializeFloat(x);
    b.serializeFloat(y);
    return std::memcmp(&x, &y, sizeof x) == 0;
}

// Only x, y and z are compared; the fourth float is padding that takes no part in the vector's
// value.
bool sameBits(const btVector3& a, const btVector3& b) { return std::memcmp(a.m_floats, b.m_floats, 3 * sizeof(btScalar)) == 0; }

// One script for both world types, so they get the same objects in the same order. The world takes
// the addresses of the members declared above it, so they must stay above.
template <class World>
struct Scene {
    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher{&config};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    World world{&dispatcher, &broadphase, &solver, &config};
    btBoxShape groundShape{btVector3(60, 1, 60)};
    btBoxShape postShape{btVector3(0.3f, 2, 0.3f)};
    btBoxShape crateShape{btVector3(0.6f, 0.4f, 0.9f)};
    std::vector<std::unique_ptr<btCollisionObject>> statics;
    std::vector<std::unique_ptr<btRigidBody>> bodies;

    btCollisionObject& addStatic(btCollisionShape& shape, const btVector3& at, bool trigger) {
        statics.push_back(trigger ? std::make_unique<btGhostObject>() : std::make_unique<btCollisionObject>());
        btCollisionObject& o = *statics.back();
        o.setCollisionShape(&shape);
        // The yaw in radians follows x: a post at x = -18 is turned by -1.8.
        o.setWorldTransform(btTransform(btQuaternion(btVector3(0, 1, 0), at.x() * 0.1f), at));
        if (trigger) o.setCollisionFlags(o.getCollisionFlags() | btCollisionObject::CF_NO_CONTACT_RESPONSE);
        o.setActivationState(ISLAND_SLEEPING);
        // The mask drops the static bit, so posts, triggers and ground never pair with one
        // another.
        world.addCollisionObject(&o, btBroadphaseProxy::StaticFilter,
                                 btBroadphaseProxy::AllFilter ^ btBroadphaseProxy::StaticFilter);
        return o;
    }
    // k alone seeds turn, velocity and sleeping: k = 7 starts at 2.8 rad with velocity (0, 0, 0.9)
    // and may fall asleep, while multiples of 3 may not.
    btRigidBody& addBody(const btVector3& at, int k) {
        btVector3 inertia;
        crateShape.calculateLocalInertia(40.0f, inertia);
        btRigidBody::btRigidBodyConstructionInfo info(40.0f, nullptr, &crateShape, inertia);
        info.m_startWorldTransform = btTransform(btQuaternion(btVector3(0.3f, 1, 0.1f), 0.4f * float(k)), at);
        info.m_friction = 0.6f;
        bodies.push_back(std::make_unique<btRigidBody>(info));
        btRigidBody& b = *bodies.back();
        if (k % 3 == 0) b.setActivationState(DISABLE_DEACTIVATION);
        b.setLinearVelocity(btVector3(0.5f * float(k % 5) - 1.0f, 0, 0.3f * float(k % 4)));
        world.addRigidBody(&b);
        return b;
    }
    // As the game parks a body: out of the simulation and flagged static, meeting nothing.
    void park(btRigidBody& b, bool out) {
        if (out) {
            // Forced, because setActivationState leaves a body in DISABLE_DEACTIVATION as it is,
            // and every third crate starts in that state.
            b.forceActivationState(DISABLE_SIMULATION);
            b.setCollisionFlags(b.getCollisionFlags() | btCollisionObject::CF_STATIC_OBJECT);
            b.getBroadphaseHandle()->m_collisionFilterGroup = 0;
            b.getBroadphaseHandle()->m_collisionFilterMask = 0;
            // Zero filters only stop new pairs; those already in the cache, with their contacts,
            // have to be dropped by hand.
            broadphase.getOverlappingPairCache()->cleanProxyFromPairs(b.getBroadphaseHandle(), &dispatcher);
        } else {
            b.setCollisionFlags(b.getCollisionFlags() & ~btCollisionObject::CF_STATIC_OBJECT);
            b.getBroadphaseHandle()->m_collisionFilterGroup = btBroadphaseProxy::DefaultFilter;
            b.getBroadphaseHandle()->m_collisionFilterMask = btBroadphaseProxy::AllFilter;
            // Forced again, as DISABLE_SIMULATION also resists the plain setter. A crate that
            // could not sleep before parking can do so from here on.
            b.forceActivationState(ACTIVE_TAG);
        }
    }

    Scene() {
        // Bounds are then refreshed for active objects only, so the sleeping statics are skipped.
        world.setForceUpdateAllAabbs(false);
        addStatic(groundShape, btVector3(0, -1, 0), false);
        for (int i = 0; i < 12; ++i)
            for (int j = 0; j < 12; ++j)
                addStatic(i % 4 == 3 ? static_cast<btCollisionShape&>(crateShape) : postShape,
                          btVector3(float(i) * 3.1f - 18, 2, float(j) * 2.9f - 17), (i + j) % 5 == 0);
        // Five layers of six, 1.1 apart in height: k = 7 starts at (-3.3, 2.6, 2.7).
        for (int k = 0; k < 30; ++k)
            addBody(btVector3(float(k % 6) * 1.7f - 5, 1.5f + 1.1f * float(k / 6), float(k % 4) * 1.9f - 3), k);
    }

    // Changes come before the step they are numbered for, so both worlds see them at the same
    // moment.
    void step(int n) {
        if (n == 40)
            for (int k = 0; k < 30; k += 4) park(*bodies[std::size_t(k)], true);
        // Of the eight parked crates 0, 8, 16 and 24 return; 4, 12, 20 and 28 stay out to the end.
        if (n == 90)
            for (int k = 0; k < 30; k += 8) park(*bodies[std::size_t(k)], false);
        if (n == 120) {
            // The body stays in the vector, so later indices hold and it is still compared.
            world.removeRigidBody(bodies[5].get());
            // Index 17 is i = 1, j = 4 after the ground at 0; 1 + 4 divides by 5, so this is a
            // trigger.
            world.removeCollisionObject(statics[17].get());
        }
        if (n == 150) addBody(btVector3(0, 4, 0), 31);
        // Frame time equals the fixed step, so each call runs exactly one substep with nothing
        // left over.
        world.stepSimulation(1.0f / 50.0f, 1, 1.0f / 50.0f);
    }
};

TEST(DynamicsWorld, StepsAsBulletsOwnWorldToTheBit) {
    Scene<btDiscreteDynamicsWorld> bullet;
    Scene<bd::DynamicsWorld> ours;
    // A null here would mean the world had fallen back to Bullet's own walks, and the comparison
    // would prove nothing.
    ASSERT_NE(ours.world.bodiesInOrder(), nullptr);
    int touching = 0;
    for (int n = 0; n < 240; ++n) {
        bullet.step(n);
        ours.step(n);
        ASSERT_EQ(bullet.bodies.size(), ours.bodies.size());
        for (std::size_t k = 0; k < bullet.bodies.size(); ++k) {
            const btRigidBody &a = *bullet.bodies[k], &b = *ours.bodies[k];
            ASSERT_TRUE(sameBits(a.getWorldTransform(), b.getWorldTransform())) << "body " << k << " at step " << n;
            ASSERT_TRUE(sameBits(a.getLinearVelocity(), b.getLinearVelocity())) << "body " << k << " at step " << n;
            ASSERT_TRUE(sameBits(a.getAngularVelocity(), b.getAngularVelocity())) << "body " << k << " at step " << n;
            ASSERT_EQ(a.getIslandTag(), b.getIslandTag()) << "body " << k << " at step " << n;
            ASSERT_EQ(a.getActivationState(), b.getActivationState()) << "body " << k << " at step " << n;
        }
        // The peak is kept, since parking and removal drop manifolds along the way.
        touching = std::max(touching, ours.dispatcher.getNumManifolds());
    }
    // The crates really met the ground, the posts and one another.
    EXPECT_GT(touching, 20);
}

TEST(DynamicsWorld, KeepsBulletsOwnWalksWhenAnObjectThatIsNotABodyCouldMove) {
    Scene<bd::DynamicsWorld> ours;
    btCollisionObject loose;
    btBoxShape box(btVector3(1, 1, 1));
    loose.setCollisionShape(&box);
    // A plain collision object starts out flagged static, so the flag has to be cleared for this
    // case to arise.
    loose.setCollisionFlags(0);  // neither static nor kinematic
    ours.world.addCollisionObject(&loose, btBroadphaseProxy::DefaultFilter, btBroadphaseProxy::AllFilter);
    EXPECT_EQ(ours.world.bodiesInOrder(), nullptr);
    // Declared after the world, the object is destroyed first, so it must leave the world before
    // the scope ends.
    ours.world.removeCollisionObject(&loose);
}

}  // namespace
