// Scene 0, the menu: the driver's name, balance and fuel, the garage with its bus model on a
// turntable seen through four cameras, town and route selection with day or night, the settings
// and how-to-play panels, the two web links, quitting, and the start button that loads the driving
// scene behind the loading panel.
#pragma once

namespace bd {
class Scene;
}

namespace scenes {

// Fills `scene` with the menu. Touches only the scene (safe on the loader's thread); the menu's
// components read the store when the scene starts.
void buildMenuScene(bd::Scene& scene);

}  // namespace scenes
