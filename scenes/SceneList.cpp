// Scene list: the builder for each index.
#include "scenes/SceneList.h"

#include "platform/core/Scene.h"
#include "platform/core/SceneRegistry.h"
#include "scenes/DrivingScene.h"
#include "scenes/MenuScene.h"
#include "scenes/TestTrackScene.h"

namespace scenes {

void registerScenes(bd::SceneRegistry& registry) {
    registry.add(kMenuScene, "menu", buildMenuScene);
    registry.add(kDrivingScene, "driving", buildDrivingScene);
    registry.add(kTestTrackScene, "test track", buildTestTrack);
}

}  // namespace scenes
