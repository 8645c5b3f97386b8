// Static geometry merged by look: every shown static renderer's mesh is moved into world space,
// its material's colour baked into its vertices, and appended to one mesh per look (program,
// texture, pattern, emission) and map cell, so the whole island draws in a few dozen calls.
// When the set of static renderers (or a colour of theirs) changes, only the cells whose members
// changed are built again, so an object shown or hidden in play costs one cell, not the island.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <unordered_map>
#include <utility>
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

    // Rebuilds the batches of the cells whose shown static renderers differ from the last build;
    // true when any cell was rebuilt.
    bool update(const std::vector<MeshRenderer*>& renderers);
    const std::vector<const Batch*>& batches() const { return batches_; }
    // Cells built by the last update that rebuilt anything (for tests and benchmarks).
    int lastCellsBuilt() const { return lastCellsBuilt_; }

private:
    using Cell = std::pair<int, int>;
    struct CellBatches {
        std::uint64_t signature = 0;
        std::vector<std::unique_ptr<Batch>> batches;
    };
    // The batches of one cell's renderers.
    static std::vector<std::unique_ptr<Batch>> build(const std::vector<MeshRenderer*>& renderers);

    std::uint64_t signature_ = 0;
    std::map<Cell, CellBatches> cells_;
    // The cell each renderer was placed in when first seen.
    std::unordered_map<const MeshRenderer*, Cell> cellOf_;
    std::vector<const Batch*> batches_;
    int lastCellsBuilt_ = 0;
};

}  // namespace bd::gl
