// Wheel rays from kept pieces: short rays walked along a bumpy triangle mesh and along a compound of
// scattered boxes hit exactly what Bullet's own ray test hits (the same fraction, point, normal and
// piece, to the bit), whether the kept box is fresh, reused or replaced.
#include <gtest/gtest.h>

#include <btBulletDynamicsCommon.h>

#include <cmath>
#include <cstring>
#include <memory>
#include <random>
#include <vector>

#include "platform/physics/StaticRayCache.h"

namespace {

struct Hit {
    bool hit = false;
    btScalar fraction = 1;
    btVector3 point{0, 0, 0}, normal{0, 0, 0};
    int part = 0, index = 0;
    bool operator==(const Hit& o) const {
        const auto same = [](const btVector3& a, const btVector3& b) {
            return std::memcmp(a.m_floats, b.m_floats, 3 * sizeof(btScalar)) == 0;
        };
        if (hit != o.hit) return false;
        return !hit || (std::memcmp(&fraction, &o.fraction, sizeof fraction) == 0 && same(point, o.point) &&
                        same(normal, o.normal) && part == o.part && index == o.index);
    }
};

// Bullet's closest hit, with the piece it came from.
struct Closest : btCollisionWorld::ClosestRayResultCallback {
    Closest(const btVector3& from, const btVector3& to) : ClosestRayResultCallback(from, to) {}
    int part = 0, index = 0;
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
        part = r.m_localShapeInfo ? r.m_localShapeInfo->m_shapePart : -7;
        index = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -7;
        return ClosestRayResultCallback::addSingleResult(r, normalInWorldSpace);
    }
    Hit result() const { return {hasHit(), m_closestHitFraction, m_hitPointWorld, m_hitNormalWorld, part, index}; }
};

// A square of ground with bumps (120 m of 1.5 m triangles, or as many finer ones), well away from
// the origin.
struct BumpyMesh {
    std::vector<btScalar> vertices;
    std::vector<int> indices;
    std::unique_ptr<btTriangleIndexVertexArray> data;
    std::unique_ptr<btBvhTriangleMeshShape> shape;
    explicit BumpyMesh(float spacing = 1.5f) {
        const int n = 80;
        for (int i = 0; i <= n; ++i)
            for (int j = 0; j <= n; ++j) {
                const float x = 5000.0f + spacing * float(i), z = -3000.0f + spacing * float(j);
                vertices.insert(vertices.end(), {x, 0.3f * std::sin(0.7f * x) + 0.2f * std::cos(1.3f * z), z});
            }
        for (int i = 0; i < n; ++i)
            for (int j = 0; j < n; ++j) {
                const int a = i * (n + 1) + j, b = a + 1, c = a + n + 1, d = c + 1;
                indices.insert(indices.end(), {a, b, c, b, d, c});
            }
        data = std::make_unique<btTriangleIndexVertexArray>(int(indices.size() / 3), indices.data(),
                                                            int(3 * sizeof(int)), int(vertices.size() / 3),
                                                            vertices.data(), int(3 * sizeof(btScalar)));
        shape = std::make_unique<btBvhTriangleMeshShape>(data.get(), true);
    }
};

// Boxes and kerb-like slabs strewn over the same square, some turned.
struct ScatteredBoxes {
    std::vector<std::unique_ptr<btBoxShape>> boxes;
    std::unique_ptr<btCompoundShape> shape = std::make_unique<btCompoundShape>(true);
    ScatteredBoxes() {
        std::mt19937 random(7);
        std::uniform_real_distribution<float> along(0.0f, 60.0f), size(0.2f, 1.5f), turn(0.0f, 3.0f);
        for (int i = 0; i < 400; ++i) {
            boxes.push_back(std::make_unique<btBoxShape>(btVector3(size(random), 0.5f * size(random), size(random))));
            const btTransform pose(btQuaternion(btVector3(0, 1, 0), turn(random)),
                                   btVector3(along(random), 0.3f * size(random), along(random)));
            shape->addChildShape(pose, boxes.back().get());
        }
    }
};

