// Kept pieces of static objects round wheel rays, and the ray tests against them.
#include "platform/physics/StaticRayCache.h"

#include <algorithm>
#include <cmath>

#include <BulletCollision/BroadphaseCollision/btDbvt.h>
#include <BulletCollision/CollisionDispatch/btCollisionObjectWrapper.h>
#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>

namespace bd {

namespace {

// Room round a ray's own box when its pieces are gathered, metres: a wheel rolls ten steps or
// more at full speed before its ray leaves the box. Gathering is dear (a walk of the mesh's tree);
// 4 m cost least against the longer lists every ray then looks through (2 m and 7 m both cost more).
const btVector3 kRoom(4.0f, 1.0f, 4.0f);
// Boxes kept per caster (four wheels over a few objects each), the least recently used going first.
constexpr std::size_t kMostBoxes = 24;

struct Gather : btTriangleCallback {
    std::vector<StaticRayCache::Triangle>* out = nullptr;
    void processTriangle(btVector3* triangle, int part, int index) override {
        btVector3 low = triangle[0], high = triangle[0];
        for (int k = 1; k < 3; ++k) {
            low.setMin(triangle[k]);
            high.setMax(triangle[k]);
        }
        // Padded past what rounding and Bullet's edge tolerance (a ten-thousandth of the triangle's
        // size) can reach, so a ray clear of the padded box plainly misses the triangle.
        const btVector3 size = high - low;
        const btScalar reach = std::max({std::abs(low.x()), std::abs(low.y()), std::abs(low.z()), std::abs(high.x()),
                                         std::abs(high.y()), std::abs(high.z())});
        const btScalar pad = 0.05f + 1e-3f * std::max({size.x(), size.y(), size.z()}) + 1e-5f * reach;
        const btVector3 padding(pad, pad, pad);
        out->push_back({{triangle[0], triangle[1], triangle[2]}, low - padding, high + padding, part, index});
    }
};

// Hits reported as Bullet's own ray test against a triangle mesh reports them: the normal turned
// into world space, the shape part and triangle index attached.
struct MeshHits : btTriangleRaycastCallback {
    MeshHits(const btVector3& from, const btVector3& to, btCollisionWorld::RayResultCallback& result,
             const btCollisionObject& object)
        : btTriangleRaycastCallback(from, to, result.m_flags), result_(result), object_(object) {}
    btScalar reportHit(const btVector3& normalLocal, btScalar fraction, int part, int index) override {
        btCollisionWorld::LocalShapeInfo shape;
        shape.m_shapePart = part;
        shape.m_triangleIndex = index;
        const btVector3 normalWorld = object_.getWorldTransform().getBasis() * normalLocal;
        btCollisionWorld::LocalRayResult hit(&object_, &shape, normalWorld, fraction);
        return result_.addSingleResult(hit, true);
    }
    btCollisionWorld::RayResultCallback& result_;
    const btCollisionObject& object_;
};

// Hits on one child of a compound, reported as Bullet's own compound ray test reports them: the
// child's index in place of a triangle's.
struct ChildHits : btCollisionWorld::RayResultCallback {
    ChildHits(int child, btCollisionWorld::RayResultCallback& result) : result_(result), child_(child) {
        m_closestHitFraction = result.m_closestHitFraction;
        m_flags = result.m_flags;
    }
    bool needsCollision(btBroadphaseProxy* proxy) const override { return result_.needsCollision(proxy); }
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& hit, bool normalInWorldSpace) override {
        btCollisionWorld::LocalShapeInfo shape;
        shape.m_shapePart = -1;
        shape.m_triangleIndex = child_;
        if (!hit.m_localShapeInfo) hit.m_localShapeInfo = &shape;
        const btScalar fraction = result_.addSingleResult(hit, normalInWorldSpace);
        m_closestHitFraction = result_.m_closestHitFraction;
        return fraction;
    }
    btCollisionWorld::RayResultCallback& result_;
    int child_;
};

bool contains(const btVector3& min, const btVector3& max, const btVector3& low, const btVector3& high) {
    return min.x() <= low.x() && min.y() <= low.y() && min.z() <= low.z() && high.x() <= max.x() &&
           high.y() <= max.y() && high.z() <= max.z();
}

// The leaves of `tree` whose boxes meet min..max, in the order Bullet's ray walk of the tree takes
// them (it pops the second child first).
void gatherLeaves(const btDbvtNode* root, const btVector3& min, const btVector3& max,
                  std::vector<const btDbvtNode*>& out) {
    std::vector<const btDbvtNode*> stack;
    if (root) stack.push_back(root);
    while (!stack.empty()) {
        const btDbvtNode* node = stack.back();
        stack.pop_back();
        const btVector3 &lo = node->volume.Mins(), &hi = node->volume.Maxs();
        if (lo.x() > max.x() || lo.y() > max.y() || lo.z() > max.z() || hi.x() < min.x() || hi.y() < min.y() ||
            hi.z() < min.z())
            continue;
        if (node->isinternal()) {
            stack.push_back(node->childs[0]);
            stack.push_back(node->childs[1]);
        } else {
            out.push_back(node);
        }
    }
}

}  // namespace

