// Reads a glTF 2.0 model (.gltf with its buffers, or .glb) with tinygltf into a Model: every
// triangle primitive of the default scene, moved by its node's transform, one part per material,
// its base colour (times COLOR_0 where the file has vertex colours) as the vertex colour.
// Textures are not read: the game's models are coloured per vertex.
#pragma once

#include <optional>
#include <string>

#include "platform/render/Model.h"

namespace bd {

// The model in `path`, or nothing with `error` naming the file and what is wrong with it.
std::optional<Model> loadGltfModel(const std::string& path, std::string& error);

}  // namespace bd
