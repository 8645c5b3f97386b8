// Mesh helpers and procedural shapes.
#include "platform/render/Mesh.h"

#include <cmath>
#include <limits>

#include "platform/core/Assert.h"

namespace bd {

// Joins, measures and packs meshes, and builds simple shapes. A mesh keeps its vertices in
// separate arrays until pack() moves them into one packed array; append() takes either kind as its
// source but only an unpacked one as its target. The shape makers return unpacked meshes, with
// quad() laying their four-cornered faces. append() and pack() raise version once they have
// changed the data.
void Mesh::append(const Mesh& other, const glm::mat4& transform) {
    BD_ASSERT(!isPacked(), "appending to a packed mesh");
    // Taken before any vertex is added: with 24 already here, the other mesh's index 2 becomes 26.
    auto base = std::uint32_t(positions.size());
    // The inverse transpose keeps normals at right angles to their faces under uneven scale,
    // though not at unit length, so they are normalized after it. It needs a transform that
    // flattens no axis.
    glm::mat3 normalMatrix = glm::transpose(glm::inverse(glm::mat3(transform)));
    if (other.isPacked()) {
        // Packed vertices carry no uvs. If this mesh has some, they are first brought level with
        // the positions so that the filler pushed below lands on the right vertex.
        uvs.resize(uvs.empty() ? 0 : positions.size());
        // Vertices that had no colour so far become white, so the colours added next line up with
        // their positions.
        colors.resize(positions.size(), Vec4(1.0f));
        for (const PackedVertex& v : other.packed) {
            positions.push_back(Vec3(transform * Vec4(v.position, 1.0f)));
            normals.push_back(glm::normalize(normalMatrix * unpackNormal(v.normal)));
            if (!uvs.empty()) uvs.push_back(Vec2(0.0f));
            colors.push_back(unpackColor(v.color));
        }
        // A packed mesh may have had its indices moved to shortIndices, so they are read through
        // indexAt() rather than from the array.
        for (std::size_t k = 0; k < other.indexCount(); ++k) indices.push_back(base + other.indexAt(k));
        ++version;
        return;
    }
    for (std::size_t i = 0; i < other.positions.size(); ++i) {
        positions.push_back(Vec3(transform * Vec4(other.positions[i], 1.0f)));
        normals.push_back(i < other.normals.size() ? glm::normalize(normalMatrix * other.normals[i]) : kUp);
        if (!other.uvs.empty() || !uvs.empty()) {
            // The new position is already in, hence the - 1. If 4 vertices without uvs come first,
            // the list grows to 4 and the push makes it 5, level with the positions.
            uvs.resize(positions.size() - 1);
            uvs.push_back(i < other.uvs.size() ? other.uvs[i] : Vec2(0.0f));
        }
        if (!other.colors.empty() || !colors.empty()) {
            colors.resize(positions.size() - 1, Vec4(1.0f));
            colors.push_back(i < other.colors.size() ? other.colors[i] : Vec4(1.0f));
        }
    }
    for (std::uint32_t idx : other.indices) indices.push_back(base + idx);
    ++version;
}

// Covers both ways of storing vertices. A mesh with no vertices leaves min at the largest float
// and max at the lowest, so min > max marks it as empty.
void Mesh::bounds(Vec3& min, Vec3& max) const {
    min = Vec3(std::numeric_limits<float>::max());
    // The negated max(), because min() of a float is the smallest positive value and would hide
    // bounds that lie below zero.
    max = Vec3(-std::numeric_limits<float>::max());
    for (const Vec3& p : positions) {
        min = glm::min(min, p);
        max = glm::max(max, p);
    }
    for (const PackedVertex& v : packed) {
        min = glm::min(min, v.position);
        max = glm::max(max, v.position);
    }
}

// Missing normals become up and missing colours white; uvs are dropped for good. A mesh already
// packed has no positions left, so a second call returns at once.
void Mesh::pack() {
    if (positions.empty()) return;
    std::vector<PackedVertex> out;
    out.reserve(positions.size());
    for (std::size_t i = 0; i < positions.size(); ++i)
        out.push_back(packVertex(positions[i], i < normals.size() ? normals[i] : kUp,
                                 i < colors.size() ? colors[i] : Vec4(1.0f)));
    packed = std::move(out);
    // Swapped out, not assigned `{}` (which would keep their capacity).
    std::vector<Vec3>().swap(positions);
    std::vector<Vec3>().swap(normals);
    std::vector<Vec2>().swap(uvs);
    std::vector<Vec4>().swap(colors);
    // Must follow the filling of packed, as narrowIndices() leaves an unpacked mesh alone.
    narrowIndices();
    ++version;
}

void Mesh::narrowIndices() {
    // 65536 vertices still pass: their highest index is 65535, the largest a 16-bit number holds.
    if (!isPacked() || indices.empty() || packed.size() > 65536) return;
    shortIndices.assign(indices.begin(), indices.end());
    std::vector<std::uint32_t>().swap(indices);
}

namespace meshes {

namespace {
// Splits the face into triangles a, b, c and a, c, d, so the corners must go round in order. Each
// quad gets four vertices of its own, which keeps its normal apart from its neighbours' and the
// edges sharp.
void quad(Mesh& m, Vec3 a, Vec3 b, Vec3 c, Vec3 d, Vec3 n) {
    auto base = std::uint32_t(m.positions.size());
    for (Vec3 p : {a, b, c, d}) {
        m.positions.push_back(p);
        m.normals.push_back(n);
    }
    m.uvs.insert(m.uvs.end(), {Vec2(0, 0), Vec2(1, 0), Vec2(1, 1), Vec2(0, 1)});
    m.indices.insert(m.indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
}
}  // namespace

MeshPtr box(Vec3 size) {
    auto m = std::make_shared<Mesh>();
    m->name = "box";
    // Half sizes, as the box is centred on the origin: size.x 2 spans -1 to 1.
    Vec3 h = size * 0.5f;
    // Each face listed counter-clockwise seen from outside.
    quad(*m, {-h.x, -h.y, h.z}, {h.x, -h.y, h.z}, {h.x, h.y, h.z}, {-h.x, h.y, h.z}, {0, 0, 1});
    quad(*m, {h.x, -h.y, -h.z}, {-h.x, -h.y, -h.z}, {-h.x, h.y, -h.z}, {h.x, h.y, -h.z}, {0, 0, -1});
    quad(*m, {h.x, -h.y, h.z}, {h.x, -h.y, -h.z}, {h.x, h.y, -h.z}, {h.x, h.y, h.z}, {1, 0, 0});
    quad(*m, {-h.x, -h.y, -h.z}, {-h.x, -h.y, h.z}, {-h.x, h.y, h.z}, {-h.x, h.y, -h.z}, {-1, 0, 0});
    quad(*m, {-h.x, h.y, h.z}, {h.x, h.y, h.z}, {h.x, h.y, -h.z}, {-h.x, h.y, -h.z}, {0, 1, 0});
    quad(*m, {-h.x, -h.y, -h.z}, {h.x, -h.y, -h.z}, {h.x, -h.y, h.z}, {-h.x, -h.y, h.z}, {0, -1, 0});
    return m;
}

// Lies along X, centred on the origin. Each segment adds a side quad and a triangle on either cap:
// 10 vertices and 12 indices, so 12 segments make 120 and 144.
MeshPtr cylinderX(float radius, float length, int segments) {
    auto m = std::make_shared<Mesh>();
    m->name = "cylinderX";
    float hx = length * 0.5f;
    for (int i = 0; i < segments; ++i) {
        float a0 = float(i) / float(segments) * 6.2831853f;
        float a1 = float(i + 1) / float(segments) * 6.2831853f;
        Vec3 n0(0, std::cos(a0), std::sin(a0)), n1(0, std::cos(a1), std::sin(a1));
        Vec3 p0 = n0 * radius, p1 = n1 * radius;
        // Side.
        quad(*m, Vec3(-hx, 0, 0) + p0, Vec3(-hx, 0, 0) + p1, Vec3(hx, 0, 0) + p1, Vec3(hx, 0, 0) + p0,
             glm::normalize(n0 + n1));
        // Caps.
        for (float side : {-1.0f, 1.0f}) {
            auto base = std::uint32_t(m->positions.size());
            Vec3 c(side * hx, 0, 0);
            m->positions.insert(m->positions.end(), {c, c + p0, c + p1});
            m->normals.insert(m->normals.end(), 3, Vec3(side, 0, 0));
            m->uvs.insert(m->uvs.end(),
                          {Vec2(0.5f), Vec2(0.5f) + Vec2(n0.y, n0.z) * 0.5f, Vec2(0.5f) + Vec2(n1.y, n1.z) * 0.5f});
            // Counter-clockwise seen from the cap's side: (p0, p1) turns from +Y toward +Z, about +X.
            if (side > 0) {
                m->indices.insert(m->indices.end(), {base, base + 1, base + 2});
            } else {
                m->indices.insert(m->indices.end(), {base, base + 2, base + 1});
            }
        }
    }
    return m;
}

// Stands on y = 0 and rises to height, unlike the centred cylinderX(). Only the top is closed;
// there is no bottom face.
MeshPtr cylinderY(float radius, float height, int segments) {
    auto m = std::make_shared<Mesh>();
    m->name = "cylinderY";
    for (int i = 0; i < segments; ++i) {
        float a0 = float(i) / float(segments) * 6.2831853f;
        float a1 = float(i + 1) / float(segments) * 6.2831853f;
        Vec3 n0(std::sin(a0), 0, std::cos(a0)), n1(std::sin(a1), 0, std::cos(a1));
        quad(*m, n0 * radius, n1 * radius, n1 * radius + Vec3(0, height, 0), n0 * radius + Vec3(0, height, 0),
             glm::normalize(n0 + n1));
        auto base = std::uint32_t(m->positions.size());
        Vec3 top(0, height, 0);
        m->positions.insert(m->positions.end(), {top, top + n0 * radius, top + n1 * radius});
        m->normals.insert(m->normals.end(), 3, kUp);
        m->uvs.insert(m->uvs.end(), 3, Vec2(0.5f));
        m->indices.insert(m->indices.end(), {base, base + 1, base + 2});
    }
    return m;
}

// Lies level in XZ, centred on the origin and facing up. uvTile is the length one texture repeat
// covers and must not be 0.
MeshPtr plane(Vec2 size, float uvTile) {
    auto m = std::make_shared<Mesh>();
    m->name = "plane";
    Vec2 h = size * 0.5f;
    quad(*m, {-h.x, 0, -h.y}, {-h.x, 0, h.y}, {h.x, 0, h.y}, {h.x, 0, -h.y}, kUp);
    // A size of 20 with uvTile 5 gives 4 repeats. These replace the 0..1 uvs from quad() and
    // follow the same corner order.
    float u = size.x / uvTile, v = size.y / uvTile;
    m->uvs = {Vec2(0, 0), Vec2(0, v), Vec2(u, v), Vec2(u, 0)};
    return m;
}

// A fan round vertex 0, facing -Z.
MeshPtr discZ(float radius, int segments) {
    auto m = std::make_shared<Mesh>();
    m->name = "discZ";
    m->positions.push_back(Vec3(0));
    m->normals.push_back(Vec3(0, 0, -1));
    m->uvs.push_back(Vec2(0.5f));
    // One rim vertex more than there are segments: the last repeats the first one's place, so the
    // fan closes without wrapping its indices and the final triangle of 8 segments is 0, 9, 8.
    for (int i = 0; i <= segments; ++i) {
        float a = float(i) / float(segments) * 6.2831853f;
        m->positions.push_back(Vec3(std::cos(a) * radius, std::sin(a) * radius, 0));
        m->normals.push_back(Vec3(0, 0, -1));
        m->uvs.push_back(Vec2(0.5f) + Vec2(std::cos(a), std::sin(a)) * 0.5f);
    }
    // The higher rim index comes first because the rim runs counter-clockwise seen from +Z, and
    // the disc faces the other way.
    for (int i = 1; i <= segments; ++i)
        m->indices.insert(m->indices.end(), {0u, std::uint32_t(i + 1), std::uint32_t(i)});
    return m;
}

}  // namespace meshes
}  // namespace bd
