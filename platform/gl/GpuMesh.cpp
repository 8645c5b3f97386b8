// Mesh upload: positions, packed normals, uvs and byte colours interleaved.
#include "platform/gl/GpuMesh.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <vector>

namespace bd::gl {

GpuMesh& GpuMesh::operator=(GpuMesh&& o) noexcept {
    if (this == &o) return *this;
    release();
    vao_ = o.vao_;
    vbo_ = o.vbo_;
    ebo_ = o.ebo_;
    indexCount_ = o.indexCount_;
    drawnCount_ = o.drawnCount_;
    ranged_ = o.ranged_;
    rangeCounts_ = std::move(o.rangeCounts_);
    rangeOffsets_ = std::move(o.rangeOffsets_);
    version_ = o.version_;
    longestEdge_ = o.longestEdge_;
    shortIndices_ = o.shortIndices_;
    boundsMin = o.boundsMin;
    boundsMax = o.boundsMax;
    o.vao_ = o.vbo_ = o.ebo_ = 0;
    o.indexCount_ = o.drawnCount_ = 0;
    o.ranged_ = false;
    return *this;
}

void GpuMesh::release() {
    if (ebo_) glDeleteBuffers(1, &ebo_);
    if (vbo_) glDeleteBuffers(1, &vbo_);
    if (vao_) glDeleteVertexArrays(1, &vao_);
    vao_ = vbo_ = ebo_ = 0;
    indexCount_ = 0;
    drawEverything();
}

void GpuMesh::drawOnly(const std::vector<Range>& ranges) {
    ranged_ = true;
    rangeCounts_.clear();
    rangeOffsets_.clear();
    drawnCount_ = 0;
    const std::size_t indexBytes = shortIndices_ ? sizeof(std::uint16_t) : sizeof(std::uint32_t);
    for (const Range& r : ranges) {
        // A range reaching past the uploaded indices is cut to them, never read beyond the buffer.
        const GLsizei first = std::clamp(r.first, GLsizei(0), indexCount_);
        const GLsizei count = std::clamp(r.count, GLsizei(0), indexCount_ - first);
        if (count == 0) continue;
        rangeCounts_.push_back(count);
        rangeOffsets_.push_back(reinterpret_cast<const void*>(std::uintptr_t(first) * indexBytes));
        drawnCount_ += count;
    }
}

void GpuMesh::drawEverything() {
    ranged_ = false;
    rangeCounts_.clear();
    rangeOffsets_.clear();
    drawnCount_ = indexCount_;
}

void GpuMesh::upload(const Mesh& mesh) {
    if (!vao_) {
        glGenVertexArrays(1, &vao_);
        glGenBuffers(1, &vbo_);
        glGenBuffers(1, &ebo_);
    }
    const std::size_t n = mesh.positions.size();
    // 28 bytes a vertex: position as floats, the normal packed into 10-bit parts, uv as floats and
    // the colour as bytes (the driver keeps its own copy of every buffer, so size counts twice).
    struct Packed {
        float x, y, z;
        std::uint32_t normal;
        float u, v;
        std::uint8_t r, g, b, a;
    };
    static_assert(sizeof(Packed) == 28);
    auto tenBits = [](float f) { return std::uint32_t(int(std::round(std::clamp(f, -1.0f, 1.0f) * 511.0f)) & 0x3FF); };
    auto byte = [](float f) { return std::uint8_t(std::lround(std::clamp(f, 0.0f, 1.0f) * 255.0f)); };
    std::vector<Packed> data(n);
    for (std::size_t i = 0; i < n; ++i) {
        Vec3 p = mesh.positions[i];
        Vec3 nm = i < mesh.normals.size() ? mesh.normals[i] : kUp;
        Vec2 uv = i < mesh.uvs.size() ? mesh.uvs[i] : Vec2(0.0f);
        Vec4 c = i < mesh.colors.size() ? mesh.colors[i] : Vec4(1.0f);
        data[i] = {p.x,       p.y,      p.z,       tenBits(nm.x) | tenBits(nm.y) << 10 | tenBits(nm.z) << 20,
                   uv.x,      uv.y,     byte(c.r), byte(c.g),
                   byte(c.b), byte(c.a)};
    }
    // Drop indices that point past the vertex list rather than read outside the buffer.
    std::vector<std::uint32_t> indices;
    indices.reserve(mesh.indices.size());
    float longest = 0;
    for (std::size_t t = 0; t + 2 < mesh.indices.size(); t += 3) {
        std::uint32_t a = mesh.indices[t], b = mesh.indices[t + 1], c = mesh.indices[t + 2];
        if (a >= n || b >= n || c >= n) continue;
        indices.insert(indices.end(), {a, b, c});
        const Vec3 &pa = mesh.positions[a], &pb = mesh.positions[b], &pc = mesh.positions[c];
        longest =
            std::max({longest, glm::dot(pb - pa, pb - pa), glm::dot(pc - pb, pc - pb), glm::dot(pa - pc, pa - pc)});
    }
    longestEdge_ = std::sqrt(longest);

    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(data.size() * sizeof(Packed)), data.data(), GL_STATIC_DRAW);
    const GLsizei bytes = GLsizei(sizeof(Packed));
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, bytes, reinterpret_cast<void*>(offsetof(Packed, x)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 4, GL_INT_2_10_10_10_REV, GL_TRUE, bytes,
                          reinterpret_cast<void*>(offsetof(Packed, normal)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, bytes, reinterpret_cast<void*>(offsetof(Packed, u)));
    glEnableVertexAttribArray(3);
    glVertexAttribPointer(3, 4, GL_UNSIGNED_BYTE, GL_TRUE, bytes, reinterpret_cast<void*>(offsetof(Packed, r)));
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ebo_);
    // Two-byte indices when every vertex can be reached with them: the driver keeps its own copy
    // of the index buffer for as long as the mesh is drawn, and most meshes have fewer vertices.
    shortIndices_ = n <= 65536;
    if (shortIndices_) {
        const std::vector<std::uint16_t> narrow(indices.begin(), indices.end());
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(narrow.size() * sizeof(std::uint16_t)), narrow.data(),
                     GL_STATIC_DRAW);
    } else {
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(indices.size() * sizeof(std::uint32_t)), indices.data(),
                     GL_STATIC_DRAW);
    }
    glBindVertexArray(0);
    indexCount_ = GLsizei(indices.size());
    drawEverything();
    version_ = mesh.version;
    mesh.bounds(boundsMin, boundsMax);
    if (n == 0) boundsMin = boundsMax = Vec3(0.0f);
}

void GpuMesh::draw() const {
    if (!drawnCount_) return;
    glBindVertexArray(vao_);
    if (ranged_) {
        glMultiDrawElements(GL_TRIANGLES, rangeCounts_.data(), shortIndices_ ? GL_UNSIGNED_SHORT : GL_UNSIGNED_INT,
                            rangeOffsets_.data(), GLsizei(rangeCounts_.size()));
        return;
    }
    glDrawElements(GL_TRIANGLES, indexCount_, shortIndices_ ? GL_UNSIGNED_SHORT : GL_UNSIGNED_INT, nullptr);
}

void GpuMesh::drawInstanced(GLsizei instances) const {
    if (!drawnCount_ || instances <= 0) return;
    glBindVertexArray(vao_);
    glDrawElementsInstanced(GL_TRIANGLES, indexCount_, shortIndices_ ? GL_UNSIGNED_SHORT : GL_UNSIGNED_INT, nullptr,
                            instances);
}

}  // namespace bd::gl
