// Static batching by look and cell, material colours baked into the vertices; shown members drawn
// by their index ranges, so showing or hiding builds nothing.
#include "platform/gl/StaticBatches.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <set>
#include <string>
#include <tuple>

#include "platform/core/SceneObject.h"
#include "platform/gl/WorkCounters.h"
#include "platform/render/MeshRenderer.h"

namespace bd::gl {

namespace {
std::uint64_t mix(std::uint64_t h, std::uint64_t v) {
    h ^= v + 0x9e3779b97f4a7c15ull + (h << 6) + (h >> 2);
    return h;
}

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

// Appends `member` to a batch's mesh, moved by `transform`, its colours times `tint`; an untextured
// batch is built packed (20 bytes a vertex, as it is uploaded). Returns the batch's vertex count.
std::size_t appendMember(Mesh& batch, const Mesh& member, const glm::mat4& transform, Vec4 tint, bool untextured) {
    const std::uint32_t base = std::uint32_t(batch.vertexCount());
    if (!untextured) {
        const std::size_t first = batch.positions.size();
        batch.append(member, transform);
        batch.colors.resize(batch.positions.size(), Vec4(1.0f));
        for (std::size_t i = first; i < batch.colors.size(); ++i) batch.colors[i] *= tint;
        return batch.positions.size();
    }
    const bool asIs = transform == glm::mat4(1.0f) && tint == Vec4(1.0f);
    const glm::mat3 normalMatrix = glm::transpose(glm::inverse(glm::mat3(transform)));
    if (member.isPacked()) {
        if (asIs) {
            batch.packed.insert(batch.packed.end(), member.packed.begin(), member.packed.end());
        } else {
            for (const PackedVertex& v : member.packed)
                batch.packed.push_back(packVertex(Vec3(transform * Vec4(v.position, 1.0f)),
                                                  glm::normalize(normalMatrix * unpackNormal(v.normal)),
                                                  unpackColor(v.color) * tint));
        }
    } else {
        for (std::size_t i = 0; i < member.positions.size(); ++i) {
            const Vec3 n = i < member.normals.size() ? glm::normalize(normalMatrix * member.normals[i]) : kUp;
            const Vec4 c = (i < member.colors.size() ? member.colors[i] : Vec4(1.0f)) * tint;
            batch.packed.push_back(packVertex(Vec3(transform * Vec4(member.positions[i], 1.0f)), n, c));
        }
    }
    for (std::size_t k = 0; k < member.indexCount(); ++k) batch.indices.push_back(base + member.indexAt(k));
    return batch.packed.size();
}

// Sorts the triangles of indices [first, end) of a batch mesh by the square of kPieceSize their
// centre lies in, and returns the squares' runs with their bounds.
std::vector<StaticBatches::Piece> sortIntoPieces(Mesh& batch, std::size_t first, std::size_t end) {
    auto at = [&](std::uint32_t v) { return batch.packed.empty() ? batch.positions[v] : batch.packed[v].position; };
    struct Tri {
        std::int64_t square;
        std::uint32_t a, b, c;
    };
    std::vector<Tri> tris;
    tris.reserve((end - first) / 3);
    for (std::size_t t = first; t + 2 < end; t += 3) {
        const std::uint32_t a = batch.indices[t], b = batch.indices[t + 1], c = batch.indices[t + 2];
        const Vec3 centre = (at(a) + at(b) + at(c)) / 3.0f;
        const auto sx = std::int64_t(std::floor(centre.x / StaticBatches::kPieceSize));
        const auto sz = std::int64_t(std::floor(centre.z / StaticBatches::kPieceSize));
        tris.push_back({sx * 1000003 + sz, a, b, c});
    }
    std::stable_sort(tris.begin(), tris.end(), [](const Tri& x, const Tri& y) { return x.square < y.square; });
    std::vector<StaticBatches::Piece> pieces;
    std::size_t k = first;
    for (std::size_t i = 0; i < tris.size(); ++i) {
        if (i == 0 || tris[i].square != tris[i - 1].square) {
            StaticBatches::Piece p;
            p.first = GLsizei(k);
            p.lo = Vec3(1e30f);
            p.hi = Vec3(-1e30f);
            pieces.push_back(p);
        }
        StaticBatches::Piece& p = pieces.back();
        for (std::uint32_t v : {tris[i].a, tris[i].b, tris[i].c}) {
            batch.indices[k++] = v;
            p.lo = glm::min(p.lo, at(v));
            p.hi = glm::max(p.hi, at(v));
        }
        p.count = GLsizei(k) - p.first;
    }
    return pieces;
}

// Lets go of a mesh's arrays, keeping its name and version (the version still tells a new upload).
void releaseArrays(Mesh& mesh) {
    Mesh empty;
    empty.name = std::move(mesh.name);
    empty.version = mesh.version;
    mesh = std::move(empty);
}
}  // namespace

bool StaticBatches::update(const std::vector<MeshRenderer*>& renderers) {
    return update(renderers, Vec3(0.0f), std::numeric_limits<float>::infinity());
}

bool StaticBatches::waitingInReach(Vec3 eye, float reach) const {
    for (const Waiting& w : waiting_)
        if (glm::distance(glm::clamp(eye, w.lo, w.hi), eye) <= reach) return true;
    return false;
}

bool StaticBatches::update(const std::vector<MeshRenderer*>& renderers, Vec3 eye, float reach) {
    std::uint64_t sig = renderers.size(), shownSig = 0;
    for (MeshRenderer* r : renderers) {
        sig = mixRenderer(sig, *r);
        shownSig = mix(shownSig, r->isActiveAndEnabled() ? 1 : 0);
    }
    if (built_ && sig == signature_ && shownSig == shownSignature_ && !waitingInReach(eye, reach)) return false;
    signature_ = sig;
    shownSignature_ = shownSig;
    built_ = true;
    WorkTimer timer(workCounters().batchMs);

    std::unordered_map<const MeshRenderer*, bool> shown;
    shown.reserve(renderers.size());
    for (MeshRenderer* r : renderers) shown[r] = r->isActiveAndEnabled();
    lastCellsBuilt_ = 0;
    {
        // Each renderer stays in the cell where its bounds' centre was when first seen.
        std::unordered_map<const MeshRenderer*, Seen> now;
        std::unordered_map<const MeshRenderer*, MeshRenderer*> writable;
        std::map<Cell, std::vector<MeshRenderer*>> fresh;
        // The shown newcomers of each cell and their bounds, until it is known which cells are in reach.
        std::map<Cell, std::pair<std::vector<MeshRenderer*>, Waiting>> newcomers;
        now.reserve(renderers.size());
        writable.reserve(renderers.size());
        for (MeshRenderer* r : renderers) {
            writable[r] = r;
            const std::uint64_t look = mixRenderer(0, *r);
            Seen seen;
            if (auto known = seen_.find(r); known != seen_.end()) {
                seen = known->second;
            } else {
                Vec3 lo, hi;
                r->mesh->bounds(lo, hi);
                const glm::mat4 toWorld = r->transform().localToWorld();
                const Vec3 centre = Vec3(toWorld * Vec4((lo + hi) * 0.5f, 1.0f));
                seen.cell = {int(std::floor(centre.x / kCellSize)), int(std::floor(centre.z / kCellSize))};
                seen.lo = Vec3(1e30f);
                seen.hi = Vec3(-1e30f);
                for (int k = 0; k < 8; ++k) {
                    const Vec3 corner =
                        Vec3(toWorld * Vec4(k & 1 ? hi.x : lo.x, k & 2 ? hi.y : lo.y, k & 4 ? hi.z : lo.z, 1.0f));
                    seen.lo = glm::min(seen.lo, corner);
                    seen.hi = glm::max(seen.hi, corner);
                }
            }
            seen.look = look;
            // Batched when first shown: what is never shown (a closed road, another route's
            // objects) costs nothing on the GPU.
            if (!seen.batched && shown[r]) {
                auto [it, added] = newcomers.try_emplace(seen.cell);
                auto& [members, bounds] = it->second;
                if (added) bounds = {seen.cell, seen.lo, seen.hi};
                members.push_back(r);
                bounds.lo = glm::min(bounds.lo, seen.lo);
                bounds.hi = glm::max(bounds.hi, seen.hi);
            }
            now[r] = seen;
        }
        // A cell is built once some of its shown newcomers come within reach; until then they wait
        // (and cost nothing but this look at their bounds).
        waiting_.clear();
        for (auto& [cell, entry] : newcomers) {
            auto& [members, bounds] = entry;
            if (glm::distance(glm::clamp(eye, bounds.lo, bounds.hi), eye) > reach) {
                waiting_.push_back(bounds);
                continue;
            }
            for (MeshRenderer* r : members) now[r].batched = true;
            fresh[cell] = std::move(members);
        }
        std::set<Cell> built;
        for (auto c = cells_.begin(); c != cells_.end();) {
            std::vector<Part>& parts = c->second;
            for (auto p = parts.begin(); p != parts.end();) {
                // Members gone from the scene leave the part (their ranges are never drawn again);
                // a member whose look changed has the part built again.
                std::vector<MeshRenderer*> present;
                bool changed = false;
                for (const MeshRenderer* m : p->members) {
                    auto it = now.find(m);
                    if (it == now.end()) continue;
                    present.push_back(writable[m]);
                    changed = changed || seen_[m].look != it->second.look;
                }
                if (present.empty()) {
                    p = parts.erase(p);
                    continue;
                }
                if (changed) {
                    p->batches = build(present);
                    built.insert(c->first);
                } else if (present.size() != p->members.size()) {
                    for (auto& b : p->batches)
                        std::erase_if(b->members, [&](const Member& m) { return !now.count(m.renderer); });
                }
                p->members.assign(present.begin(), present.end());
                ++p;
            }
            c = parts.empty() ? cells_.erase(c) : std::next(c);
        }
        for (auto& [cell, members] : fresh) {
            // Newcomers join the cell's batches when every member still has its CPU data (one draw
            // per look, as before); else they are batched on their own beside them.
            std::vector<Part>& parts = cells_[cell];
            bool rebuildable = true;
            for (const Part& p : parts)
                for (const MeshRenderer* m : p.members) rebuildable = rebuildable && !writable[m]->batchOwnsMesh;
            if (rebuildable) {
                std::vector<MeshRenderer*> all;
                for (const Part& p : parts)
                    for (const MeshRenderer* m : p.members) all.push_back(writable[m]);
                all.insert(all.end(), members.begin(), members.end());
                parts.clear();
                members = std::move(all);
            }
            Part part;
            part.members.assign(members.begin(), members.end());
            part.batches = build(members);
            parts.push_back(std::move(part));
            built.insert(cell);
        }
        lastCellsBuilt_ = int(built.size());
        if (!built.empty()) ++workCounters().batchUpdates;
        workCounters().batchCellsBuilt += lastCellsBuilt_;
        seen_ = std::move(now);
    }
    showMembers(shown);
    return true;
}

void StaticBatches::showMembers(const std::unordered_map<const MeshRenderer*, bool>& shown) {
    batches_.clear();
    std::vector<GpuMesh::Range> ranges;
    for (auto& [cell, parts] : cells_)
        for (Part& part : parts)
            for (auto& b : part.batches) {
                ranges.clear();
                b->shownPieces.clear();
                bool everyone = true;
                GLsizei drawn = 0;
                for (const Member& m : b->members) {
                    auto it = shown.find(m.renderer);
                    if (it == shown.end() || !it->second) {
                        everyone = false;
                        continue;
                    }
                    if (m.count == 0) continue;
                    b->shownPieces.insert(b->shownPieces.end(), m.pieces.begin(), m.pieces.end());
                    // Neighbouring shown members draw as one range.
                    if (!ranges.empty() && ranges.back().first + ranges.back().count == m.first)
                        ranges.back().count += m.count;
                    else
                        ranges.push_back({m.first, m.count});
                    drawn += m.count;
                }
                b->triangles = std::size_t(drawn / 3);
                if (drawn == 0) continue;
                if (everyone)
                    b->mesh.drawEverything();
                else
                    b->mesh.drawOnly(ranges);
                batches_.push_back(b.get());
            }
}

std::vector<std::unique_ptr<StaticBatches::Batch>> StaticBatches::build(const std::vector<MeshRenderer*>& renderers) {
    // Materials that draw with the same program and differ only in colour share a batch: their
    // colour goes into the vertices, so a cell of houses in ten paints is one draw, not ten.
    // Two-sided surfaces (leaves) batch apart from the rest, whose back faces are culled.
    using Key = std::tuple<std::string, std::string, bool, float, float, float, bool, bool, bool, bool, bool>;
    struct Group {
        MaterialPtr look;
        bool castShadows = true;
        bool transparent = false;
        Mesh mesh;
        std::vector<Member> members;
    };
    std::map<Key, Group> groups;
    for (MeshRenderer* r : renderers) {
        const Material& material = *r->sharedMaterial;
        bool transparent = material.color.a < kOpaqueAlpha;
        Key key{material.texture,    material.pattern,    material.unlit,      material.emission.r,
                material.emission.g, material.emission.b, transparent,         r->castShadows,
                material.scenery,    material.detail,     material.doubleSided};
        auto [it, fresh] = groups.try_emplace(key);
        Group& g = it->second;
        if (fresh) {
            g.look = std::make_shared<Material>(material);
            g.look->name = "batch of " + material.name;
            g.look->color = Vec4(1.0f);
            g.castShadows = r->castShadows;
            g.transparent = transparent;
        }
        const std::size_t firstIndex = g.mesh.indices.size();
        const std::size_t end =
            appendMember(g.mesh, *r->mesh, r->transform().localToWorld(), material.color, material.texture.empty());
        // Triangles pointing past this member's own vertices are left out, so every member's
        // range holds exactly the triangles uploaded for it.
        std::size_t kept = firstIndex;
        for (std::size_t t = firstIndex; t + 2 < g.mesh.indices.size(); t += 3) {
            const std::uint32_t a = g.mesh.indices[t], b = g.mesh.indices[t + 1], c = g.mesh.indices[t + 2];
            if (a >= end || b >= end || c >= end) continue;
            g.mesh.indices[kept++] = a;
            g.mesh.indices[kept++] = b;
            g.mesh.indices[kept++] = c;
        }
        g.mesh.indices.resize(kept);
        g.members.push_back({r, GLsizei(firstIndex), GLsizei(kept - firstIndex), sortIntoPieces(g.mesh, firstIndex, kept)});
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
        b->members = std::move(g.members);
        out.push_back(std::move(b));
        g.mesh = Mesh();  // this group's copy goes before the next is uploaded
    }
    for (MeshRenderer* r : renderers)
        if (r->batchOwnsMesh) releaseArrays(*r->mesh);
    return out;
}

}  // namespace bd::gl
