// Triangle mesh data shared by renderers and static colliders, with procedural shapes.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Math.h"
#include "platform/render/PackedVertex.h"

namespace bd {

struct Mesh {
    std::string name;
    std::vector<Vec3> positions;
    std::vector<Vec3> normals;
    std::vector<Vec2> uvs;               // optional; empty or one per position
    std::vector<Vec4> colors;            // optional per-vertex tint; empty or one per position
    std::vector<std::uint32_t> indices;  // triangles, counter-clockwise seen from outside
    // The compact form of a mesh drawn untextured and kept a long time (the island's cells): its
    // vertices packed as the renderer uploads them, in place of the four arrays above (then empty),
    // and its triangles in two-byte indices when every vertex can be reached with them (then
    // `indices` is empty). Made by pack(); read through vertexCount(), indexAt() and the like.
    std::vector<PackedVertex> packed;
    std::vector<std::uint16_t> shortIndices;
    // Bumped whenever the data changes so a renderer re-uploads it.
    std::uint64_t version = 1;

    std::size_t indexCount() const { return shortIndices.empty() ? indices.size() : shortIndices.size(); }
    std::uint32_t indexAt(std::size_t k) const { return shortIndices.empty() ? indices[k] : shortIndices[k]; }
    std::size_t triangleCount() const { return indexCount() / 3; }
    std::size_t vertexCount() const { return packed.empty() ? positions.size() : packed.size(); }
    bool isPacked() const { return !packed.empty(); }
    // Position of vertex `i` in either form.
    Vec3 positionAt(std::size_t i) const { return packed.empty() ? positions[i] : packed[i].position; }
    // Moves the vertices into `packed`, leaving the uvs out (the mesh is drawn untextured; the
    // normals and colours are kept to 10 bits and 8 bits a part, as they are uploaded anyway), and
    // the indices into `shortIndices` when they fit.
    void pack();
    // Moves a packed mesh's indices into `shortIndices` when every vertex can be reached with them.
    void narrowIndices();
    // Appends another mesh (in either form) to this one's arrays, moved by `transform` (normals
    // rotated with it).
    void append(const Mesh& other, const glm::mat4& transform = glm::mat4(1.0f));
    // Axis-aligned bounds of the positions.
    void bounds(Vec3& min, Vec3& max) const;
};

using MeshPtr = std::shared_ptr<Mesh>;

namespace meshes {
// Box of `size` centred on the origin.
MeshPtr box(Vec3 size);
// Cylinder of `radius` and `length` along the X axis (a wheel), centred on the origin.
MeshPtr cylinderX(float radius, float length, int segments = 24);
// Cylinder of `radius` and `height` along the Y axis (a post), base at the origin.
MeshPtr cylinderY(float radius, float height, int segments = 16);
// Flat quad of `size` (x by z) facing up, centred on the origin; uvs repeat every `uvTile` metres.
MeshPtr plane(Vec2 size, float uvTile = 1.0f);
// Flat disc facing +Z (a lamp lens, a wheel image), centred on the origin.
MeshPtr discZ(float radius, int segments = 24);
}  // namespace meshes

}  // namespace bd
