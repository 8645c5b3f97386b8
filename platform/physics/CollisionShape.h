// Collision shapes for static colliders: a triangle mesh (roads, ground), a box, or a compound of
// boxes and upright cylinders (buildings, trunks, boards and posts of a map cell). A shape may be
// built on a loading thread and shared by several colliders; it is immutable once made.
#pragma once

#include <memory>
#include <vector>

#include "platform/core/Math.h"

namespace bd {

struct Mesh;

// Opaque shape; the physics world knows what is inside.
class CollisionShape {
public:
    struct Impl;
    explicit CollisionShape(std::unique_ptr<Impl> impl);
    CollisionShape(const CollisionShape&) = delete;
    CollisionShape& operator=(const CollisionShape&) = delete;
    ~CollisionShape();

    // Bullet-side data (physics platform code only).
    Impl& impl() const { return *impl_; }
    // Number of triangles (0 for a box or compound).
    std::size_t triangleCount() const;

private:
    std::unique_ptr<Impl> impl_;
};

using CollisionShapePtr = std::shared_ptr<const CollisionShape>;

// A static triangle-mesh shape from a mesh's positions and indices (copied); null for an empty mesh.
// Safe to call on a loading thread.
CollisionShapePtr makeMeshShape(const Mesh& mesh);
// A box of the given half extents, metres, centred on its object's origin.
CollisionShapePtr makeBoxShape(Vec3 halfExtents);

// One piece of a compound shape, placed in the collider object's space.
struct ShapePart {
    enum class Kind { Box, Cylinder };
    Kind kind = Kind::Box;
    Vec3 center{0.0f};
    Quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
    // Box: half sizes. Cylinder (standing along its local Y): x is the radius, y the half height.
    Vec3 halfExtents{0.5f};
};
// Many boxes and cylinders as one static shape (one broadphase entry, its parts in a tree);
// null when `parts` is empty. Safe to call on a loading thread.
CollisionShapePtr makeCompoundShape(const std::vector<ShapePart>& parts);

}  // namespace bd
