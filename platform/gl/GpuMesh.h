// A mesh uploaded to the GPU: one interleaved vertex buffer, an index buffer (two-byte indices when
// the mesh has at most 65,536 vertices) and its vertex array. A mesh can be told to draw only some
// ranges of its indices (the shown members of a static batch), in one multi-draw.
#pragma once

#include <epoxy/gl.h>

#include <cstdint>
#include <vector>

#include "platform/render/Mesh.h"

namespace bd::gl {

class GpuMesh {
public:
    GpuMesh() = default;
    GpuMesh(const GpuMesh&) = delete;
    GpuMesh& operator=(const GpuMesh&) = delete;
    GpuMesh(GpuMesh&& other) noexcept { *this = std::move(other); }
    GpuMesh& operator=(GpuMesh&& other) noexcept;
    ~GpuMesh() { release(); }

    // Uploads (or re-uploads) the mesh data.
    void upload(const Mesh& mesh);
    // Draws every triangle with the bound program.
    void draw() const;
    // Binds the vertex array, so per-instance attributes can be added to it before drawInstanced.
    void bindVertexArray() const { glBindVertexArray(vao_); }
    // Draws every triangle `instances` times with the bound program.
    void drawInstanced(GLsizei instances) const;
    void release();

    // From now on draw only these index ranges (first index and count, in upload order, each
    // within the indices uploaded); drawEverything() goes back to all of them.
    struct Range {
        GLsizei first = 0, count = 0;
    };
    void drawOnly(const std::vector<Range>& ranges);
    void drawEverything();
    // Draws these index ranges now (whatever drawOnly chose), in one multi-draw.
    void drawRanges(const std::vector<Range>& ranges) const;

    // Indices drawn: all uploaded ones, or the sum of the ranges drawn.
    GLsizei indexCount() const { return drawnCount_; }
    std::uint64_t version() const { return version_; }
    // Length of the longest triangle edge, metres of the mesh's own space.
    float longestEdge() const { return longestEdge_; }
    // Local bounds of the uploaded positions.
    Vec3 boundsMin{0.0f}, boundsMax{0.0f};

private:
    GLuint vao_ = 0, vbo_ = 0, ebo_ = 0;
    GLsizei indexCount_ = 0;
    GLsizei drawnCount_ = 0;
    bool ranged_ = false;
    std::vector<GLsizei> rangeCounts_;
    std::vector<const void*> rangeOffsets_;
    // drawRanges' lists, kept between calls.
    mutable std::vector<GLsizei> drawCounts_;
    mutable std::vector<const void*> drawOffsets_;
    std::uint64_t version_ = 0;
    float longestEdge_ = 0;
    bool shortIndices_ = false;  // indices stored in two bytes
};

}  // namespace bd::gl
