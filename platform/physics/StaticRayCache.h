// Short rays against static objects from a kept list of their nearby pieces. A wheel's ray is cast
// at every physics step a little further along the same road: rather than walking a static mesh's
// or compound's whole bounding-volume tree each time, the triangles (or compound children) in a box
// round the ray are gathered once, and every later ray inside that box tries only those, in the
// tree's own order, so the closest hit is the very one the tree walk finds.
#pragma once

#include <cstdint>
#include <vector>

#include <btBulletDynamicsCommon.h>

struct btDbvtNode;

namespace bd {

class StaticRayCache {
public:
    // Whether cast() takes rays against this object: a static triangle mesh or compound.
    static bool handles(const btCollisionObject& object);
    // Casts the ray from..to (world space) against `object` (one handles() takes), reporting hits
    // to `result` as btCollisionWorld::rayTestSingle would.
    void cast(const btVector3& from, const btVector3& to, const btCollisionObject& object,
              btCollisionWorld::RayResultCallback& result);
    // Forgets every kept box (a static object went or came, so a kept pointer may be stale).
    void clear() {
        boxes_.clear();
        lastBoxOfCast_.clear();
    }
    // A new round of rays begins (the wheels of one step): the n-th cast of a round most likely
    // uses the box the n-th cast of the round before used.
    void beginRound() { cast_ = 0; }

    struct Triangle {
        btVector3 corners[3];
        btVector3 low, high;  // the corners' box, padded
        int part, index;
    };

private:
    struct Box {
        const btCollisionObject* object;
        const btCollisionShape* shape;
        btVector3 min, max;  // in the object's own space
        std::uint64_t lastUse;
        std::vector<Triangle> triangles;                    // a mesh's
        std::vector<const btDbvtNode*> leaves;              // a compound's children, in its tree's ray order
        btVector3 leavesLow{0, 0, 0}, leavesHigh{0, 0, 0};  // the box round all their bounds
    };
    // The kept box of `object` holding low..high (its own space), gathered now if there is none.
    const Box& boxFor(const btCollisionObject& object, const btVector3& low, const btVector3& high);
    void castMesh(const btVector3& from, const btVector3& to, const btCollisionObject& object,
                  btCollisionWorld::RayResultCallback& result);
    void castCompound(const btVector3& from, const btVector3& to, const btCollisionObject& object,
                      btCollisionWorld::RayResultCallback& result);

    std::vector<Box> boxes_;
    std::uint64_t uses_ = 0;
    std::size_t cast_ = 0;
    std::vector<std::size_t> lastBoxOfCast_;
};

}  // namespace bd
