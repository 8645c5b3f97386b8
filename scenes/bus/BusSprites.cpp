// GLSL bodies of the steering-wheel and pedal sprites (see platform/ui/SpriteShapes.h).
#include "scenes/bus/BusSprites.h"

#include "platform/core/Scene.h"
#include "platform/ui/SpriteShapes.h"

namespace scenes {

void addBusSprites(bd::Scene& scene) {
    auto& shapes = scene.service<bd::SpriteShapes>();
    // Steering wheel: rim, hub and three spokes (left, right, down), with a top marker.
    shapes.add("wheel", R"(
    float rim = abs(length(p) - r * 0.83) - r * 0.13;
    float hub = length(p) - r * 0.24;
    float spokeH = box(p - vec2(0.0, -r * 0.05), vec2(r * 0.78, r * 0.07));
    float spokeV = box(p - vec2(0.0, -r * 0.45), vec2(r * 0.08, r * 0.4));
    float spokes = min(spokeH, spokeV);
    d = min(min(rim, hub), spokes);
    float marker = box(p - vec2(0.0, r * 0.83), vec2(r * 0.05, r * 0.13));
    if (marker < 0.0) color.rgb = mix(color.rgb, vec3(0.95, 0.35, 0.1), 0.9);
    else if (rim < 0.0) shade = 0.9 + 0.2 * (dot(normalize(p + 1e-4), vec2(-0.5, 0.7)));
    else shade = 0.75;
)");
    // Pedal: rounded plate with raised ribs.
    shapes.add("pedal", R"(
    d = roundBox(p, h, r * 0.3);
    vec2 inner = h - vec2(r * 0.22);
    if (box(p, inner) < 0.0 && fract((p.y + h.y) / (h.y * 0.2)) < 0.45) shade = 0.72;
)");
}

}  // namespace scenes
