// Render meshes cut into square cells of the map, so the renderer can leave the cells out of view
// undrawn: each triangle goes to the cell of its centre. The pieces are sized to fit (no spare
// capacity), as the island's meshes are held for the whole run.
#pragma once

#include <vector>

#include "platform/render/Mesh.h"

namespace scenes {

// Cell sides, metres: roads and roadside props, and the land.
constexpr float kRoadCell = 400.0f;
constexpr float kLandCell = 500.0f;

// The form of the pieces: as the mesh is, or packed (bd::Mesh::pack: no uvs, for meshes drawn
// untextured). The pieces of a packed mesh are packed.
enum class CellForm { asIs, packed };

// The pieces of `mesh` in cells of `cell` metres, in a fixed order of cells.
std::vector<bd::MeshPtr> meshCells(const bd::Mesh& mesh, float cell, CellForm form = CellForm::asIs);
// Frees the spare capacity of a mesh's arrays.
void fitToSize(bd::Mesh& mesh);

}  // namespace scenes
