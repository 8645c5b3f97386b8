// Moving compounds against static triangle meshes: the pairs Bullet's narrow phase would leave alone.
#include "platform/physics/MeshPairs.h"

#include <algorithm>

#include <BulletCollision/CollisionDispatch/btCollisionObjectWrapper.h>

namespace bd {

namespace {

// Room round the children's boxes when a mesh's triangles are gathered, metres (a bus at full
// speed drives about ten steps before it leaves the box).
const btVector3 kRoom(4.0f, 2.0f, 4.0f);
// Added to every box a child is tested with, metres: far past rounding, so a triangle found clear
// of it is clear of the box Bullet's narrow phase works out.
constexpr btScalar kPad = 0.02f;
constexpr std::size_t kMostKept = 8, kMostSeen = 32;

const btCompoundShape* compoundOf(const btCollisionObject& o) {
    const btCollisionShape* s = o.getCollisionShape();
    return s->isCompound() ? static_cast<const btCompoundShape*>(s) : nullptr;
}

bool isMesh(const btCollisionObject& o) {
    return o.isStaticObject() && o.getCollisionShape()->getShapeType() == TRIANGLE_MESH_SHAPE_PROXYTYPE;
}

bool movingCompound(const btCollisionObject& o) {
    const btCompoundShape* c = compoundOf(o);
    if (!c || o.isStaticOrKinematicObject()) return false;
    for (int i = 0; i < c->getNumChildShapes(); ++i)
        if (!c->getChildShape(i)->isConvex()) return false;
    return true;
}

struct Gather : btTriangleCallback {
    std::vector<btVector3>& out;
    explicit Gather(std::vector<btVector3>& o) : out(o) {}
    void processTriangle(btVector3* triangle, int, int) override {
        btVector3 low = triangle[0], high = triangle[0];
        for (int k = 1; k < 3; ++k) {
            low.setMin(triangle[k]);
            high.setMax(triangle[k]);
        }
        out.push_back(low);
        out.push_back(high);
    }
};

}  // namespace

bool MeshPairs::takes(const btCollisionObject& a, const btCollisionObject& b) {
    return (movingCompound(a) && isMesh(b)) || (movingCompound(b) && isMesh(a));
}

const MeshPairs::Kept& MeshPairs::keptFor(const btCollisionObject& mesh, const btVector3& low, const btVector3& high) {
    ++uses_;
    for (Kept& k : kept_)
        if (k.mesh == &mesh && k.shape == mesh.getCollisionShape() && k.min.x() <= low.x() && k.min.y() <= low.y() &&
            k.min.z() <= low.z() && high.x() <= k.max.x() && high.y() <= k.max.y() && high.z() <= k.max.z()) {
            k.lastUse = uses_;
            return k;
        }
    if (kept_.size() >= kMostKept)
        kept_.erase(std::min_element(kept_.begin(), kept_.end(),
                                     [](const Kept& x, const Kept& y) { return x.lastUse < y.lastUse; }));
    kept_.push_back({&mesh, mesh.getCollisionShape(), low - kRoom, high + kRoom, {}, uses_});
    Kept& k = kept_.back();
    Gather gather(k.bounds);
    static_cast<const btConcaveShape*>(mesh.getCollisionShape())->processAllTriangles(&gather, k.min, k.max);
    return k;
}

bool MeshPairs::nothingToDo(const btBroadphasePair& pair, const btCollisionObject& a, const btCollisionObject& b) {
    if (!pair.m_algorithm) return false;  // made at its first look
    const btCollisionObject& body = compoundOf(a) ? a : b;
    const btCollisionObject& mesh = compoundOf(a) ? b : a;
    const btCompoundShape& compound = *compoundOf(body);
    // The algorithm is up to date with the compound's children (else Bullet makes them again).
    const auto seen = std::find_if(seen_.begin(), seen_.end(), [&](const Seen& s) { return s.algorithm == pair.m_algorithm; });
    if (seen == seen_.end() || seen->revision != compound.getUpdateRevision()) return false;
    seen->lastUse = ++uses_;
    // The contact records of the children that have an algorithm: none may hold a point (it would
    // be refreshed).
    manifolds_.resize(0);
    pair.m_algorithm->getAllContactManifolds(manifolds_);
    const int children = compound.getNumChildShapes();
    for (int m = 0; m < manifolds_.size(); ++m)
        if (manifolds_[m]->getNumContacts() > 0) return false;
    btVector3 meshLow, meshHigh;
    mesh.getCollisionShape()->getAabb(mesh.getWorldTransform(), meshLow, meshHigh);
    const btTransform toMesh = mesh.getWorldTransform().inverse();
    const btScalar margin = mesh.getCollisionShape()->getMargin() + kPad;
    const btVector3 grow(margin, margin, margin);
    boxes_.clear();
    btVector3 low(BT_LARGE_FLOAT, BT_LARGE_FLOAT, BT_LARGE_FLOAT), high = -low;
    int overlapping = 0;
    for (int i = 0; i < children; ++i) {
        const btCollisionShape& child = *compound.getChildShape(i);
        const btTransform childPose = body.getWorldTransform() * compound.getChildTransform(i);
        btVector3 childLow, childHigh;
        child.getAabb(childPose, childLow, childHigh);
        if (!TestAabbAgainstAabb2(childLow, childHigh, meshLow, meshHigh)) continue;
        ++overlapping;
        child.getAabb(toMesh * childPose, childLow, childHigh);
        boxes_.push_back(childLow - grow);
        boxes_.push_back(childHigh + grow);
        low.setMin(boxes_[boxes_.size() - 2]);
        high.setMax(boxes_.back());
    }
    // No child near the mesh's bounds and none with an algorithm: Bullet looks at no child and has
    // none to drop (a compound with a tree makes its children's algorithms only when it looks).
    if (overlapping == 0 && manifolds_.size() == 0 && compound.getDynamicAabbTree()) {
        ++passedOver_;
        return true;
    }
    // Every child near the mesh's bounds and every one with its algorithm (one record each): Bullet
    // makes none and drops none; it looks at the triangles in each child's box.
    if (overlapping != children || manifolds_.size() != children) return false;
    const Kept& kept = keptFor(mesh, low, high);
    // Bullet's test of a triangle against a child's box (TestTriangleAgainstAabb2) is the test of
    // the triangle's own box against it, height first: the boxes ride above the triangles.
    const btVector3* bounds = kept.bounds.data();
    for (std::size_t t = 0; t < kept.bounds.size(); t += 2) {
        const btVector3 &triLow = bounds[t], &triHigh = bounds[t + 1];
        for (std::size_t k = 0; k < boxes_.size(); k += 2) {
            const btVector3 &boxLow = boxes_[k], &boxHigh = boxes_[k + 1];
            if (triHigh.y() < boxLow.y() || triLow.y() > boxHigh.y() || triHigh.x() < boxLow.x() ||
                triLow.x() > boxHigh.x() || triHigh.z() < boxLow.z() || triLow.z() > boxHigh.z())
                continue;
            return false;
        }
    }
    ++passedOver_;
    return true;
}

void MeshPairs::processed(const btBroadphasePair& pair, const btCollisionObject& a, const btCollisionObject& b) {
    if (!pair.m_algorithm) return;
    const btCompoundShape& compound = *compoundOf(compoundOf(a) ? a : b);
    auto seen = std::find_if(seen_.begin(), seen_.end(), [&](const Seen& s) { return s.algorithm == pair.m_algorithm; });
    if (seen == seen_.end()) {
        if (seen_.size() >= kMostSeen)
            seen = std::min_element(seen_.begin(), seen_.end(),
                                    [](const Seen& x, const Seen& y) { return x.lastUse < y.lastUse; });
        else
            seen = seen_.insert(seen_.end(), Seen{});
    }
    *seen = {pair.m_algorithm, compound.getUpdateRevision(), ++uses_};
}

}  // namespace bd
