// Scene list: builders for each index. Scenes still being built load a placeholder.
#include "scenes/SceneList.h"

#include "platform/core/Scene.h"
#include "platform/core/SceneRegistry.h"
#include "scenes/DrivingScene.h"
#include "scenes/TestTrackScene.h"

namespace scenes {

namespace {
void placeholder(bd::Scene& scene) { scene.createObject("placeholder"); }
}  // namespace

void registerScenes(bd::SceneRegistry& registry) {
    registry.add(kMenuScene, "menu", placeholder);
    registry.add(kDrivingScene, "driving", buildDrivingScene);
    registry.add(kTestTrackScene, "test track", buildTestTrack);
}

}  // namespace scenes