// Rays like a wheel's: from above the ground down through it, stepping along a wandering path, so
// that a kept box is used for a few steps and then left for a new one; each leans by up to `lean`
// metres along its length.
std::vector<std::pair<btVector3, btVector3>> wheelRays(btVector3 start, float lean = 0.05f, float pace = 0.4f,
                                                       float above = 1.2f, float length = 1.7f) {
    std::vector<std::pair<btVector3, btVector3>> rays;
    std::mt19937 random(11);
    std::uniform_real_distribution<float> wobble(-0.05f, 0.05f), leaning(-lean, lean);
    btVector3 at = start;
    for (int step = 0; step < 600; ++step) {
        at += btVector3(pace + wobble(random) * pace / 0.4f, 0.0f, 0.15f * std::sin(0.05f * float(step)));
        for (const btVector3 wheel : {btVector3(-1.05f, 0, 4), btVector3(1.05f, 0, 4), btVector3(-1.05f, 0, -3.5f),
                                      btVector3(1.05f, 0, -3.5f)}) {
            const btVector3 top = at + wheel + btVector3(wobble(random), above, wobble(random));
            rays.push_back({top, top + btVector3(leaning(random), -length, leaning(random))});
        }
    }
    return rays;
}

struct Case {
    const char* name;
    bool compound;
    btTransform pose;
    float spacing = 1.5f;  // of the mesh's triangles, metres
    float lean = 0.05f;    // of the rays, metres
    float pace = 0.4f;     // of the rays' path at each step, metres
    float above = 1.2f;    // where the rays start over the ground, metres
    float length = 1.7f;   // metres
};

class StaticRayCacheTest : public ::testing::TestWithParam<Case> {};

TEST_P(StaticRayCacheTest, HitsWhatBulletsOwnRayTestHitsToTheBit) {
    const Case& c = GetParam();
    BumpyMesh mesh(c.spacing);
    ScatteredBoxes boxes;
    btCollisionObject object;
    object.setCollisionShape(c.compound ? static_cast<btCollisionShape*>(boxes.shape.get()) : mesh.shape.get());
    object.setWorldTransform(c.pose);
    ASSERT_TRUE(bd::StaticRayCache::handles(object));

    bd::StaticRayCache cache;
    // Inside the mesh's square all the way.
    const btVector3 start = c.compound ? btVector3(-4, 0, 20) : btVector3(5000, 0, -3000) + c.spacing * btVector3(10, 0, 40) / 3.0f;
    int hits = 0, round = 0;
    for (const auto& [localFrom, localTo] : wheelRays(start, c.lean, c.pace, c.above, c.length)) {
        if (round++ % 4 == 0) cache.beginRound();
        const btVector3 from = c.pose * localFrom, to = c.pose * localTo;
        Closest bullet(from, to), cached(from, to);
        btCollisionWorld::rayTestSingle(btTransform(btQuaternion::getIdentity(), from),
                                        btTransform(btQuaternion::getIdentity(), to), &object,
                                        object.getCollisionShape(), object.getWorldTransform(), bullet);
        cache.cast(from, to, object, cached);
        ASSERT_EQ(bullet.result(), cached.result()) << "ray " << round << " from " << from.x() << ", " << from.y()
                                                    << ", " << from.z() << (bullet.hasHit() ? " (a hit)" : " (a miss)");
        hits += bullet.hasHit() ? 1 : 0;
    }
    // The rays really met the pieces, and not every one did.
    EXPECT_GT(hits, 200);
    EXPECT_LT(hits, round);
}

INSTANTIATE_TEST_SUITE_P(
    Pieces, StaticRayCacheTest,
    ::testing::Values(Case{"MeshInPlace", false, btTransform::getIdentity()},
                      Case{"MeshMovedAndTurned", false,
                           btTransform(btQuaternion(btVector3(0, 1, 0), 0.6f), btVector3(-4000, 12, 900))},
                      // Long leaning rays that meet the ground near their start, far from their middle.
                      Case{"FineMeshLeaningRays", false, btTransform::getIdentity(), 0.2f, 1.0f, 0.02f, 0.6f, 3.0f},
                      Case{"CompoundInPlace", true, btTransform::getIdentity()},
                      Case{"CompoundMovedAndTurned", true,
                           btTransform(btQuaternion(btVector3(0.1f, 1, 0), 1.1f), btVector3(300, -5, 70))}),
    [](const auto& shown) { return std::string(shown.param.name); });

}  // namespace
