// A model: the meshes of one prop, building or vehicle, one part per material, as loaded from a
// glTF 2.0 file (or made in code). Colours are per vertex; a part may be drawn double-sided
// (leaves, fronds).
#pragma once

#include <string>
#include <vector>

#include "platform/render/Mesh.h"

namespace bd {

struct ModelPart {
    std::string material;
    MeshPtr mesh;
    bool doubleSided = false;
};

struct Model {
    std::string name;
    std::vector<ModelPart> parts;

    // Triangles of every part.
    std::size_t triangleCount() const;
    // The part drawn with `material`, made when missing.
    ModelPart& part(const std::string& material, bool doubleSided = false);
};

}  // namespace bd
