// A box-shaped part of a vehicle (a lamp, a board, a fitting): every such part shares one unit box,
// scaled to its size by its own object, so the renderer draws all the boxes of one look in one
// instanced call, and a part whose look changes (a lamp lit, an indicator blinking) simply joins
// the call of its new look.
#pragma once

#include <string>

#include "platform/core/Math.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"

namespace bd {
class MeshRenderer;
class Scene;
class SceneObject;
}  // namespace bd

namespace scenes {

// The unit box (1 m a side, centred on its origin) the parts share.
const bd::MeshPtr& unitPartBox();

// A box of `size` centred at `at` under `parent`, named `name`, in `look`. Its object carries the
// size as its scale: the part must have no children.
bd::MeshRenderer& addPartBox(bd::Scene& scene, bd::SceneObject& parent, const std::string& name, bd::Vec3 at,
                             bd::Vec3 size, const bd::MaterialPtr& look);

}  // namespace scenes
