// The game's own prop models (shelters, passengers, filling station, bus stand, boards, trees,
// tea rows, town shops, bus stop signs, kilometre posts, direction signs, power poles): what tools/make_models writes
// to data/models as glTF, and what the game falls back on when one of those files cannot be used.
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
// The people waiting at a stop: the group model "passengers", and each alone as "passenger_<i>".
inline constexpr int kPassengerFigures = 5;

// Heights above the ground of the text centres on the bus stop sign, a kilometre post and a
// direction sign, metres (their faces look along -Z).
inline constexpr float kBusStopSignTextHeight = 2.45f;
inline constexpr float kKmPostTextHeight = 0.78f;
inline constexpr float kDirectionSignTextHeight = 2.9f;
// A power pole's height and where its wires hang across it (the pole's local Z), metres.
inline constexpr float kPowerPoleHeight = 9.0f;
inline constexpr float kPowerWireOffsets[] = {-0.75f, 0.0f, 0.75f};

// Every prop model, by file name (without ".gltf"). Always the same models in the same order.
std::vector<bd::Model> makePropModels();

// Where waiting passenger `i` stands in the group model (the shelter's space, +Z toward the road).
bd::Vec3 passengerSpot(int i);

// A placement at `p` turned `yawDegrees` about +Y.
glm::mat4 propAt(bd::Vec3 p, float yawDegrees = 0.0f);
// Appends a box of `size` (centred) moved by `xf` and tinted `color`.
void addBox(bd::Mesh& mesh, const glm::mat4& xf, bd::Vec3 size, bd::Vec4 color);

}  // namespace scenes
