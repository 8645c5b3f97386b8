// Static batching by material and cell; long triangles are cut so per-vertex fog holds.
#include "platform/gl/StaticBatches.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <tuple>
#include <utility>

#include "platform/core/SceneObject.h"
#include "platform/render/MeshRenderer.h"

namespace bd::gl {

namespace {
std::uint64_t mix(std::uint64_t h, std::uint64_t v) {
    h ^= v + 0x9e3779b97f4a7c15ull + (h << 6) + (h >> 2);
    return h;
}

// Most triangles one batch grows to by cutting; past it long triangles stay whole.
constexpr std::size_t kMaxCutTriangles = 400000;
}  // namespace

void StaticBatches::cutLongEdges(Mesh& mesh, float maxEdge) {
    const std::size_t n = mesh.positions.size();
    if (mesh.normals.size() != n) mesh.normals.resize(n, kUp);
    bool uvs = mesh.uvs.size() == n, colors = mesh.colors.size() == n;
    std::map<std::pair<std::uint32_t, std::uint32_t>, std::uint32_t> middles;
    // The vertex halfway along a-b, shared by both triangles of the edge so no crack opens.
    auto middle = [&](std::uint32_t a, std::uint32_t b) {
        auto key = std::minmax(a, b);
        auto [it, fresh] = middles.try_emplace(key, std::uint32_t(mesh.positions.size()));
        if (!fresh) return it->second;
        mesh.positions.push_back((mesh.positions[a] + mesh.positions[b]) * 0.5f);
        Vec3 nm = mesh.normals[a] + mesh.normals[b];
        mesh.normals.push_back(glm::dot(nm, nm) > 1e-12f ? glm::normalize(nm) : mesh.normals[a]);
        if (uvs) mesh.uvs.push_back((mesh.uvs[a] + mesh.uvs[b]) * 0.5f);
        if (colors) mesh.colors.push_back((mesh.colors[a] + mesh.colors[b]) * 0.5f);
        return it->second;
    };
    const float limit = maxEdge * maxEdge;
    std::vector<std::uint32_t> out;
    out.reserve(mesh.indices.size());
    std::vector<std::array<std::uint32_t, 3>> pending;
    for (std::size_t t = 0; t + 2 < mesh.indices.size(); t += 3) {
        pending.push_back({mesh.indices[t], mesh.indices[t + 1], mesh.indices[t + 2]});
        while (!pending.empty()) {
            auto tri = pending.back();
            pending.pop_back();
            // Rotate the longest edge to the front (keeps the winding), then halve it.
            float best = 0.0f;
            int first = 0;
            for (int e = 0; e < 3; ++e) {
                std::uint32_t a = tri[std::size_t(e)], b = tri[std::size_t((e + 1) % 3)];
                if (a >= mesh.positions.size() || b >= mesh.positions.size()) {
                    best = 0.0f;
                    break;
                }
                Vec3 d = mesh.positions[b] - mesh.positions[a];
                if (glm::dot(d, d) > best) best = glm::dot(d, d), first = e;
            }
            if (best <= limit || out.size() / 3 + pending.size() >= kMaxCutTriangles) {
                out.insert(out.end(), tri.begin(), tri.end());
                continue;
            }
            std::uint32_t a = tri[std::size_t(first)], b = tri[std::size_t((first + 1) % 3)],
                          c = tri[std::size_t((first + 2) % 3)];
            std::uint32_t m = middle(a, b);
            pending.push_back({a, m, c});
            pending.push_back({m, b, c});
        }
    }
    mesh.indices = std::move(out);
}

bool StaticBatches::update(const std::vector<MeshRenderer*>& renderers) {
    std::uint64_t sig = renderers.size();
    for (MeshRenderer* r : renderers) {
        sig = mix(sig, std::uint64_t(reinterpret_cast<std::uintptr_t>(r)));
        sig = mix(sig, std::uint64_t(reinterpret_cast<std::uintptr_t>(r->sharedMaterial.get())));
        sig = mix(sig, std::uint64_t(reinterpret_cast<std::uintptr_t>(r->mesh.get())));
        sig = mix(sig, r->mesh->version * 2 + (r->castShadows ? 1 : 0));
    }
    if (sig == signature_ && !(renderers.empty() && !batches_.empty())) return false;
    signature_ = sig;

    using Key = std::tuple<const Material*, bool, int, int>;
    struct Group {
        MaterialPtr material;
        bool castShadows;
        Mesh mesh;
    };
    std::map<Key, Group> groups;
    for (MeshRenderer* r : renderers) {
        glm::mat4 m = r->transform().localToWorld();
        Vec3 lo, hi;
        r->mesh->bounds(lo, hi);
        Vec3 centre = Vec3(m * Vec4((lo + hi) * 0.5f, 1.0f));
        int cx = int(std::floor(centre.x / kCellSize)), cz = int(std::floor(centre.z / kCellSize));
        Key key{r->sharedMaterial.get(), r->castShadows, cx, cz};
        auto [it, fresh] = groups.try_emplace(key);
        if (fresh) {
            it->second.material = r->sharedMaterial;
            it->second.castShadows = r->castShadows;
        }
        it->second.mesh.append(*r->mesh, m);
    }
    batches_.clear();
    for (auto& [key, g] : groups) {
        cutLongEdges(g.mesh, kMaxEdge);
        auto b = std::make_unique<Batch>();
        b->material = g.material;
        b->castShadows = g.castShadows;
        b->mesh.upload(g.mesh);
        b->min = b->mesh.boundsMin;
        b->max = b->mesh.boundsMax;
        b->triangles = g.mesh.triangleCount();
        batches_.push_back(std::move(b));
    }
    return true;
}

}  // namespace bd::gl
