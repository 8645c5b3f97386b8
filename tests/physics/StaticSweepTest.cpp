// Ball sweeps from kept static objects: a chase camera's sweeps, walked along through a field of
// posts and walls on a bumpy ground (with moving boxes and a trigger about, which sweeps against
// static colliders pass through), stop where Bullet's own sweep stops, to the bit, whether the kept
// list is fresh, reused or gathered again, and after a static object came or went.
#include <gtest/gtest.h>

#include <BulletCollision/CollisionDispatch/btGhostObject.h>
#include <btBulletDynamicsCommon.h>

#include <cmath>
#include <cstring>
#include <memory>
#include <random>
#include <vector>

#include "platform/physics/StaticSweep.h"

namespace {

struct Field {
    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher{&config};
    btDbvtBroadphase broadphase;
    btCollisionWorld world{&dispatcher, &broadphase, &config};
    std::vector<btScalar> vertices;
    std::vector<int> indices;
    std::unique_ptr<btTriangleIndexVertexArray> meshData;
    std::unique_ptr<btBvhTriangleMeshShape> ground;
    std::vector<std::unique_ptr<btCollisionShape>> shapes;
    std::vector<std::unique_ptr<btCollisionObject>> objects;
    unsigned staticsVersion = 1;

    btCollisionObject& add(btCollisionShape* shape, const btTransform& pose, int group, bool ghost = false) {
        objects.push_back(ghost ? std::make_unique<btGhostObject>() : std::make_unique<btCollisionObject>());
        btCollisionObject& o = *objects.back();
        o.setCollisionShape(shape);
        o.setWorldTransform(pose);
        if (group != btBroadphaseProxy::StaticFilter) o.setCollisionFlags(0);
        world.addCollisionObject(&o, group, btBroadphaseProxy::AllFilter);
        return o;
    }

    Field() {
        const int n = 60;
        for (int i = 0; i <= n; ++i)
            for (int j = 0; j <= n; ++j) {
                const float x = 2.0f * float(i), z = 2.0f * float(j);
                vertices.insert(vertices.end(), {x, 0.6f * std::sin(0.3f * x) + 0.5f * std::cos(0.2f * z), z});
            }
        for (int i = 0; i < n; ++i)
            for (int j = 0; j < n; ++j) {
                const int a = i * (n + 1) + j, b = a + 1, c = a + n + 1, d = c + 1;
                indices.insert(indices.end(), {a, b, c, b, d, c});
            }
        meshData = std::make_unique<btTriangleIndexVertexArray>(int(indices.size() / 3), indices.data(),
                                                                int(3 * sizeof(int)), int(vertices.size() / 3),
                                                                vertices.data(), int(3 * sizeof(btScalar)));
        ground = std::make_unique<btBvhTriangleMeshShape>(meshData.get(), true);
        add(ground.get(), btTransform::getIdentity(), btBroadphaseProxy::StaticFilter);
        std::mt19937 random(5);
        std::uniform_real_distribution<float> at(4.0f, 116.0f), size(0.2f, 3.0f), turn(0.0f, 3.0f);
        for (int k = 0; k < 150; ++k) {
            shapes.push_back(std::make_unique<btBoxShape>(btVector3(size(random), 2.0f * size(random), 0.3f * size(random))));
            const btTransform pose(btQuaternion(btVector3(0, 1, 0), turn(random)), btVector3(at(random), 1.0f, at(random)));
            // Mostly walls and posts; some moving boxes and trigger volumes, which these sweeps pass.
            const int kind = k % 10;
            add(shapes.back().get(), pose, kind == 7 ? btBroadphaseProxy::DefaultFilter : btBroadphaseProxy::StaticFilter,
                kind == 9);
        }
    }
};

TEST(StaticSweep, StopsWhereBulletsOwnSweepStopsToTheBit) {
    Field field;
    bd::StaticSweep kept(field.world, field.staticsVersion);
    btSphereShape ball(0.35f);
    int hits = 0, sweeps = 0;
    btVector3 bus(6, 1.5f, 6);
    for (int step = 0; step < 1500; ++step) {
        // A bus wandering over the field, the camera swinging behind and above it.
        bus += btVector3(0.08f + 0.05f * std::sin(0.01f * float(step)), 0.0f, 0.07f * std::cos(0.013f * float(step)));
        const float swing = 0.02f * float(step);
        const btVector3 from = bus + btVector3(0, 2.5f, 0);
        const btVector3 to = bus + btVector3(-8.0f * std::cos(swing), 1.5f + std::sin(0.05f * float(step)), -8.0f * std::sin(swing));
        if (step == 700) {
            // A wall goes: the kept list must not offer it again.
            field.world.removeCollisionObject(field.objects[3].get());
            ++field.staticsVersion;
        }
        const btTransform start(btQuaternion::getIdentity(), from), end(btQuaternion::getIdentity(), to);
        btCollisionWorld::ClosestConvexResultCallback bullet(from, to), ours(from, to);
        for (auto* r : {&bullet, &ours}) {
            r->m_collisionFilterGroup = 1 << 7;
            r->m_collisionFilterMask = btBroadphaseProxy::StaticFilter;
        }
        field.world.convexSweepTest(&ball, start, end, bullet);
        kept.sweep(ball, start, end, ours);
        ++sweeps;
        ASSERT_EQ(bullet.hasHit(), ours.hasHit()) << "sweep " << step;
        const btScalar a = bullet.m_closestHitFraction, b = ours.m_closestHitFraction;
        ASSERT_EQ(std::memcmp(&a, &b, sizeof a), 0) << "sweep " << step << ": " << a << " against " << b;
        hits += bullet.hasHit() ? 1 : 0;
    }
    // The sweeps really met walls and ground, and not every one did.
    EXPECT_GT(hits, 100);
    EXPECT_LT(hits, sweeps);
}

}  // namespace
