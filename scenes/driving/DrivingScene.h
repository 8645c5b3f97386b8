// Scene 1, the driving scene on the island: roads by section, land and sea, roadside life, the ten
// route objects with their stops, checkpoints, filling stations, bus stands and map volumes, the six
// start placements, the player bus with its HUD, camera and sun, and one opponent bus per route.
#pragma once

namespace bd {
class Scene;
}

namespace scenes {

// Fills `scene` with the driving scene. Touches only the scene and read-only assets (safe on the
// loader's thread); the island is loaded once per run and reused by later builds.
void buildDrivingScene(bd::Scene& scene);

}  // namespace scenes
