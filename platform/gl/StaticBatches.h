// Static geometry merged by look: every shown static renderer's mesh is moved into world space,
// its material's colour baked into its vertices, and appended to one mesh per look (program,
// texture, pattern, emission) and map cell, so the whole island draws in a few dozen calls.
// Rebuilt only when the set of static renderers (or a colour of theirs) changes.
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
    static constexpr float kCellSize = 500.0f;

    // Alpha below which a material is drawn blended.
    static constexpr float kOpaqueAlpha = 0.999f;

    struct Batch {
        // The look drawn with: the first member's material with a white colour (the colours are
        // in the vertices).
        MaterialPtr material;
        bool transparent = false;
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
