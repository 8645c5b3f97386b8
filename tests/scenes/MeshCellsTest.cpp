// Cutting meshes into map cells: every triangle lands once, in the cell of its centre, with its
// corners, normals, uvs and colours as they were (packed pieces: as packing keeps them).
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

#include "scenes/island/MeshCells.h"

namespace {

using Corner = std::array<float, 12>;  // position, normal, uv, colour of one corner
using Triangle = std::array<Corner, 3>;

// The corners of every triangle; `asPacked` gives a float mesh's corners as packing keeps them
// (normals to 10 bits, colours to bytes, no uvs), to compare with packed pieces.
std::vector<Triangle> trianglesOf(const bd::Mesh& m, bool asPacked = false) {
    std::vector<Triangle> out;
    for (std::size_t t = 0; t + 2 < m.indexCount(); t += 3) {
        Triangle tri;
        for (int k = 0; k < 3; ++k) {
            const std::uint32_t i = m.indexAt(t + std::size_t(k));
            glm::vec3 p, n;
            glm::vec2 uv(0.0f);
            glm::vec4 c;
            if (m.isPacked()) {
                p = m.packed[i].position;
                n = bd::unpackNormal(m.packed[i].normal);
                c = bd::unpackColor(m.packed[i].color);
            } else if (asPacked) {
                const bd::PackedVertex v = bd::packVertex(m.positions[i], m.normals[i], m.colors[i]);
                p = v.position;
                n = bd::unpackNormal(v.normal);
                c = bd::unpackColor(v.color);
            } else {
                p = m.positions[i];
                n = m.normals[i];
                uv = m.uvs[i];
                c = m.colors[i];
            }
            tri[std::size_t(k)] = {p.x, p.y, p.z, n.x, n.y, n.z, uv.x, uv.y, c.r, c.g, c.b, c.a};
        }
        out.push_back(tri);
    }
    return out;
}

// A strip of quads 30 m wide running across four 100 m cells, sharing vertices between quads.
bd::Mesh strip() {
    bd::Mesh m;
    m.name = "strip";
    for (int i = 0; i <= 12; ++i)
        for (int side = 0; side < 2; ++side) {
            m.positions.push_back({float(i) * 30.0f, float(i), float(side) * 30.0f});
            m.normals.push_back({0, 1, 0});
            m.uvs.push_back({float(i), float(side)});
            m.colors.push_back({float(i) / 12.0f, 0.5f, float(side), 1.0f});
        }
    for (std::uint32_t i = 0; i < 12; ++i) {
        const std::uint32_t a = 2 * i, b = a + 1, c = a + 2, d = a + 3;
        m.indices.insert(m.indices.end(), {a, c, b, b, c, d});
    }
    return m;
}

TEST(MeshCells, EveryTriangleLandsOnceInTheCellOfItsCentre) {
    const bd::Mesh whole = strip();
    const std::vector<bd::MeshPtr> cells = scenes::meshCells(whole, 100.0f);
    ASSERT_EQ(cells.size(), 4u);  // the strip runs 360 m: cells 0..3
    std::vector<Triangle> gathered;
    for (const bd::MeshPtr& cell : cells) {
        EXPECT_EQ(cell->name, "strip");
        // No vertex the cell does not use, and its arrays one per vertex.
        std::vector<bool> used(cell->positions.size(), false);
        for (std::uint32_t i : cell->indices) used.at(i) = true;
        EXPECT_TRUE(std::all_of(used.begin(), used.end(), [](bool u) { return u; }));
        EXPECT_EQ(cell->normals.size(), cell->positions.size());
        EXPECT_EQ(cell->colors.size(), cell->positions.size());
        // Every triangle's centre inside this cell.
        const glm::vec3 first = (cell->positions[cell->indices[0]] + cell->positions[cell->indices[1]] +
                                 cell->positions[cell->indices[2]]) /
                                3.0f;
        const int column = int(std::floor(first.x / 100.0f));
        for (std::size_t t = 0; t + 2 < cell->indices.size(); t += 3) {
            const glm::vec3 c = (cell->positions[cell->indices[t]] + cell->positions[cell->indices[t + 1]] +
                                 cell->positions[cell->indices[t + 2]]) /
                                3.0f;
            EXPECT_EQ(int(std::floor(c.x / 100.0f)), column);
        }
        for (const Triangle& t : trianglesOf(*cell)) gathered.push_back(t);
    }
    std::vector<Triangle> expected = trianglesOf(whole);
    std::sort(expected.begin(), expected.end());
    std::sort(gathered.begin(), gathered.end());
    EXPECT_EQ(gathered, expected);
}

TEST(MeshCells, PackedPiecesHoldTheSameTrianglesWithNoFloatArrays) {
    // Cut packed from a float mesh, and cut from a mesh packed first: the same pieces either way.
    bd::Mesh packedWhole = strip();
    packedWhole.pack();
    // The float arrays' memory goes, not just their contents.
    EXPECT_EQ(packedWhole.positions.capacity() + packedWhole.normals.capacity() + packedWhole.uvs.capacity() +
                  packedWhole.colors.capacity() + packedWhole.indices.capacity(),
              0u);
    const struct {
        const char* what;
        bd::Mesh source;
    } cases[] = {{"float source", strip()}, {"packed source", packedWhole}};
    std::vector<Triangle> expected = trianglesOf(strip(), true);
    std::sort(expected.begin(), expected.end());
    for (const auto& c : cases) {
        const std::vector<bd::MeshPtr> cells = scenes::meshCells(c.source, 100.0f, scenes::CellForm::packed);
        ASSERT_EQ(cells.size(), 4u) << c.what;
        std::vector<Triangle> gathered;
        for (const bd::MeshPtr& cell : cells) {
            EXPECT_TRUE(cell->isPacked()) << c.what;
            EXPECT_TRUE(cell->positions.empty() && cell->normals.empty() && cell->colors.empty()) << c.what;
            EXPECT_TRUE(cell->indices.empty() && !cell->shortIndices.empty()) << c.what << ": two-byte indices";
            bd::Vec3 lo, hi;
            cell->bounds(lo, hi);
            EXPECT_LE(hi.x - lo.x, 130.0f) << c.what << ": one cell and the corners reaching past it";
            for (const Triangle& t : trianglesOf(*cell)) gathered.push_back(t);
        }
        std::sort(gathered.begin(), gathered.end());
        EXPECT_EQ(gathered, expected) << c.what;
    }
}

TEST(MeshCells, TrianglesPointingPastTheVerticesAreLeftOut) {
    bd::Mesh m = strip();
    const std::size_t good = m.triangleCount();
    m.indices.insert(m.indices.end(), {0, 1, 999});
    std::size_t total = 0;
    for (const bd::MeshPtr& cell : scenes::meshCells(m, 100.0f)) total += cell->triangleCount();
    EXPECT_EQ(total, good);
    EXPECT_TRUE(scenes::meshCells(bd::Mesh{}, 100.0f).empty());
}

}  // namespace
