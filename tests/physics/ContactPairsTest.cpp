// The narrow phase's pair filter and the trigger reach test: with the filter, the narrow phase finds
// every contact point Bullet's own near callback finds (to the bit, step after step, as compound
// bodies pass through props, triggers and each other), and a trigger box is called out of reach of
// a body only where Bullet's own test finds no penetration.
#include <gtest/gtest.h>

#include <BulletCollision/CollisionDispatch/btGhostObject.h>
#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <random>
#include <vector>

#include "platform/physics/ContactPairs.h"

namespace {

// A small world as the game builds one: ground, a static compound of scattered posts, trigger boxes
// and moving compound bodies driven by hand through all of them and through each other.
struct World {
    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher{&config};
    btDbvtBroadphase broadphase;
    btGhostPairCallback ghostPairs;
    btCollisionWorld world{&dispatcher, &broadphase, &config};
    std::vector<std::unique_ptr<btCollisionShape>> shapes;
    std::vector<std::unique_ptr<btCollisionObject>> objects;
    std::vector<btCollisionObject*> movers;

    explicit World(bool filtered) {
        if (filtered) dispatcher.setNearCallback(bd::meetPair);
        broadphase.getOverlappingPairCache()->setInternalGhostPairCallback(&ghostPairs);
        addStatic(make<btBoxShape>(btVector3(100, 1, 100)),
                  btTransform(btQuaternion::getIdentity(), btVector3(0, -1, 0)));
        auto* posts = make<btCompoundShape>();
        auto* post = make<btBoxShape>(btVector3(0.2f, 1.5f, 0.2f));
        for (int i = 0; i < 24; ++i)
            posts->addChildShape(btTransform(btQuaternion(btVector3(0, 1, 0), 0.3f * float(i)),
                                             btVector3(-12.0f + float(i), 1.5f, float(i % 3 - 1) * 4.0f)),
                                 post);
        addStatic(posts, btTransform::getIdentity());
        for (int i = 0; i < 3; ++i) {
            auto ghost = std::make_unique<btGhostObject>();
            ghost->setCollisionShape(make<btBoxShape>(btVector3(2, 2, 1)));
            ghost->setWorldTransform(
                btTransform(btQuaternion::getIdentity(), btVector3(-6.0f + 6.0f * float(i), 1, 0)));
            ghost->setCollisionFlags(ghost->getCollisionFlags() | btCollisionObject::CF_NO_CONTACT_RESPONSE);
            world.addCollisionObject(ghost.get(), 1 << 6, btBroadphaseProxy::DefaultFilter);
            objects.push_back(std::move(ghost));
        }
        // Bodies of one and of two boxes.
        auto* block = make<btBoxShape>(btVector3(0.6f, 0.4f, 1.2f));
        for (int i = 0; i < 8; ++i) {
            auto* body = make<btCompoundShape>();
            body->addChildShape(btTransform::getIdentity(), block);
            if (i % 2) body->addChildShape(btTransform(btQuaternion::getIdentity(), btVector3(0, 0.8f, 0)), block);
            auto o = std::make_unique<btCollisionObject>();
            o->setCollisionShape(body);
            world.addCollisionObject(o.get(), btBroadphaseProxy::DefaultFilter, btBroadphaseProxy::AllFilter);
            movers.push_back(o.get());
            objects.push_back(std::move(o));
        }
    }
    ~World() {
        for (auto& o : objects) world.removeCollisionObject(o.get());
    }
    template <class Shape, class... Args>
    Shape* make(Args&&... args) {
        shapes.push_back(std::make_unique<Shape>(std::forward<Args>(args)...));
        return static_cast<Shape*>(shapes.back().get());
    }
    void addStatic(btCollisionShape* shape, const btTransform& pose) {
        auto o = std::make_unique<btCollisionObject>();
        o->setCollisionShape(shape);
        o->setWorldTransform(pose);
        world.addCollisionObject(o.get(), btBroadphaseProxy::StaticFilter,
                                 btBroadphaseProxy::AllFilter ^ btBroadphaseProxy::StaticFilter ^ (1 << 6));
        objects.push_back(std::move(o));
    }
    // Every body on its own loop across the posts and gates, now and then through another body and
    // down into the ground; then the narrow phase.
    void step(int n) {
        for (std::size_t i = 0; i < movers.size(); ++i) {
            const float t = 0.02f * float(n) + 0.8f * float(i);
            const btVector3 at(13.0f * std::sin(0.7f * t), 0.5f + 0.45f * std::sin(1.3f * t),
                               6.0f * std::cos(0.5f * t + float(i)));
            movers[i]->setWorldTransform(btTransform(btQuaternion(btVector3(0, 1, 0), t), at));
        }
        world.performDiscreteCollisionDetection();
    }
    // Every contact point between two solids, by the objects' places in `objects`, in a fixed order.
    std::vector<std::vector<float>> contacts() const {
        std::vector<std::vector<float>> out;
        const auto indexOf = [&](const btCollisionObject* o) {
            for (std::size_t i = 0; i < objects.size(); ++i)
                if (objects[i].get() == o) return float(i);
            return -1.0f;
        };
        for (int m = 0; m < dispatcher.getNumManifolds(); ++m) {
            const btPersistentManifold* manifold = dispatcher.getManifoldByIndexInternal(m);
            if (btGhostObject::upcast(manifold->getBody0()) || btGhostObject::upcast(manifold->getBody1())) continue;
            for (int c = 0; c < manifold->getNumContacts(); ++c) {
                const btManifoldPoint& p = manifold->getContactPoint(c);
                std::vector<float> row{indexOf(manifold->getBody0()), indexOf(manifold->getBody1()), float(c),
                                       p.getDistance()};
                for (const btVector3* v : {&p.m_positionWorldOnA, &p.m_positionWorldOnB, &p.m_normalWorldOnB})
                    row.insert(row.end(), {v->x(), v->y(), v->z()});
                out.push_back(row);
            }
        }
        std::sort(out.begin(), out.end());
        return out;
    }
};

TEST(ContactPairsTest, TheFilteredNarrowPhaseFindsEveryContactBulletAloneFinds) {
    World plain(false), filtered(true);
    int touching = 0, fewerManifolds = 0;
    for (int n = 0; n < 600; ++n) {
        plain.step(n);
        filtered.step(n);
        const auto expected = plain.contacts();
        // Compared as bits: the same points, depths and normals, not merely close ones.
        const auto found = filtered.contacts();
        ASSERT_EQ(found.size(), expected.size()) << "step " << n;
        for (std::size_t k = 0; k < found.size(); ++k)
            ASSERT_EQ(std::memcmp(found[k].data(), expected[k].data(), found[k].size() * sizeof(float)), 0)
                << "step " << n << ", contact " << k;
        touching += expected.empty() ? 0 : 1;
        fewerManifolds += filtered.dispatcher.getNumManifolds() < plain.dispatcher.getNumManifolds() ? 1 : 0;
    }
    EXPECT_GT(touching, 200) << "the bodies really touched the ground, the posts and each other";
    EXPECT_GT(fewerManifolds, 200) << "pairs were passed over: the gates hold no contact state of their own";
}

// A trigger box and a two-box body; whether Bullet's own test finds them penetrating.
struct Pose {
    const char* what;
    btVector3 at;     // the body's place, the gate standing at the origin
    float turn;       // the body's turn about the vertical, radians
    bd::Reach reach;  // what boxReach must say
};

struct Penetration : btCollisionWorld::ContactResultCallback {
    bool hit = false;
    btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper*, int, int,
                             const btCollisionObjectWrapper*, int, int) override {
        if (cp.getDistance() < 0) hit = true;
        return 0;
    }
};

