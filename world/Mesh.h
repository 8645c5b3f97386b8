// A triangle mesh as plain data, shared by the renderer and the static physics collider.
#pragma once

#include <cstdint>
#include <glm/glm.hpp>
#include <vector>

namespace world {

struct Mesh {
    std::vector<glm::vec3> positions;    // world metres
    std::vector<glm::vec3> normals;      // unit, one per position
    std::vector<glm::vec2> uvs;          // texture coordinates, metres / tile size
    std::vector<std::uint32_t> indices;  // three per triangle, counter-clockwise seen from the normal side

    // Adds a vertex; returns its index.
    std::uint32_t addVertex(const glm::vec3& p, const glm::vec2& uv);
    // Adds a triangle whose face looks upward (its winding is swapped if needed).
    void addUpTriangle(std::uint32_t a, std::uint32_t b, std::uint32_t c);
    // Fills normals from the faces around each vertex (area weighted).
    void computeNormals();
    // Appends another mesh.
    void append(const Mesh& other);
    std::size_t triangleCount() const { return indices.size() / 3; }
};

}  // namespace world
