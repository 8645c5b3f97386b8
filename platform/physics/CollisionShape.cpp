// Building static collision shapes from meshes, boxes and compounds of boxes and cylinders.
#include "platform/physics/CollisionShape.h"

#include "platform/physics/BulletParts.h"
#include "platform/render/Mesh.h"

namespace bd {

// Builds immutable Bullet shapes behind an opaque type, so users of the header need no Bullet
// types. Each maker fills an Impl, which owns everything the Bullet shape points into, and hands
// it over to a shared CollisionShape. Inside Impl the shape is declared after the mesh data and
// child shapes, so it is destroyed before them; keep that order.
CollisionShape::CollisionShape(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
CollisionShape::~CollisionShape() = default;

std::size_t CollisionShape::triangleCount() const { return impl_->triangles; }

CollisionShapePtr makeMeshShape(const Mesh& mesh) {
    // Indices left over after the last whole triangle are ignored: 8 indices make 2 triangles, and
    // the loops below read just 6.
    const std::size_t triangles = mesh.indices.size() / 3;
    if (triangles == 0 || mesh.positions.empty()) return nullptr;
    auto impl = std::make_unique<CollisionShape::Impl>();
    impl->vertices.reserve(mesh.positions.size() * 3);
    for (const Vec3& p : mesh.positions) {
        impl->vertices.push_back(p.x);
        impl->vertices.push_back(p.y);
        impl->vertices.push_back(p.z);
    }
    btIndexedMesh part;
    part.m_numTriangles = int(triangles);
    part.m_numVertices = int(mesh.positions.size());
    // Bullet keeps this pointer and does not copy the vertices, so it is taken after the vector is
    // filled and the vector must not grow later.
    part.m_vertexBase = reinterpret_cast<const unsigned char*>(impl->vertices.data());
    part.m_vertexStride = int(3 * sizeof(btScalar));
    part.m_vertexType = PHY_FLOAT;
    PHY_ScalarType indexType = PHY_INTEGER;
    // With 65536 vertices the highest index is 65535, the largest two bytes can hold. Short
    // indices take 6 bytes a triangle instead of 12.
    if (mesh.positions.size() <= 65536) {
        impl->shortIndices.reserve(triangles * 3);
        for (std::size_t i = 0; i < triangles * 3; ++i)
            impl->shortIndices.push_back(static_cast<unsigned short>(mesh.indices[i]));
        part.m_triangleIndexBase = reinterpret_cast<const unsigned char*>(impl->shortIndices.data());
        part.m_triangleIndexStride = int(3 * sizeof(unsigned short));
        part.m_indexType = indexType = PHY_SHORT;
    } else {
        impl->indices.reserve(triangles * 3);
        for (std::size_t i = 0; i < triangles * 3; ++i) impl->indices.push_back(int(mesh.indices[i]));
        part.m_triangleIndexBase = reinterpret_cast<const unsigned char*>(impl->indices.data());
        part.m_triangleIndexStride = int(3 * sizeof(int));
    }
    impl->meshData = std::make_unique<btTriangleIndexVertexArray>();
    // The index type is passed again because addIndexedMesh overwrites the one set in `part` with
    // its own argument.
    impl->meshData->addIndexedMesh(part, indexType);
    // The bounding-volume tree is built here, so a loading thread pays for it.
    impl->shape = std::make_unique<btBvhTriangleMeshShape>(impl->meshData.get(), true);
    impl->triangles = triangles;
    return std::make_shared<CollisionShape>(std::move(impl));
}

CollisionShapePtr makeBoxShape(Vec3 halfExtents) {
    auto impl = std::make_unique<CollisionShape::Impl>();
    impl->shape = std::make_unique<btBoxShape>(toBt(halfExtents));
    return std::make_shared<CollisionShape>(std::move(impl));
}

CollisionShapePtr makeCompoundShape(const std::vector<ShapePart>& parts) {
    if (parts.empty()) return nullptr;
    auto impl = std::make_unique<CollisionShape::Impl>();
    auto compound = std::make_unique<btCompoundShape>(true, int(parts.size()));
    impl->children.reserve(parts.size());
    for (const ShapePart& p : parts) {
        // A cylinder takes its radius from x for both x and z, so the part's z is ignored: half
        // extents (0.3, 2, 1) give a radius of 0.3 and a height of 4.
        if (p.kind == ShapePart::Kind::Cylinder)
            impl->children.push_back(
                std::make_unique<btCylinderShape>(btVector3(p.halfExtents.x, p.halfExtents.y, p.halfExtents.x)));
        else
            impl->children.push_back(std::make_unique<btBoxShape>(toBt(p.halfExtents)));
        // The compound stores a bare pointer to the child, which `children` goes on owning.
        compound->addChildShape(btTransform(toBt(p.rotation), toBt(p.center)), impl->children.back().get());
    }
    impl->shape = std::move(compound);
    return std::make_shared<CollisionShape>(std::move(impl));
}

}  // namespace bd
