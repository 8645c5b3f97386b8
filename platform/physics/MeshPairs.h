// A moving compound (a bus's body boxes) against a static triangle mesh (the land, a road group's
// surface): Bullet's narrow phase walks the mesh's tree for every child box at every step, though
// the boxes ride above the surface on the wheels and meet no triangle at all. The triangles round a
// body are kept here (gathered once in a box with room, as Bullet's tree reports them), and a pair
// is passed over when Bullet would find, keep and drop nothing: either no child is near the mesh's
// bounds and none has an algorithm yet (nothing to look at, nothing to drop), or every child is near
// them with its algorithm and contact record from an earlier step, no record holds a point and no
// kept triangle reaches into a child's box (the tree walk would find nothing to test). Any pair that
// may do something goes to Bullet.
#pragma once

#include <cstdint>
#include <vector>

#include <btBulletDynamicsCommon.h>

namespace bd {

class MeshPairs {
public:
    // Whether `pair` is a moving compound of convex children against a static triangle mesh.
    static bool takes(const btCollisionObject& a, const btCollisionObject& b);
    // Whether Bullet's narrow phase would leave such a pair exactly as it is this step.
    bool nothingToDo(const btBroadphasePair& pair, const btCollisionObject& a, const btCollisionObject& b);
    // After Bullet's narrow phase looked at such a pair: its algorithm is up to date with the compound.
    void processed(const btBroadphasePair& pair, const btCollisionObject& a, const btCollisionObject& b);
    // A static object came or went: kept triangles may belong to one that is gone.
    void clear() { kept_.clear(); }
    // How many looks at a pair were passed over so far.
    std::uint64_t passedOver() const { return passedOver_; }

private:
    struct Kept {
        const btCollisionObject* mesh = nullptr;
        const btCollisionShape* shape = nullptr;
        btVector3 min{0, 0, 0}, max{0, 0, 0};  // in the mesh's own space
        // The boxes round the triangles the mesh's tree reports there (low and high corner each):
        // a triangle meets a box exactly where its own box does.
        std::vector<btVector3> bounds;
        std::uint64_t lastUse = 0;
    };
    struct Seen {
        const btCollisionAlgorithm* algorithm = nullptr;
        int revision = 0;  // the compound's update revision when Bullet last looked at the pair
        std::uint64_t lastUse = 0;
    };
    const Kept& keptFor(const btCollisionObject& mesh, const btVector3& low, const btVector3& high);

    std::vector<Kept> kept_;
    std::vector<Seen> seen_;
    std::vector<btVector3> boxes_;
    btManifoldArray manifolds_;
    std::uint64_t uses_ = 0;
    std::uint64_t passedOver_ = 0;
};

// The world's collision dispatcher, with the mesh pairs' memory for the near callback (meetPair).
class PairDispatcher : public btCollisionDispatcher {
public:
    explicit PairDispatcher(btCollisionConfiguration* config) : btCollisionDispatcher(config) {}
    MeshPairs meshPairs;
};

}  // namespace bd
