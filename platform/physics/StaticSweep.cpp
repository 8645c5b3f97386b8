// Convex sweeps against the static colliders from a kept list of those round the sweep.
#include "platform/physics/StaticSweep.h"

#include <BulletCollision/BroadphaseCollision/btDbvtBroadphase.h>

namespace bd {

namespace {

// Room round a sweep's box when the static objects are gathered, metres: the camera's sweep moves
// with the bus, so a few dozen metres of driving pass before it leaves the box.
const btVector3 kRoom(24.0f, 12.0f, 24.0f);

}  // namespace

void StaticSweep::sweep(const btConvexShape& shape, const btTransform& from, const btTransform& to,
                        btCollisionWorld::ConvexResultCallback& result) {
    const btVector3& start = from.getOrigin();
    const btVector3& end = to.getOrigin();
    // The shape's own box, as Bullet's sweep works it out.
    btVector3 linear, angular;
    btTransformUtil::calculateVelocity(from, to, 1.0f, linear, angular);
    btTransform turned;
    turned.setIdentity();
    turned.setRotation(from.getRotation());
    btVector3 shapeMin, shapeMax;
    shape.calculateTemporalAabb(turned, btVector3(0, 0, 0), angular, 1.0f, shapeMin, shapeMax);

    btVector3 low = start, high = start;
    low.setMin(end);
    high.setMax(end);
    low += shapeMin;
    high += shapeMax;
    const bool inside = keptMin_.x() <= low.x() && keptMin_.y() <= low.y() && keptMin_.z() <= low.z() &&
                        high.x() <= keptMax_.x() && high.y() <= keptMax_.y() && high.z() <= keptMax_.z();
    if (keptVersion_ != staticsVersion_ || !inside) {
        struct Collect : btBroadphaseAabbCallback {
            std::vector<btCollisionObject*>& out;
            const btCollisionWorld::ConvexResultCallback& filter;
            Collect(std::vector<btCollisionObject*>& o, const btCollisionWorld::ConvexResultCallback& f) : out(o), filter(f) {}
            bool process(const btBroadphaseProxy* proxy) override {
                auto* object = static_cast<btCollisionObject*>(proxy->m_clientObject);
                if (object->isStaticObject() && filter.needsCollision(const_cast<btBroadphaseProxy*>(proxy)))
                    out.push_back(object);
                return true;
            }
        };
        kept_.clear();
        keptMin_ = low - kRoom;
        keptMax_ = high + kRoom;
        keptVersion_ = staticsVersion_;
        Collect collect(kept_, result);
        world_.getBroadphase()->aabbTest(keptMin_, keptMax_, collect);
    }

    // The ray's terms as Bullet's sweep hands them to the broadphase's ray walk.
    const btVector3 unnormalized = end - start;
    const btVector3 direction = unnormalized.fuzzyZero() ? btVector3(0, 0, 0) : unnormalized.normalized();
    btVector3 inverse;
    unsigned int signs[3];
    for (int k = 0; k < 3; ++k) {
        inverse[k] = direction[k] == btScalar(0.0) ? btScalar(BT_LARGE_FLOAT) : btScalar(1.0) / direction[k];
        signs[k] = inverse[k] < 0.0;
    }
    const btScalar lambdaMax = direction.dot(unnormalized);
    for (btCollisionObject* object : kept_) {
        if (result.m_closestHitFraction == btScalar(0.f)) break;
        // The leaf test of the walk: the object's broadphase box grown by the shape's box.
        const btDbvtVolume& box = static_cast<const btDbvtProxy*>(object->getBroadphaseHandle())->leaf->volume;
        btVector3 bounds[2] = {box.Mins() - shapeMax, box.Maxs() - shapeMin};
        btScalar entry = 1.f;
        if (!btRayAabb2(start, inverse, signs, bounds, entry, 0.f, lambdaMax)) continue;
        if (!result.needsCollision(object->getBroadphaseHandle())) continue;
        btCollisionWorld::objectQuerySingle(&shape, from, to, object, object->getCollisionShape(),
                                            object->getWorldTransform(), result, 0.f);
    }
}

}  // namespace bd
