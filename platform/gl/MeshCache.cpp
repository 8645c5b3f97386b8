// Mesh upload cache keyed by mesh identity.
#include "platform/gl/MeshCache.h"

namespace bd::gl {

GpuMesh& MeshCache::get(const MeshPtr& mesh) {
    Entry& e = entries_[mesh.get()];
    // The same address may now belong to a new mesh: the weak pointer tells them apart.
    if (e.source.lock() != mesh) {
        e.source = mesh;
        e.gpu.upload(*mesh);
    } else if (e.gpu.version() != mesh->version) {
        e.gpu.upload(*mesh);
    }
    return e.gpu;
}

void MeshCache::collect() {
    std::erase_if(entries_, [](const auto& kv) { return kv.second.source.expired(); });
}

}  // namespace bd::gl
