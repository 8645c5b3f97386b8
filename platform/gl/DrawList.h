// One draw of the world pass as the passes share it: a mesh with its material, its model matrix
// (none for static batches, already in world space), its world bounds and the look it takes.
#pragma once

#include <epoxy/gl.h>

#include <cstddef>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "platform/core/Math.h"
#include "platform/gl/GpuMesh.h"

namespace bd {
struct Material;
}

namespace bd::gl {

// One copy of a mesh in an instanced draw: its model and normal matrices as the vertex stage
// reads them (one after the other, per instance), and its world bounds.
struct DrawInstance {
    glm::mat4 model{1.0f};
    glm::mat3 normal{1.0f};
    Vec3 lo{0.0f}, hi{0.0f};
};

struct DrawEntry {
    // Sort key: distance for opaque surfaces (nearest first), back to front for blended ones.
    float order = 0;
    const Material* material = nullptr;
    const GpuMesh* mesh = nullptr;
    // Null for geometry already in world space.
    const glm::mat4* model = nullptr;
    std::size_t triangles = 0;
    // World bounds.
    Vec3 lo{0.0f}, hi{0.0f};
    // The material's texture (0 for none) and pattern code (0 plain, 1 asphalt, 2 grass, 3 other).
    GLuint texture = 0;
    int pattern = 0;
    // A static batch (the rest are the scene's moving renderers), and for one the index ranges of
    // its pieces in view (null draws the whole mesh).
    bool batched = false;
    const std::vector<GpuMesh::Range>* ranges = nullptr;
    // Takes the shadow test: the surface lies within the shadow map's reach.
    bool shadowed = false;
    // Several copies of the mesh drawn at once (traffic of one kind, the two buses): their
    // instances, and where they start in the frame's instance buffer. None for a single draw.
    const DrawInstance* instances = nullptr;
    int instanceCount = 0;
    std::size_t instanceOffset = 0;
};

// The pattern code of a material's pattern name.
inline int patternCode(const std::string& pattern) {
    if (pattern.empty()) return 0;
    if (pattern == "asphalt" || pattern == "road") return 1;
    if (pattern == "grass" || pattern == "field" || pattern == "ground") return 2;
    return 3;
}

// The numbers of a pattern (code 1..3) in the world program: its noise is read at world x and z
// times `scale` plus height times `lift` (a 64-texel tile), and tints the surface by `base` plus
// `gain` times the noise.
struct PatternLook {
    float scale = 0, lift = 0;
    glm::vec3 base{1.0f}, gain{0.0f};
};
inline PatternLook patternLook(int code) {
    switch (code) {
        case 1:
            return {1.5f / 64.0f, 0.0f, glm::vec3(0.84f), glm::vec3(0.26f)};  // asphalt grain
        // Grass and fields: large soft patches.
        case 2: return {0.12f / 64.0f, 0.0f, {0.78f, 0.84f, 0.80f}, {0.38f, 0.28f, 0.2f}};
        default: return {0.5f / 64.0f, 1.0f / 64.0f, glm::vec3(0.9f), glm::vec3(0.18f)};
    }
}

}  // namespace bd::gl
