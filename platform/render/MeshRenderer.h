// Draws a mesh with a shared material at its object's pose; switched on and off by `enabled`.
#pragma once

#include "platform/core/Component.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"

namespace bd {

class MeshRenderer : public Component {
public:
    MeshRenderer() = default;
    MeshRenderer(MeshPtr m, MaterialPtr mat) : mesh(std::move(m)), sharedMaterial(std::move(mat)) {}

    MeshPtr mesh;
    MaterialPtr sharedMaterial;
    // Static geometry (roads, ground, scenery) that never moves: the renderer may batch it.
    bool isStatic = false;
    // The mesh is this static renderer's alone: once it is in a batch on the GPU its CPU arrays are
    // let go (the batch draws it from then on, shown or hidden, without building it again).
    bool batchOwnsMesh = false;
    bool castShadows = true;
};

}  // namespace bd
