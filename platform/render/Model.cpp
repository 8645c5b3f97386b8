// Model parts by material.
#include "platform/render/Model.h"

namespace bd {

std::size_t Model::triangleCount() const {
    std::size_t n = 0;
    // A part whose mesh is null counts as zero triangles.
    for (const ModelPart& p : parts) n += p.mesh ? p.mesh->triangleCount() : 0;
    return n;
}

// Material and sidedness together pick the part; the returned reference may dangle once a later
// call adds another, since `parts` can reallocate.
ModelPart& Model::part(const std::string& material, bool doubleSided) {
    for (ModelPart& p : parts)
        if (p.material == material && p.doubleSided == doubleSided) return p;
    parts.push_back({material, std::make_shared<Mesh>(), doubleSided});
    parts.back().mesh->name = name + ":" + material;
    return parts.back();
}

}  // namespace bd
