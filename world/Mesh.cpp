// Mesh building helpers.
#include "world/Mesh.h"

#include <utility>

namespace world {

std::uint32_t Mesh::addVertex(const glm::vec3& p, const glm::vec2& uv) {
    // Position and uv are pushed together so that one index serves both; normals stay behind until
    // computeNormals runs.
    positions.push_back(p);
    uvs.push_back(uv);
    return static_cast<std::uint32_t>(positions.size() - 1);
}

void Mesh::addUpTriangle(std::uint32_t a, std::uint32_t b, std::uint32_t c) {
    const glm::vec3 n = glm::cross(positions[b] - positions[a], positions[c] - positions[a]);
    // The cross product is twice the triangle's area long, so this drops triangles under about
    // 5e-7 square metres.
    if (glm::dot(n, n) < 1e-12f) return;  // degenerate
    // Swapping two corners reverses the normal, turning a downward face up.
    if (n.y < 0.0f) std::swap(b, c);
    indices.insert(indices.end(), {a, b, c});
}

void Mesh::computeNormals() {
    // Starting from zero lets this run again after the mesh has grown.
    normals.assign(positions.size(), glm::vec3(0.0f));
    for (std::size_t i = 0; i + 2 < indices.size(); i += 3) {
        const glm::vec3& a = positions[indices[i]];
        const glm::vec3& b = positions[indices[i + 1]];
        const glm::vec3& c = positions[indices[i + 2]];
        // Left unnormalised, so larger faces weigh more in the sum.
        const glm::vec3 n = glm::cross(b - a, c - a);
        for (int k = 0; k < 3; ++k) normals[indices[i + static_cast<std::size_t>(k)]] += n;
    }
    for (glm::vec3& n : normals) {
        const float l = glm::length(n);
        // A vertex without faces gets straight up instead of a division by zero.
        n = l > 1e-12f ? n / l : glm::vec3(0, 1, 0);
    }
}

void Mesh::append(const Mesh& o) {
    // Taken before the insert: with 4 vertices here, the other mesh's index 0 becomes 4.
    const auto base = static_cast<std::uint32_t>(positions.size());
    positions.insert(positions.end(), o.positions.begin(), o.positions.end());
    normals.insert(normals.end(), o.normals.begin(), o.normals.end());
    uvs.insert(uvs.end(), o.uvs.begin(), o.uvs.end());
    for (std::uint32_t i : o.indices) indices.push_back(base + i);
}

}  // namespace world
