// The narrow phase's pair filter and the quick trigger reach test.
#include "platform/physics/ContactPairs.h"

#include <cmath>
#include <utility>

#include <BulletCollision/BroadphaseCollision/btDbvt.h>
#include <BulletCollision/CollisionDispatch/btGhostObject.h>
#include <btBulletDynamicsCommon.h>

#include "platform/physics/MeshPairs.h"

namespace bd {

namespace {

// Room kept on every test, metres: far more than rounding or Bullet's own tolerances reach, so a
// pair called apart here is apart for Bullet too.
constexpr btScalar kSlack = 0.01f;

bool boxesMeet(const btVector3& lo0, const btVector3& hi0, const btVector3& lo1, const btVector3& hi1) {
    return lo0.x() <= hi1.x() + kSlack && lo1.x() <= hi0.x() + kSlack && lo0.y() <= hi1.y() + kSlack &&
           lo1.y() <= hi0.y() + kSlack && lo0.z() <= hi1.z() + kSlack && lo1.z() <= hi0.z() + kSlack;
}

// The world box of child `i` of `compound` standing at `pose`, worked out as Bullet's compound
// algorithms do before they look at a child.
void childBox(const btCompoundShape& compound, int i, const btTransform& pose, btVector3& lo, btVector3& hi) {
    compound.getChildShape(i)->getAabb(pose * compound.getChildTransform(i), lo, hi);
}

// Whether some piece of `shape` at `pose` (a compound's child, or the whole shape) has a world box
// meeting lo..hi. A compound's tree is searched with lo..hi seen from the compound (a box round
// it in the compound's space), and only the children found are looked at in the world.
bool anyPieceMeets(const btCollisionShape& shape, const btTransform& pose, const btVector3& lo, const btVector3& hi) {
    btVector3 pieceLo, pieceHi;
    if (!shape.isCompound()) {
        shape.getAabb(pose, pieceLo, pieceHi);
        return boxesMeet(lo, hi, pieceLo, pieceHi);
    }
    const auto& compound = static_cast<const btCompoundShape&>(shape);
    const btDbvt* tree = compound.getDynamicAabbTree();
    if (!tree) {
        for (int i = 0; i < compound.getNumChildShapes(); ++i) {
            childBox(compound, i, pose, pieceLo, pieceHi);
            if (boxesMeet(lo, hi, pieceLo, pieceHi)) return true;
        }
        return false;
    }
    const btVector3 pad(kSlack, kSlack, kSlack);
    btVector3 localLo, localHi;
    btTransformAabb(lo - pad, hi + pad, 0.0f, pose.inverse(), localLo, localHi);
    localLo -= pad;
    localHi += pad;
    const btDbvtVolume bounds = btDbvtVolume::FromMM(localLo, localHi);
    constexpr int kDeepest = 64;
    const btDbvtNode* stack[kDeepest];
    int depth = 0;
    if (tree->m_root) stack[depth++] = tree->m_root;
    while (depth > 0) {
        const btDbvtNode* node = stack[--depth];
        if (!Intersect(node->volume, bounds)) continue;
        if (node->isleaf()) {
            childBox(compound, node->dataAsInt, pose, pieceLo, pieceHi);
            if (boxesMeet(lo, hi, pieceLo, pieceHi)) return true;
        } else {
            if (depth + 2 > kDeepest) return true;  // too deep to follow: let Bullet look
            stack[depth++] = node->childs[0];
            stack[depth++] = node->childs[1];
        }
    }
    return false;
}

int childCount(const btCollisionShape& s) {
    return s.isCompound() ? static_cast<const btCompoundShape&>(s).getNumChildShapes() : 1;
}

bool hasTree(const btCollisionShape& s) {
    return !s.isCompound() || static_cast<const btCompoundShape&>(s).getDynamicAabbTree() != nullptr;
}

// Whether a child of the compound among `a` and `b` has a box meeting a piece of the other: the one
// with fewer pieces is walked, the other searched. Bullet's compound algorithms start work on a
// child only when its box meets the other's (or one of the other's children's).
bool piecesMeet(const btCollisionObject& a, const btCollisionObject& b) {
    const btCollisionObject* walked = &a;
    const btCollisionObject* searched = &b;
    const btCollisionShape* walkedShape = a.getCollisionShape();
    const btCollisionShape* searchedShape = b.getCollisionShape();
    if (!walkedShape->isCompound() ||
        (searchedShape->isCompound() && childCount(*searchedShape) < childCount(*walkedShape))) {
        std::swap(walked, searched);
        std::swap(walkedShape, searchedShape);
    }
    const auto& compound = static_cast<const btCompoundShape&>(*walkedShape);
    btVector3 lo, hi;
    for (int i = 0; i < compound.getNumChildShapes(); ++i) {
        childBox(compound, i, walked->getWorldTransform(), lo, hi);
        if (anyPieceMeets(*searchedShape, searched->getWorldTransform(), lo, hi)) return true;
    }
    return false;
}

// A box in the world: its centre, its axes (the basis's columns) and its half sizes.
struct Block {
    btVector3 centre;
    btVector3 axes[3];
    btVector3 half;
};

// The block round a convex piece at `pose`: a box shape's own, or its box in its own space.
Block blockOf(const btCollisionShape& shape, const btTransform& pose) {
    Block b;
    for (int k = 0; k < 3; ++k) b.axes[k] = pose.getBasis().getColumn(k);
    if (shape.getShapeType() == BOX_SHAPE_PROXYTYPE) {
        b.centre = pose.getOrigin();
        b.half = static_cast<const btBoxShape&>(shape).getHalfExtentsWithMargin();
    } else {
        btVector3 lo, hi;
        shape.getAabb(btTransform::getIdentity(), lo, hi);
        b.centre = pose * ((lo + hi) * 0.5f);
        b.half = (hi - lo) * 0.5f;
    }
    return b;
}

// Whether `p` lies inside `b` with room to spare on every side.
bool within(const btVector3& p, const Block& b) {
    const btVector3 d = p - b.centre;
    for (int k = 0; k < 3; ++k)
        if (std::abs(d.dot(b.axes[k])) > b.half[k] - kSlack) return false;
    return true;
}

// Whether one of the fifteen axes of two blocks separates them with room to spare.
bool blocksApart(const Block& a, const Block& b) {
    const btVector3 between = b.centre - a.centre;
    // Along one of a block's own axes (unit length), that block reaches its half size.
    const auto apartAlongFace = [&between](const Block& own, int i, const Block& other) {
        const btVector3& axis = own.axes[i];
        btScalar reach = own.half[i];
        for (int k = 0; k < 3; ++k) reach += other.half[k] * std::abs(other.axes[k].dot(axis));
        return std::abs(between.dot(axis)) > reach + kSlack;
    };
    for (int i = 0; i < 3; ++i)
        if (apartAlongFace(a, i, b) || apartAlongFace(b, i, a)) return true;
    const auto apartAlong = [&](const btVector3& axis) {
        const btScalar length = axis.length();
        if (length < 1e-3f) return false;  // edges almost parallel: no axis worth the name
        btScalar reachA = 0, reachB = 0;
        for (int k = 0; k < 3; ++k) {
            reachA += a.half[k] * std::abs(a.axes[k].dot(axis));
            reachB += b.half[k] * std::abs(b.axes[k].dot(axis));
        }
        return std::abs(between.dot(axis)) > reachA + reachB + kSlack * length;
    };
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            if (apartAlong(a.axes[i].cross(b.axes[j]))) return true;
    return false;
}

// Whether Bullet's narrow phase would leave the pair exactly as it is: no contact state kept from
// earlier steps, and no piece of one near a piece of the other.
bool nothingToDo(const btBroadphasePair& pair, const btCollisionObject& a, const btCollisionObject& b) {
    const btCollisionShape& sa = *a.getCollisionShape();
    const btCollisionShape& sb = *b.getCollisionShape();
    // Only compounds with a tree: one without builds contact state for every child when its
    // algorithm is made, pair or no pair. A mesh's box (the land's, a road's) meets nearly
    // everything standing on it, so pairs with one go to Bullet straight away.
    if (!(sa.isCompound() || sb.isCompound()) || !hasTree(sa) || !hasTree(sb)) return false;
    if (sa.isConcave() || sb.isConcave()) return false;
    if (pair.m_algorithm) {
        btManifoldArray kept;
        pair.m_algorithm->getAllContactManifolds(kept);
        if (kept.size() > 0) return false;  // children met before: Bullet refreshes or drops them
    }
    return !piecesMeet(a, b);
}

}  // namespace

void meetPair(btBroadphasePair& pair, btCollisionDispatcher& dispatcher, const btDispatcherInfo& info) {
    const auto& a = *static_cast<const btCollisionObject*>(pair.m_pProxy0->m_clientObject);
    const auto& b = *static_cast<const btCollisionObject*>(pair.m_pProxy1->m_clientObject);
    if (btGhostObject::upcast(&a) || btGhostObject::upcast(&b)) return;
    // A parked body (hidden, or carried by its owner: its proxy meets nothing) stands where Bullet
    // last had it, not where it is: a pair the broadphase still keeps for it is passed over.
    if (pair.m_pProxy0->m_collisionFilterGroup == 0 || pair.m_pProxy1->m_collisionFilterGroup == 0) return;
    if (!dispatcher.needsCollision(&a, &b)) return;
    if (info.m_dispatchFunc == btDispatcherInfo::DISPATCH_DISCRETE) {
        if (nothingToDo(pair, a, b)) return;
        // A moving compound over a static mesh, in a world that keeps the triangles round it.
        if (auto* world = dynamic_cast<PairDispatcher*>(&dispatcher); world && MeshPairs::takes(a, b)) {
            if (world->meshPairs.nothingToDo(pair, a, b)) return;
            btCollisionDispatcher::defaultNearCallback(pair, dispatcher, info);
            world->meshPairs.processed(pair, a, b);
            return;
        }
    }
    btCollisionDispatcher::defaultNearCallback(pair, dispatcher, info);
}

Reach boxReach(const btCollisionObject& box, const btCollisionObject& other) {
    const btCollisionShape& shape = *box.getCollisionShape();
    if (shape.getShapeType() != BOX_SHAPE_PROXYTYPE) return Reach::unsure;
    const Block trigger = blockOf(shape, box.getWorldTransform());
    const auto reachOf = [&trigger](const btCollisionShape& piece, const btTransform& pose) {
        if (!piece.isConvex()) return Reach::unsure;
        const Block block = blockOf(piece, pose);
        if (blocksApart(trigger, block)) return Reach::apart;
        // Bullet meets two boxes with its box-against-box test, which finds them penetrating
        // wherever no axis separates them: so wherever a point lies well inside both.
        if (piece.getShapeType() == BOX_SHAPE_PROXYTYPE &&
            (within(block.centre, trigger) || within(trigger.centre, block)))
            return Reach::into;
        return Reach::unsure;
    };
    const btCollisionShape& otherShape = *other.getCollisionShape();
    if (!otherShape.isCompound()) return reachOf(otherShape, other.getWorldTransform());
    const auto& compound = static_cast<const btCompoundShape&>(otherShape);
    bool unsure = false;
    for (int i = 0; i < compound.getNumChildShapes(); ++i) {
        const Reach r = reachOf(*compound.getChildShape(i), other.getWorldTransform() * compound.getChildTransform(i));
        if (r == Reach::into) return Reach::into;
        unsure = unsure || r == Reach::unsure;
    }
    return unsure ? Reach::unsure : Reach::apart;
}

}  // namespace bd
