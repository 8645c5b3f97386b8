// The game's scenes by index: 0 the menu, 1 the driving scene, 2 the test track.
#pragma once

namespace bd {
class SceneRegistry;
}

namespace scenes {

inline constexpr int kMenuScene = 0;
inline constexpr int kDrivingScene = 1;
inline constexpr int kTestTrackScene = 2;

// Registers every scene the game has with its builder.
void registerScenes(bd::SceneRegistry& registry);

}  // namespace scenes
