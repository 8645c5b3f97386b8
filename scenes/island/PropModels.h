// The game's own prop models (shelters, passengers, filling station, bus stand, boards, trees,
// tea rows, town shops): what tools/make_models writes to data/models as glTF, and what the game
// falls back on when one of those files cannot be used.
#pragma once

#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "platform/render/Model.h"

namespace scenes {

// The generator named in the files tools/make_models writes.
inline constexpr const char* kPropModelGenerator = "busdrive tools/make_models";

inline constexpr int kPalmVariants = 4;
inline constexpr int kBroadTreeVariants = 3;
inline constexpr int kRubberTreeVariants = 2;
inline constexpr int kShopVariants = 6;

// Every prop model, by file name (without ".gltf"). Always the same models in the same order.
std::vector<bd::Model> makePropModels();

// A placement at `p` turned `yawDegrees` about +Y.
glm::mat4 propAt(bd::Vec3 p, float yawDegrees = 0.0f);
// Appends a box of `size` (centred) moved by `xf` and tinted `color`.
void addBox(bd::Mesh& mesh, const glm::mat4& xf, bd::Vec3 size, bd::Vec4 color);

}  // namespace scenes
