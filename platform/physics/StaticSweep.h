// Sweeps of a convex shape against the static colliders alone (the chase camera's ball, cast from
// over the bus toward the camera at every step) from a kept list of the static objects round the
// sweep. Bullet's sweep walks the whole broadphase along the ray; here the static objects in a box
// with room round the sweep are asked for once, and every later sweep inside that box tries those
// whose broadphase box the sweep reaches by Bullet's own test, with Bullet's own query for each: the
// same objects are tried, so the closest hit's fraction is the one Bullet's walk finds (only an
// exact tie between two objects may name the other one of them).
#pragma once

#include <vector>

#include <btBulletDynamicsCommon.h>

namespace bd {

class StaticSweep {
public:
    // `staticsVersion` changes whenever a static object comes or goes (the kept list is dropped).
    StaticSweep(btCollisionWorld& world, const unsigned& staticsVersion) : world_(world), staticsVersion_(staticsVersion) {}
    // As world.convexSweepTest(shape, from, to, result) for a callback that takes static objects only.
    void sweep(const btConvexShape& shape, const btTransform& from, const btTransform& to,
               btCollisionWorld::ConvexResultCallback& result);

private:
    btCollisionWorld& world_;
    const unsigned& staticsVersion_;
    unsigned keptVersion_ = 0;
    btVector3 keptMin_{0, 0, 0}, keptMax_{0, 0, 0};
    std::vector<btCollisionObject*> kept_;
};

}  // namespace bd
