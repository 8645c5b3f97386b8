// Material construction helper.
#include "platform/render/Material.h"

namespace bd {

// Makes a new shared material; fields other than name, colour and emission keep their defaults.
MaterialPtr makeMaterial(std::string name, Vec4 color, Vec3 emission) {
    auto m = std::make_shared<Material>();
    m->name = std::move(name);
    m->color = color;
    m->emission = emission;
    return m;
}

}  // namespace bd
