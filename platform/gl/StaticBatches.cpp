// Static batching by material and cell.
#include "platform/gl/StaticBatches.h"

#include <cmath>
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
