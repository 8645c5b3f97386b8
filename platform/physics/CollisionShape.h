// Collision shapes for static colliders: a triangle mesh (roads, ground) or a box. A shape may be
// built on a loading thread and shared by several colliders; it is immutable once made.
#pragma once

#include <memory>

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
    // Number of triangles (0 for a box).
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

}  // namespace bd
