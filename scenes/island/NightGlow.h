// Marks a road group's night dressing: the object whose renderers glow by night (shop fronts, lamp
// lenses) and where that group's street lamps hang. NightLights shows and lights them.
#pragma once

#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace bd {
class SceneObject;
}

namespace scenes {

class NightGlow : public bd::Component {
public:
    bd::SceneObject* glow = nullptr;
    std::vector<bd::Vec3> streetLamps;
};

}  // namespace scenes
