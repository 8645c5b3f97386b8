// Mesh upload: positions, packed normals, byte colours and (for textured meshes) uvs interleaved.
#include "platform/gl/GpuMesh.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <vector>

#include "platform/gl/WorkCounters.h"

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

namespace {

// 28 bytes a vertex for textured surfaces: the packed vertex with its uv as floats in between.
struct TexturedVertex {
    Vec3 position;
    std::uint32_t normal;
    float u, v;
    std::uint8_t color[4];
};
static_assert(sizeof(TexturedVertex) == 28);

// The index buffer's contents: the triangles whose corners are all vertices (the others are left
// out rather than read outside the buffer), in two bytes each when every vertex can be reached.
template <class Index>
std::vector<Index> validIndices(const Mesh& mesh, float& longestEdge) {
    const std::size_t n = mesh.vertexCount();
    std::vector<Index> out;
    out.reserve(mesh.indexCount());
    float longest = 0;
    for (std::size_t t = 0; t + 2 < mesh.indexCount(); t += 3) {
        const std::uint32_t a = mesh.indexAt(t), b = mesh.indexAt(t + 1), c = mesh.indexAt(t + 2);
        if (a >= n || b >= n || c >= n) continue;
        out.insert(out.end(), {Index(a), Index(b), Index(c)});
        const Vec3 pa = mesh.positionAt(a), pb = mesh.positionAt(b), pc = mesh.positionAt(c);
        longest =
            std::max({longest, glm::dot(pb - pa, pb - pa), glm::dot(pc - pb, pc - pb), glm::dot(pa - pc, pa - pc)});
    }
    longestEdge = std::sqrt(longest);
    return out;
}

}  // namespace

void GpuMesh::upload(const Mesh& mesh) {
    WorkCounters& work = workCounters();
    ++work.meshUploads;
    WorkTimer timer(work.uploadMs);
    if (!vao_) {
        glGenVertexArrays(1, &vao_);
        glGenBuffers(1, &vbo_);
        glGenBuffers(1, &ebo_);
    }
    const std::size_t n = mesh.vertexCount();
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    // The driver keeps its own copy of every buffer (on software GL in the process's memory), so
    // a mesh without uvs goes up in 20 bytes a vertex, one with them in 28.
    GLsizei stride = GLsizei(sizeof(PackedVertex));
    if (mesh.isPacked()) {
        glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(n * sizeof(PackedVertex)), mesh.packed.data(), GL_STATIC_DRAW);
    } else if (mesh.uvs.empty()) {
        std::vector<PackedVertex> data(n);
        for (std::size_t i = 0; i < n; ++i)
            data[i] = packVertex(mesh.positions[i], i < mesh.normals.size() ? mesh.normals[i] : kUp,
                                 i < mesh.colors.size() ? mesh.colors[i] : Vec4(1.0f));
        glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(n * sizeof(PackedVertex)), data.data(), GL_STATIC_DRAW);
    } else {
        stride = GLsizei(sizeof(TexturedVertex));
        std::vector<TexturedVertex> data(n);
        for (std::size_t i = 0; i < n; ++i) {
            const PackedVertex p = packVertex(mesh.positions[i], i < mesh.normals.size() ? mesh.normals[i] : kUp,
                                              i < mesh.colors.size() ? mesh.colors[i] : Vec4(1.0f));
            const Vec2 uv = i < mesh.uvs.size() ? mesh.uvs[i] : Vec2(0.0f);
            data[i] = {p.position, p.normal, uv.x, uv.y, {p.color[0], p.color[1], p.color[2], p.color[3]}};
        }
        glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(n * sizeof(TexturedVertex)), data.data(), GL_STATIC_DRAW);
    }
    const bool textured = stride == GLsizei(sizeof(TexturedVertex));
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, nullptr);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 4, GL_INT_2_10_10_10_REV, GL_TRUE, stride, reinterpret_cast<void*>(12));
    // Without uvs (an untextured surface, whose shader never reads them) the uv attribute reads
    // the position's first two floats: a disabled attribute would make the driver feed its
    // constant value on every draw.
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(textured ? 16 : 0));
    glEnableVertexAttribArray(3);
    glVertexAttribPointer(3, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride, reinterpret_cast<void*>(textured ? 24 : 16));
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ebo_);
    // Two-byte indices when every vertex can be reached with them: the driver keeps its own copy
    // of the index buffer for as long as the mesh is drawn, and most meshes have fewer vertices.
    shortIndices_ = n <= 65536;
    std::size_t indexCount = 0;
    if (shortIndices_) {
        const std::vector<std::uint16_t> narrow = validIndices<std::uint16_t>(mesh, longestEdge_);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(narrow.size() * sizeof(std::uint16_t)), narrow.data(),
                     GL_STATIC_DRAW);
        indexCount = narrow.size();
    } else {
        const std::vector<std::uint32_t> wide = validIndices<std::uint32_t>(mesh, longestEdge_);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(wide.size() * sizeof(std::uint32_t)), wide.data(),
                     GL_STATIC_DRAW);
        indexCount = wide.size();
    }
    glBindVertexArray(0);
    indexCount_ = GLsizei(indexCount);
    work.meshBytes += n * std::size_t(stride) + indexCount * (shortIndices_ ? 2 : 4);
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

void GpuMesh::drawRanges(const std::vector<Range>& ranges) const {
    drawCounts_.clear();
    drawOffsets_.clear();
    const std::size_t indexBytes = shortIndices_ ? sizeof(std::uint16_t) : sizeof(std::uint32_t);
    for (const Range& r : ranges) {
        // Ranges past the uploaded indices are cut to them, as drawOnly's are.
        const GLsizei first = std::clamp(r.first, GLsizei(0), indexCount_);
        const GLsizei count = std::clamp(r.count, GLsizei(0), indexCount_ - first);
        if (count == 0) continue;
        drawCounts_.push_back(count);
        drawOffsets_.push_back(reinterpret_cast<const void*>(std::uintptr_t(first) * indexBytes));
    }
    if (drawCounts_.empty()) return;
    glBindVertexArray(vao_);
    const GLenum type = shortIndices_ ? GL_UNSIGNED_SHORT : GL_UNSIGNED_INT;
    if (drawCounts_.size() == 1) {
        glDrawElements(GL_TRIANGLES, drawCounts_[0], type, drawOffsets_[0]);
        return;
    }
    glMultiDrawElements(GL_TRIANGLES, drawCounts_.data(), type, drawOffsets_.data(), GLsizei(drawCounts_.size()));
}

void GpuMesh::drawInstanced(GLsizei instances) const {
    if (!drawnCount_ || instances <= 0) return;
    glBindVertexArray(vao_);
    glDrawElementsInstanced(GL_TRIANGLES, indexCount_, shortIndices_ ? GL_UNSIGNED_SHORT : GL_UNSIGNED_INT, nullptr,
                            instances);
}

}  // namespace bd::gl