struct Pair {
    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher{&config};
    btDbvtBroadphase broadphase;
    btCollisionWorld world{&dispatcher, &broadphase, &config};
    btBoxShape gateBox{btVector3(1, 1, 1)};
    btBoxShape block{btVector3(1, 0.5f, 2)};
    btCompoundShape bodyShape;
    btCollisionObject gate, body;
    Pair() {
        bodyShape.addChildShape(btTransform::getIdentity(), &block);
        bodyShape.addChildShape(btTransform(btQuaternion::getIdentity(), btVector3(0, 1, 0)), &block);
        gate.setCollisionShape(&gateBox);
        body.setCollisionShape(&bodyShape);
    }
    void place(const btVector3& at, float turn, const btQuaternion& gateTurn = btQuaternion::getIdentity()) {
        gate.setWorldTransform(btTransform(gateTurn, btVector3(0, 0, 0)));
        body.setWorldTransform(btTransform(btQuaternion(btVector3(0, 1, 0), turn), at));
    }
    bool penetrating() {
        Penetration test;
        world.contactPairTest(&gate, &body, test);
        return test.hit;
    }
};

TEST(ContactPairsTest, ATriggerIsCalledApartOrInOnlyWhereBulletFindsTheSame) {
    using bd::Reach;
    Pair pair;
    const Pose poses[] = {
        {"well inside", {0, 0, 0}, 0.0f, Reach::into},
        {"the upper box's middle inside the gate", {0, -0.5f, 0}, 0.0f, Reach::into},
        {"a long box through the gate's middle", {0, 0, 1}, 0.7f, Reach::into},
        {"overlapping a corner", {1.8f, 0.0f, 2.8f}, 0.0f, Reach::unsure},
        {"the lower box dipping in from above", {0, 1.4f, 0}, 0.0f, Reach::unsure},
        {"half a centimetre off a face", {2.005f, 0, 0}, 0.0f, Reach::unsure},
        {"five centimetres off a face", {2.05f, 0, 0}, 0.0f, Reach::apart},
        {"turned, boxes overlapping, shapes apart", {2.6f, 0, 2.6f}, 0.785f, Reach::apart},
        {"the upper box above the gate", {0, 2.6f, 0}, 0.0f, Reach::apart},
        {"far off", {30, 0, 0}, 0.3f, Reach::apart},
    };
    for (const Pose& p : poses) {
        pair.place(p.at, p.turn);
        EXPECT_EQ(bd::boxReach(pair.gate, pair.body), p.reach) << p.what;
        if (p.reach != Reach::unsure) {
            EXPECT_EQ(pair.penetrating(), p.reach == Reach::into) << p.what;
        }
    }
    // Poses all round the gate, turned every way: apart only where Bullet finds no penetration, in
    // only where it finds one.
    std::mt19937 random(7);
    std::uniform_real_distribution<float> offset(-4.0f, 4.0f), angle(-3.2f, 3.2f);
    int penetrating = 0, apart = 0, in = 0;
    for (int i = 0; i < 3000; ++i) {
        const btQuaternion gateTurn(btVector3(offset(random), offset(random), offset(random)).normalized(),
                                    angle(random));
        pair.place(btVector3(offset(random), offset(random), offset(random)), angle(random), gateTurn);
        const Reach reach = bd::boxReach(pair.gate, pair.body);
        const bool hit = pair.penetrating();
        penetrating += hit ? 1 : 0;
        apart += reach == Reach::apart ? 1 : 0;
        in += reach == Reach::into ? 1 : 0;
        if (reach != Reach::unsure) {
            ASSERT_EQ(hit, reach == Reach::into) << "pose " << i;
        }
    }
    EXPECT_GT(penetrating, 300);
    EXPECT_GT(apart, 300);
    EXPECT_GT(in, 100);
}

}  // namespace
