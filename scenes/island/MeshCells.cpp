// Cutting meshes into map cells.
#include "scenes/island/MeshCells.h"

#include <cmath>
#include <cstdint>
#include <map>
#include <utility>

namespace scenes {

void fitToSize(bd::Mesh& m) {
    m.positions.shrink_to_fit();
    m.normals.shrink_to_fit();
    m.uvs.shrink_to_fit();
    m.colors.shrink_to_fit();
    m.indices.shrink_to_fit();
    m.packed.shrink_to_fit();
    m.shortIndices.shrink_to_fit();
}

std::vector<bd::MeshPtr> meshCells(const bd::Mesh& m, float cell, CellForm form) {
    // First the triangles by cell, then one cell at a time through a single vertex remap, so the
    // cut needs one index table for the whole mesh rather than one per cell (the land has dozens).
    std::map<std::pair<int, int>, std::vector<std::uint32_t>> byCell;
    const std::size_t vertexCount = m.vertexCount();
    for (std::size_t t = 0; t + 2 < m.indexCount(); t += 3) {
        const std::uint32_t a = m.indexAt(t), b = m.indexAt(t + 1), c = m.indexAt(t + 2);
        if (a >= vertexCount || b >= vertexCount || c >= vertexCount) continue;  // a broken triangle is left out
        const glm::vec3 centre = (m.positionAt(a) + m.positionAt(b) + m.positionAt(c)) / 3.0f;
        byCell[{int(std::floor(centre.x / cell)), int(std::floor(centre.z / cell))}].push_back(std::uint32_t(t));
    }
    std::vector<std::uint32_t> remap(vertexCount, UINT32_MAX);
    std::vector<std::uint32_t> used;
    std::vector<bd::MeshPtr> out;
    out.reserve(byCell.size());
    for (const auto& [key, triangles] : byCell) {
        used.clear();
        auto mesh = std::make_shared<bd::Mesh>();
        mesh->name = m.name;
        mesh->indices.reserve(triangles.size() * 3);
        for (std::uint32_t t : triangles)
            for (int k = 0; k < 3; ++k) {
                const std::uint32_t i = m.indexAt(t + std::uint32_t(k));
                if (remap[i] == UINT32_MAX) {
                    remap[i] = std::uint32_t(used.size());
                    used.push_back(i);
                }
                mesh->indices.push_back(remap[i]);
            }
        if (m.isPacked() || form == CellForm::packed) {
            // Packed straight from the source, so no cell is ever held in floats.
            mesh->packed.reserve(used.size());
            for (std::uint32_t i : used) {
                mesh->packed.push_back(
                    m.isPacked() ? m.packed[i]
                                 : bd::packVertex(m.positions[i], i < m.normals.size() ? m.normals[i] : bd::kUp,
                                                  i < m.colors.size() ? m.colors[i] : glm::vec4(1.0f)));
                remap[i] = UINT32_MAX;  // ready for the next cell
            }
            mesh->narrowIndices();
            out.push_back(std::move(mesh));
            continue;
        }
        mesh->positions.reserve(used.size());
        mesh->normals.reserve(used.size());
        if (!m.uvs.empty()) mesh->uvs.reserve(used.size());
        if (!m.colors.empty()) mesh->colors.reserve(used.size());
        for (std::uint32_t i : used) {
            mesh->positions.push_back(m.positions[i]);
            mesh->normals.push_back(i < m.normals.size() ? m.normals[i] : bd::kUp);
            if (!m.uvs.empty()) mesh->uvs.push_back(i < m.uvs.size() ? m.uvs[i] : glm::vec2(0.0f));
            if (!m.colors.empty()) mesh->colors.push_back(i < m.colors.size() ? m.colors[i] : glm::vec4(1.0f));
            remap[i] = UINT32_MAX;  // ready for the next cell
        }
        out.push_back(std::move(mesh));
    }
    return out;
}

}  // namespace scenes
