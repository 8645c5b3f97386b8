// Static batching by look and cell, material colours baked into the vertices.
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

bool StaticBatches::update(const std::vector<MeshRenderer*>& renderers) {
    std::uint64_t sig = renderers.size();
    auto bits = [](float f) {
        std::uint32_t u;
        std::memcpy(&u, &f, sizeof u);
        return std::uint64_t(u);
    };
    for (MeshRenderer* r : renderers) {
        const Material& m = *r->sharedMaterial;
        sig = mix(sig, std::uint64_t(reinterpret_cast<std::uintptr_t>(r)));
        sig = mix(sig, std::uint64_t(reinterpret_cast<std::uintptr_t>(&m)));
        sig = mix(sig, std::uint64_t(reinterpret_cast<std::uintptr_t>(r->mesh.get())));
        sig = mix(sig, r->mesh->version * 2 + (r->castShadows ? 1 : 0));
        // The colour is baked into the batch, so a material repainted in place rebuilds it.
        sig = mix(sig, bits(m.color.r) ^ bits(m.color.g) << 32);
        sig = mix(sig, bits(m.color.b) ^ bits(m.color.a) << 32);
    }
    if (sig == signature_ && !(renderers.empty() && !batches_.empty())) return false;
    signature_ = sig;

    // Materials that draw with the same program and differ only in colour share a batch: their
    // colour goes into the vertices, so a cell of houses in ten paints is one draw, not ten.
    using Key = std::tuple<std::string, std::string, bool, float, float, float, bool, bool, int, int>;
    struct Group {
        MaterialPtr look;
        bool castShadows = true;
        bool transparent = false;
        Mesh mesh;
    };
    std::map<Key, Group> groups;
    for (MeshRenderer* r : renderers) {
        const Material& material = *r->sharedMaterial;
        glm::mat4 m = r->transform().localToWorld();
        Vec3 lo, hi;
        r->mesh->bounds(lo, hi);
        Vec3 centre = Vec3(m * Vec4((lo + hi) * 0.5f, 1.0f));
        int cx = int(std::floor(centre.x / kCellSize)), cz = int(std::floor(centre.z / kCellSize));
        bool transparent = material.color.a < kOpaqueAlpha;
        Key key{material.texture, material.pattern,  material.unlit, material.emission.r, material.emission.g,
                material.emission.b, transparent, r->castShadows,  cx, cz};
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
        g.mesh.append(*r->mesh, m);
        g.mesh.colors.resize(g.mesh.positions.size(), Vec4(1.0f));
        for (std::size_t i = first; i < g.mesh.colors.size(); ++i) g.mesh.colors[i] *= material.color;
    }
    batches_.clear();
    for (auto& [key, g] : groups) {
        auto b = std::make_unique<Batch>();
        b->material = g.look;
        b->castShadows = g.castShadows;
        b->transparent = g.transparent;
        b->mesh.upload(g.mesh);
        b->min = b->mesh.boundsMin;
        b->max = b->mesh.boundsMax;
        b->triangles = g.mesh.triangleCount();
        batches_.push_back(std::move(b));
    }
    return true;
}

}  // namespace bd::gl
