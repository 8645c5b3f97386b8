// GPU copies of the scene's meshes, uploaded on first use and again when a mesh's version
// changes; copies of meshes nobody holds any more are freed.
#pragma once

#include <memory>
#include <unordered_map>

#include "platform/gl/GpuMesh.h"

namespace bd::gl {

class MeshCache {
public:
    // The GPU copy of `mesh`, current with its data.
    GpuMesh& get(const MeshPtr& mesh);
    // Frees copies of meshes that no longer exist.
    void collect();
    std::size_t size() const { return entries_.size(); }

private:
    struct Entry {
        std::weak_ptr<Mesh> source;
        GpuMesh gpu;
    };
    std::unordered_map<const Mesh*, Entry> entries_;
};

}  // namespace bd::gl
