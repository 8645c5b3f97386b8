// Static geometry merged by material: every shown static renderer's mesh is moved into world
// space and appended to one mesh per material and map cell, so the whole island draws in a few
// hundred calls. Rebuilt only when the set of static renderers changes.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/gl/GpuMesh.h"
#include "platform/render/Material.h"

namespace bd {
class MeshRenderer;
}

namespace bd::gl {

class StaticBatches {
public:
    // Side of a map cell, metres: batches of one cell are culled together.
    static constexpr float kCellSize = 250.0f;

    struct Batch {
        MaterialPtr material;
        bool castShadows = true;
        GpuMesh mesh;
        // World bounds.
        Vec3 min{0.0f}, max{0.0f};
        std::size_t triangles = 0;
    };

    // Rebuilds the batches when `renderers` (the shown static ones) differ from the last build;
    // true when it rebuilt.
    bool update(const std::vector<MeshRenderer*>& renderers);
    const std::vector<std::unique_ptr<Batch>>& batches() const { return batches_; }

private:
    std::uint64_t signature_ = 0;
    std::vector<std::unique_ptr<Batch>> batches_;
};

}  // namespace bd::gl
