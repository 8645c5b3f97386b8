// Pairs of a moving compound and a static mesh passed over where Bullet's narrow phase would do
// nothing: a two-box body hovering over bumpy ground with a hill far off (so the ground's bounds
// take the body in), now and then let down onto it (contacts made,
// kept and dropped), its boxes moved once (the compound's children made again) and a second ground
// added under it, moves exactly as in a world whose narrow phase looks at every pair, to the bit,
// and most of the looks while it hovers are passed over.
#include <gtest/gtest.h>

#include <btBulletDynamicsCommon.h>

#include <cmath>
#include <cstring>
#include <memory>
#include <vector>

#include "platform/physics/ContactPairs.h"
#include "platform/physics/MeshPairs.h"

namespace {

struct Ground {
    std::vector<btScalar> vertices;
    std::vector<int> indices;
    std::unique_ptr<btTriangleIndexVertexArray> data;
    std::unique_ptr<btBvhTriangleMeshShape> shape;
    explicit Ground(float lift) {
        const int n = 50;
        for (int i = 0; i <= n; ++i)
            for (int j = 0; j <= n; ++j) {
                const float x = 3.0f * float(i) - 75.0f, z = 3.0f * float(j) - 75.0f;
                // A hill in one corner: the mesh's bounds reach over the body, as an island's do.
                const float hill = i > n - 3 && j > n - 3 ? 30.0f : 0.0f;
                vertices.insert(vertices.end(), {x, lift + hill + 0.4f * std::sin(0.3f * x) * std::cos(0.25f * z), z});
            }
        for (int i = 0; i < n; ++i)
            for (int j = 0; j < n; ++j) {
                const int a = i * (n + 1) + j, b = a + 1, c = a + n + 1, d = c + 1;
                indices.insert(indices.end(), {a, b, c, b, d, c});
            }
        data = std::make_unique<btTriangleIndexVertexArray>(int(indices.size() / 3), indices.data(), int(3 * sizeof(int)),
                                                            int(vertices.size() / 3), vertices.data(),
                                                            int(3 * sizeof(btScalar)));
        shape = std::make_unique<btBvhTriangleMeshShape>(data.get(), true);
    }
};

template <class Dispatcher>
struct World {
    btDefaultCollisionConfiguration config;
    Dispatcher dispatcher{&config};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
    Ground ground{0.0f}, second{-0.3f};
    btCollisionObject groundObject, secondObject;
    btBoxShape cabin{btVector3(1.2f, 0.8f, 4.0f)}, roof{btVector3(1.0f, 0.3f, 3.0f)};
    btCompoundShape body{true};
    std::unique_ptr<btRigidBody> bus;

    explicit World(bool filtered) {
        if (filtered) dispatcher.setNearCallback(bd::meetPair);
        groundObject.setCollisionShape(ground.shape.get());
        world.addCollisionObject(&groundObject, btBroadphaseProxy::StaticFilter,
                                 btBroadphaseProxy::AllFilter ^ btBroadphaseProxy::StaticFilter);
        body.addChildShape(btTransform(btQuaternion::getIdentity(), btVector3(0, 0, 0)), &cabin);
        body.addChildShape(btTransform(btQuaternion::getIdentity(), btVector3(0, 1.1f, -0.5f)), &roof);
        btVector3 inertia;
        body.calculateLocalInertia(9000.0f, inertia);
        btRigidBody::btRigidBodyConstructionInfo info(9000.0f, nullptr, &body, inertia);
        info.m_startWorldTransform = btTransform(btQuaternion(btVector3(0, 1, 0), 0.3f), btVector3(-40, 2.5f, -30));
        bus = std::make_unique<btRigidBody>(info);
        bus->setActivationState(DISABLE_DEACTIVATION);
        world.addRigidBody(bus.get());
    }

    void step(int n) {
        // Hovering: gravity held off and a steady drift over the ground, the height held; let down
        // onto the bumps for a while now and then.
        const bool down = (n / 60) % 4 == 3;
        if (!down) {
            bus->applyCentralForce(btVector3(0, 9.81f * 9000.0f, 0));
            bus->setLinearVelocity(btVector3(6.0f, 2.0f * (2.5f - bus->getWorldTransform().getOrigin().y()), 4.0f));
            bus->setAngularVelocity(btVector3(0, 0.05f, 0));
        }
        if (n == 200) body.updateChildTransform(1, btTransform(btQuaternion::getIdentity(), btVector3(0, 1.2f, -0.4f)));
        if (n == 300) {
            secondObject.setCollisionShape(second.shape.get());
            world.addCollisionObject(&secondObject, btBroadphaseProxy::StaticFilter,
                                     btBroadphaseProxy::AllFilter ^ btBroadphaseProxy::StaticFilter);
            if (auto* d = dynamic_cast<bd::PairDispatcher*>(&dispatcher)) d->meshPairs.clear();
        }
        world.stepSimulation(1.0f / 50.0f, 1, 1.0f / 50.0f);
    }
};

bool sameBits(const btTransform& a, const btTransform& b) {
    btTransformFloatData x{}, y{};
    a.serializeFloat(x);
    b.serializeFloat(y);
    return std::memcmp(&x, &y, sizeof x) == 0;
}

TEST(MeshPairs, AHoveringBodyMovesAsWhenEveryPairIsLookedAt) {
    World<btCollisionDispatcher> bullet(false);
    World<bd::PairDispatcher> ours(true);
    int touching = 0;
    for (int n = 0; n < 480; ++n) {
        bullet.step(n);
        ours.step(n);
        ASSERT_TRUE(sameBits(bullet.bus->getWorldTransform(), ours.bus->getWorldTransform())) << "step " << n;
        const btVector3 a = bullet.bus->getLinearVelocity(), b = ours.bus->getLinearVelocity();
        ASSERT_EQ(std::memcmp(a.m_floats, b.m_floats, sizeof a.m_floats), 0) << "step " << n;
        for (int m = 0; m < ours.dispatcher.getNumManifolds(); ++m)
            touching += ours.dispatcher.getManifoldByIndexInternal(m)->getNumContacts() > 0 ? 1 : 0;
    }
    // It really touched the ground, and most looks while it hovered were passed over.
    EXPECT_GT(touching, 10);
    EXPECT_GT(ours.dispatcher.meshPairs.passedOver(), 200u);
}

}  // namespace
