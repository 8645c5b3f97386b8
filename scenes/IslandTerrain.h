// The land and sea around the roads: a height grid that meets every road a little below its verge,
// rolls into hills away from the roads, falls under the sea beyond Sri Lanka's west and south coast,
// and a sea plane. Plain world meshes with per-vertex colours (grass inland, sand at the shore).
#pragma once

#include <glm/glm.hpp>
#include <vector>

#include "world/Mesh.h"
#include "world/WorldData.h"

namespace scenes {

struct IslandTerrain {
    world::Mesh land;
    std::vector<glm::vec4> landColors;  // one per land vertex
    world::Mesh sea;
    // Height of the sea surface, metres.
    static constexpr float kSeaLevel = -1.2f;
};

// Builds the land grid (cells of `cell` metres) and the sea for `world`.
IslandTerrain buildIslandTerrain(const world::World& world, float cell = 40.0f);

}  // namespace scenes
