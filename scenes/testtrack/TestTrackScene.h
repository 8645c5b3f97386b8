// The test track: a closed road loop with a long straight and two curves, the bus on it, its pedals,
// steering panels, speed label, reset panel, chase camera and sun. Built as data; runs headless.
#pragma once

namespace bd {
class Scene;
}

namespace scenes {

// Fills `scene` with the test track. Touches only the scene (safe on a loading thread).
void buildTestTrack(bd::Scene& scene);

}  // namespace scenes