bool StaticRayCache::handles(const btCollisionObject& object) {
    if (!object.isStaticObject()) return false;
    const btCollisionShape* shape = object.getCollisionShape();
    if (shape->getShapeType() == TRIANGLE_MESH_SHAPE_PROXYTYPE) return true;
    return shape->isCompound() && static_cast<const btCompoundShape*>(shape)->getDynamicAabbTree();
}

const StaticRayCache::Box& StaticRayCache::boxFor(const btCollisionObject& object, const btVector3& low,
                                                  const btVector3& high) {
    ++uses_;
    const btCollisionShape* shape = object.getCollisionShape();
    const std::size_t cast = cast_++;
    if (lastBoxOfCast_.size() <= cast) lastBoxOfCast_.resize(cast + 1, 0);
    const auto fits = [&](const Box& b) {
        return b.object == &object && b.shape == shape && contains(b.min, b.max, low, high);
    };
    const auto use = [&](std::size_t i) -> const Box& {
        boxes_[i].lastUse = uses_;
        lastBoxOfCast_[cast] = i;
        return boxes_[i];
    };
    if (lastBoxOfCast_[cast] < boxes_.size() && fits(boxes_[lastBoxOfCast_[cast]])) return use(lastBoxOfCast_[cast]);
    for (std::size_t i = 0; i < boxes_.size(); ++i)
        if (fits(boxes_[i])) return use(i);
    std::size_t slot = boxes_.size();
    if (boxes_.size() >= kMostBoxes)
        slot = std::size_t(std::min_element(boxes_.begin(), boxes_.end(),
                                            [](const Box& a, const Box& b) { return a.lastUse < b.lastUse; }) -
                           boxes_.begin());
    else
        boxes_.emplace_back();
    Box& b = boxes_[slot];
    b = Box{&object, shape, low - kRoom, high + kRoom, uses_, {}, {}};
    lastBoxOfCast_[cast] = slot;
    if (shape->isCompound()) {
        gatherLeaves(static_cast<const btCompoundShape*>(shape)->getDynamicAabbTree()->m_root, b.min, b.max, b.leaves);
        // Their bounds together, padded well past rounding.
        b.leavesLow = btVector3(BT_LARGE_FLOAT, BT_LARGE_FLOAT, BT_LARGE_FLOAT);
        b.leavesHigh = -b.leavesLow;
        for (const btDbvtNode* leaf : b.leaves) {
            b.leavesLow.setMin(leaf->volume.Mins());
            b.leavesHigh.setMax(leaf->volume.Maxs());
        }
        const btVector3 pad(0.01f, 0.01f, 0.01f);
        b.leavesLow -= pad;
        b.leavesHigh += pad;
    } else {
        // The tree's walk over a box visits its leaves in the order its walk along a ray does, and
        // every leaf the ray reaches inside the box.
        Gather gather;
        gather.out = &b.triangles;
        static_cast<const btBvhTriangleMeshShape*>(shape)->processAllTriangles(&gather, b.min, b.max);
    }
    return b;
}

