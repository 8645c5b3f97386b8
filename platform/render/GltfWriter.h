// Writes a Model as a glTF 2.0 file: one node, one mesh, a primitive per part with positions,
// normals and vertex colours, the buffer inside the file. The same model always gives the same
// text, so a shipped file can be checked against the code that made it.
#pragma once

#include <string>

#include "platform/render/Model.h"

namespace bd {

// glTF JSON text of `model` (the game's left-handed X mirrored into glTF's right-handed frame).
std::string writeGltf(const Model& model, const std::string& generator);

}  // namespace bd
