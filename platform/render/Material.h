// A shared material: the look a renderer draws with. Renderers hold it by shared pointer, so
// replacing a renderer's material (a lamp lit or unlit, a paint design) is one assignment.
#pragma once

#include <memory>
#include <string>

#include "platform/core/Math.h"

namespace bd {

struct Material {
    std::string name;
    // Base colour, linear RGBA.
    Vec4 color{1.0f};
    // Light the surface gives off by itself (lit lamps), linear RGB; black for none.
    Vec3 emission{0.0f};
    // Optional texture file (PNG/JPEG) under the asset folder; empty for none.
    std::string texture;
    // Procedural texture name drawn by the renderer when no file is given ("asphalt", "grass"...).
    std::string pattern;
    // Ignore lighting (sky, ui-like world signs).
    bool unlit = false;
    // Draw both faces.
    bool doubleSided = false;
    // Small things standing on the land (roadside props, trees, signs): a quality level may draw
    // them less far than the land and the roads.
    bool scenery = false;
    // A finishing touch (the surf's foam along the beach) that a quality level may leave out.
    bool detail = false;
};

using MaterialPtr = std::shared_ptr<Material>;

// A material of one colour (and optional emission).
MaterialPtr makeMaterial(std::string name, Vec4 color, Vec3 emission = Vec3(0.0f));

}  // namespace bd