void StaticRayCache::cast(const btVector3& from, const btVector3& to, const btCollisionObject& object,
                          btCollisionWorld::RayResultCallback& result) {
    if (object.getCollisionShape()->isCompound())
        castCompound(from, to, object, result);
    else
        castMesh(from, to, object, result);
}

void StaticRayCache::castMesh(const btVector3& from, const btVector3& to, const btCollisionObject& object,
                              btCollisionWorld::RayResultCallback& result) {
    // The ray in the mesh's space, worked out as Bullet's ray test does.
    const btTransform toMesh = object.getWorldTransform().inverse();
    const btVector3 fromLocal = toMesh * from, toLocal = toMesh * to;
    btVector3 low = fromLocal, high = fromLocal;
    low.setMin(toLocal);
    high.setMax(toLocal);
    const Box& box = boxFor(object, low, high);
    MeshHits hits(fromLocal, toLocal, result, object);
    hits.m_hitFraction = result.m_closestHitFraction;
    // A triangle whose padded box is clear of the ray's own box cannot be hit.
    for (const Triangle& t : box.triangles) {
        if (t.high.x() < low.x() || t.high.y() < low.y() || t.high.z() < low.z() || t.low.x() > high.x() ||
            t.low.y() > high.y() || t.low.z() > high.z())
            continue;
        btVector3 corners[3] = {t.corners[0], t.corners[1], t.corners[2]};
        hits.processTriangle(corners, t.part, t.index);
    }
}

void StaticRayCache::castCompound(const btVector3& from, const btVector3& to, const btCollisionObject& object,
                                  btCollisionWorld::RayResultCallback& result) {
    const btTransform& pose = object.getWorldTransform();
    const btTransform fromPose(btQuaternion::getIdentity(), from), toPose(btQuaternion::getIdentity(), to);
    // The ray in the compound's space and the slab test's terms, as Bullet's tree ray walk has them
    // (the origin of pose.inverseTimes(rayEnd), worked out alone).
    const btVector3 fromLocal = (from - pose.getOrigin()) * pose.getBasis();
    const btVector3 toLocal = (to - pose.getOrigin()) * pose.getBasis();
    btVector3 low = fromLocal, high = fromLocal;
    low.setMin(toLocal);
    high.setMax(toLocal);
    const Box& box = boxFor(object, low, high);
    // A ray clear of the box round all the kept children reaches none of them.
    if (box.leaves.empty() || low.x() > box.leavesHigh.x() || low.y() > box.leavesHigh.y() ||
        low.z() > box.leavesHigh.z() || high.x() < box.leavesLow.x() || high.y() < box.leavesLow.y() ||
        high.z() < box.leavesLow.z())
        return;
    btVector3 direction = toLocal - fromLocal;
    direction.normalize();
    btVector3 inverse;
    for (int k = 0; k < 3; ++k)
        inverse[k] = direction[k] == btScalar(0.0) ? btScalar(BT_LARGE_FLOAT) : btScalar(1.0) / direction[k];
    const unsigned int signs[3] = {inverse[0] < 0.0, inverse[1] < 0.0, inverse[2] < 0.0};
    const btScalar lambdaMax = direction.dot(toLocal - fromLocal);
    const auto* compound = static_cast<const btCompoundShape*>(object.getCollisionShape());
    for (const btDbvtNode* leaf : box.leaves) {
        // A leaf the ray reaches lies inside every box above it, which the ray reaches too.
        btVector3 bounds[2] = {leaf->volume.Mins(), leaf->volume.Maxs()};
        btScalar entry = 1.0f;
        if (!btRayAabb2(fromLocal, inverse, signs, bounds, entry, 0.0f, lambdaMax)) continue;
        const int child = leaf->dataAsInt;
        const btTransform childPose = pose * compound->getChildTransform(child);
        const btCollisionObjectWrapper wrap(nullptr, compound->getChildShape(child), &object, childPose, -1, child);
        ChildHits hits(child, result);
        btCollisionWorld::rayTestSingleInternal(fromPose, toPose, &wrap, hits);
    }
}

}  // namespace bd
