// The bus's paint: the body, window and wheel designs and the panels they go on. The driving bus and
// the garage bus both use them, so a design looks the same in the garage and on the road.
#pragma once

#include <string>
#include <vector>

#include "platform/core/Math.h"

#include "platform/render/Material.h"

namespace bd {
class MeshRenderer;
class Scene;
class SceneObject;
}  // namespace bd

namespace scenes {

// Body designs 0 to 3.
std::vector<bd::MaterialPtr> bodyDesigns();
// Window designs 0 to 6.
std::vector<bd::MaterialPtr> windowDesigns();
// Wheel designs 0 (the standard steel rim) to 4.
std::vector<bd::MaterialPtr> wheelDesigns();

// The livery panels that carry the body design, all nine as one renderer ("livery") painted with
// `look`: the design goes on all of them at once, in the garage and on the road.
bd::MeshRenderer& buildLivery(bd::Scene& scene, bd::SceneObject& bus, const bd::MaterialPtr& look);
// One wheel of the bus at `at` under `bus`, named `name`: a black tyre, and a rim child (`name`
// "Rim") that carries the wheel design, painted with `rimLook`. Gives the rim's renderer.
bd::MeshRenderer& buildWheel(bd::Scene& scene, bd::SceneObject& bus, const std::string& name, bd::Vec3 at,
                             const bd::MaterialPtr& rimLook);

// The windscreen sticker that carries the window design.
bd::MeshRenderer& buildWindowSticker(bd::Scene& scene, bd::SceneObject& bus, const bd::MaterialPtr& look);

}  // namespace scenes
