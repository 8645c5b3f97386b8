// Sprite shapes a game adds for its scene to the built-in ones ("rounded", "circle", "ring",
// "arrow_left", "arrow_right", "bar"): an Image whose `sprite` names one is drawn by that shape.
// A shape is the body of a GLSL function run for every pixel of the quad, with
//   vec2 p       the pixel's offset from the quad's centre, pixels (y up)
//   vec2 h       half the quad's size, pixels;  float r = min(h.x, h.y)
//   float d      out: signed distance to the shape's edge, negative inside (starts at -1)
//   float shade  out: brightness factor (starts at 1)
//   vec4 color   inout: the image's colour
// and the helpers roundBox(p, h, radius), box(p, h), edge(p, a, b), triangle(p, a, b, c).
#pragma once

#include <map>
#include <string>

#include "platform/core/Services.h"

namespace bd {

class Scene;

class SpriteShapes : public SceneService {
public:
    explicit SpriteShapes(Scene&) {}

    // Adds (or replaces) the shape drawn for sprite `name`.
    void add(const std::string& name, std::string glsl) { shapes_[name] = std::move(glsl); }
    // The shape's GLSL body, or null when the scene has no such shape.
    const std::string* find(const std::string& name) const {
        auto it = shapes_.find(name);
        return it == shapes_.end() ? nullptr : &it->second;
    }
    // Every shape by name.
    const std::map<std::string, std::string>& all() const { return shapes_; }

private:
    std::map<std::string, std::string> shapes_;
};

}  // namespace bd
