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
}

std::vector<bd::MeshPtr> meshCells(const bd::Mesh& m, float cell) {
    std::map<std::pair<int, int>, std::pair<bd::MeshPtr, std::vector<std::uint32_t>>> byCell;
    for (std::size_t t = 0; t + 2 < m.indices.size(); t += 3) {
        const glm::vec3 c = (m.positions[m.indices[t]] + m.positions[m.indices[t + 1]] + m.positions[m.indices[t + 2]]) / 3.0f;
        auto& [mesh, remap] = byCell[{int(std::floor(c.x / cell)), int(std::floor(c.z / cell))}];
        if (!mesh) {
            mesh = std::make_shared<bd::Mesh>();
            mesh->name = m.name;
            remap.assign(m.positions.size(), UINT32_MAX);
        }
        for (int k = 0; k < 3; ++k) {
            const std::uint32_t i = m.indices[t + std::size_t(k)];
            if (remap[i] == UINT32_MAX) {
                remap[i] = std::uint32_t(mesh->positions.size());
                mesh->positions.push_back(m.positions[i]);
                mesh->normals.push_back(i < m.normals.size() ? m.normals[i] : bd::kUp);
                if (!m.uvs.empty()) mesh->uvs.push_back(m.uvs[i]);
                if (!m.colors.empty()) mesh->colors.push_back(m.colors[i]);
            }
            mesh->indices.push_back(remap[i]);
        }
    }
    std::vector<bd::MeshPtr> out;
    for (auto& [key, entry] : byCell) {
        entry.second = {};  // the remap goes before the next piece is sized
        fitToSize(*entry.first);
        out.push_back(std::move(entry.first));
    }
    return out;
}

}  // namespace scenes
