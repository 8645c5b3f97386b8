// Static batching by look and cell, material colours baked into the vertices, rebuilt cell by cell.
#include "platform/gl/StaticBatches.h"

#include <cmath>
#include <cstring>
#include <string>
#include <map>
#include <tuple>

#include "platform/core/SceneObject.h"
#include "platform/render/MeshRenderer.h"

namespace bd::gl {

namespace {
std::uint64_t mix(std::uint64_t h, std::uint64_t v) {
    h ^= v + 0x9e3779b97f4a7c15ull + (h << 6) + (h >> 2);
    return h;
}

}  // namespace

namespace {
std::uint64_t bitsOf(float f) {
    std::uint32_t u;
    std::memcpy(&u, &f, sizeof u);
    return u;
}

// What a batch depends on in one renderer: itself, its mesh and its version, its material and the
// material's colour (baked into the batch), and whether it casts shadows.
std::uint64_t mixRenderer(std::uint64_t sig, const MeshRenderer& r) {
    const Material& m = *r.sharedMaterial;
    sig = mix(sig, std::uint64_t(reinterpret_cast<std::uintptr_t>(&r)));
    sig = mix(sig, std::uint64_t(reinterpret_cast<std::uintptr_t>(&m)));
    sig = mix(sig, std::uint64_t(reinterpret_cast<std::uintptr_t>(r.mesh.get())));
    sig = mix(sig, r.mesh->version * 2 + (r.castShadows ? 1 : 0));
    sig = mix(sig, bitsOf(m.color.r) ^ bitsOf(m.color.g) << 32);
    return mix(sig, bitsOf(m.color.b) ^ bitsOf(m.color.a) << 32);
}
}  // namespace

bool StaticBatches::update(const std::vector<MeshRenderer*>& renderers) {
    std::uint64_t sig = renderers.size();
    for (MeshRenderer* r : renderers) sig = mixRenderer(sig, *r);
    if (sig == signature_ && !(renderers.empty() && !batches_.empty())) return false;
    signature_ = sig;

    // The renderers by cell, each placed where its bounds' centre was when first seen.
    std::map<Cell, std::vector<MeshRenderer*>> byCell;
    std::unordered_map<const MeshRenderer*, Cell> placed;
    placed.reserve(renderers.size());
    for (MeshRenderer* r : renderers) {
        auto known = cellOf_.find(r);
        Cell cell;
        if (known != cellOf_.end()) {
            cell = known->second;
        } else {
            Vec3 lo, hi;
            r->mesh->bounds(lo, hi);
            Vec3 centre = Vec3(r->transform().localToWorld() * Vec4((lo + hi) * 0.5f, 1.0f));
            cell = {int(std::floor(centre.x / kCellSize)), int(std::floor(centre.z / kCellSize))};
        }
        placed[r] = cell;
        byCell[cell].push_back(r);
    }
    cellOf_ = std::move(placed);

    lastCellsBuilt_ = 0;
    for (auto it = cells_.begin(); it != cells_.end();) it = byCell.count(it->first) ? std::next(it) : cells_.erase(it);
    for (auto& [cell, members] : byCell) {
        std::uint64_t cellSig = members.size();
        for (MeshRenderer* r : members) cellSig = mixRenderer(cellSig, *r);
        CellBatches& c = cells_[cell];
        if (c.signature == cellSig && !c.batches.empty()) continue;
        c.signature = cellSig;
        c.batches = build(members);
        ++lastCellsBuilt_;
    }
    batches_.clear();
    for (auto& [cell, c] : cells_)
        for (auto& b : c.batches) batches_.push_back(b.get());
    return true;
}

std::vector<std::unique_ptr<StaticBatches::Batch>> StaticBatches::build(const std::vector<MeshRenderer*>& renderers) {
    // Materials that draw with the same program and differ only in colour share a batch: their
    // colour goes into the vertices, so a cell of houses in ten paints is one draw, not ten.
    using Key = std::tuple<std::string, std::string, bool, float, float, float, bool, bool>;
    struct Group {
        MaterialPtr look;
        bool castShadows = true;
        bool transparent = false;
        Mesh mesh;
    };
    std::map<Key, Group> groups;
    for (MeshRenderer* r : renderers) {
        const Material& material = *r->sharedMaterial;
        bool transparent = material.color.a < kOpaqueAlpha;
        Key key{material.texture, material.pattern, material.unlit, material.emission.r,
                material.emission.g, material.emission.b, transparent, r->castShadows};
        auto [it, fresh] = groups.try_emplace(key);
        Group& g = it->second;
        if (fresh) {
            g.look = std::make_shared<Material>(material);
            g.look->name = "batch of " + material.name;
            g.look->color = Vec4(1.0f);
            g.castShadows = r->castShadows;
            g.transparent = transparent;
        }
        std::size_t first = g.mesh.positions.size();
        g.mesh.append(*r->mesh, r->transform().localToWorld());
        g.mesh.colors.resize(g.mesh.positions.size(), Vec4(1.0f));
        for (std::size_t i = first; i < g.mesh.colors.size(); ++i) g.mesh.colors[i] *= material.color;
    }
    std::vector<std::unique_ptr<Batch>> out;
    for (auto& [key, g] : groups) {
        auto b = std::make_unique<Batch>();
        b->material = g.look;
        b->castShadows = g.castShadows;
        b->transparent = g.transparent;
        b->mesh.upload(g.mesh);
        b->min = b->mesh.boundsMin;
        b->max = b->mesh.boundsMax;
        b->triangles = g.mesh.triangleCount();
        out.push_back(std::move(b));
    }
    return out;
}

}  // namespace bd::gl
