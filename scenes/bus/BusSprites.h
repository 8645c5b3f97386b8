// The bus's own control shapes for the on-screen sprites: "wheel" (the steering wheel) and
// "pedal" (the pedals), added to a scene that shows them.
#pragma once

namespace bd {
class Scene;
}

namespace scenes {

void addBusSprites(bd::Scene& scene);

}  // namespace scenes
