// Static geometry merged by look: every static renderer's mesh is moved into world space, its
// material's colour baked into its vertices, and appended to one mesh per look (program, texture,
// pattern, emission) and map cell, so the whole island draws in a few dozen calls.
// A renderer is batched when first shown. Each batch knows the index range of every member, so
// showing or hiding an object later only changes which ranges are drawn: nothing is built again,
// and a renderer that owns its mesh
// (`batchOwnsMesh`) can let the mesh's CPU arrays go once they are on the GPU. Renderers new to a
// cell are batched on their own beside the cell's earlier batches; a member whose look changes
// (material, colour, mesh version, shadows) has its batches built again.
// Given where the camera is and how far it sees, only the cells within sight are built: the rest
// wait, shown but undrawn, until the camera comes near them (an island's far cells would otherwise
// all be built, and sent to the driver, in the first frame).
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

    // Side of the squares a member's triangles are grouped by within its range, metres: the
    // renderer leaves out the squares out of view (a cell is drawn in one call either way).
    static constexpr float kPieceSize = 100.0f;

    // One square's triangles of a member: their indices in the batch and their world bounds.
    struct Piece {
        GLsizei first = 0, count = 0;
        Vec3 lo{0.0f}, hi{0.0f};
    };

    struct Member {
        const MeshRenderer* renderer = nullptr;
        GLsizei first = 0, count = 0;  // its indices in the batch
        std::vector<Piece> pieces;      // the same indices, square by square
    };

    struct Batch {
        // The look drawn with: the first member's material with a white colour (the colours are
        // in the vertices).
        MaterialPtr material;
        bool transparent = false;
        bool castShadows = true;
        GpuMesh mesh;
        // World bounds of every member, shown or not.
        Vec3 min{0.0f}, max{0.0f};
        // Triangles of the members shown, and their pieces in index order.
        std::size_t triangles = 0;
        std::vector<Member> members;
        std::vector<Piece> shownPieces;
    };

    // Brings the batches up to date with the scene's static renderers (shown and hidden: a hidden
    // one stays in its batch, undrawn); true when anything was built or a member shown or hidden.
    bool update(const std::vector<MeshRenderer*>& renderers);
    // The same, building only the cells whose members' bounds come within `reach` metres of `eye`
    // (the others are built by a later update that finds them within reach).
    bool update(const std::vector<MeshRenderer*>& renderers, Vec3 eye, float reach);
    // Cells with shown members waiting to come within reach.
    std::size_t cellsWaiting() const { return waiting_.size(); }
    // The batches with at least one shown member.
    const std::vector<const Batch*>& batches() const { return batches_; }
    // Cells built by the last update that changed anything (for tests and benchmarks).
    int lastCellsBuilt() const { return lastCellsBuilt_; }

private:
    using Cell = std::pair<int, int>;
    // Renderers batched together (at one time, in one cell) and their batches.
    struct Part {
        std::vector<const MeshRenderer*> members;
        std::vector<std::unique_ptr<Batch>> batches;
    };
    struct Seen {
        Cell cell;
        std::uint64_t look = 0;
        bool batched = false;  // in a part (it has been shown)
        Vec3 lo{0.0f}, hi{0.0f};  // world bounds when first seen
    };
    // The world bounds of a cell's shown members that wait for the camera.
    struct Waiting {
        Cell cell;
        Vec3 lo, hi;
    };
    bool waitingInReach(Vec3 eye, float reach) const;
    // The batches of a set of renderers; lets go of the meshes their renderers own.
    static std::vector<std::unique_ptr<Batch>> build(const std::vector<MeshRenderer*>& renderers);
    // Which ranges of every batch to draw, from who is present and shown.
    void showMembers(const std::unordered_map<const MeshRenderer*, bool>& shown);

    std::uint64_t signature_ = 0, shownSignature_ = 0;
    bool built_ = false;
    std::map<Cell, std::vector<Part>> cells_;
    std::unordered_map<const MeshRenderer*, Seen> seen_;
    std::vector<const Batch*> batches_;
    std::vector<Waiting> waiting_;
    int lastCellsBuilt_ = 0;
};

}  // namespace bd::gl
