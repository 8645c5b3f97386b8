// Scene list: the builder for each index.
#include "scenes/SceneList.h"

#include "platform/core/Scene.h"
#include "platform/core/SceneRegistry.h"
#include "scenes/DrivingScene.h"
#include "scenes/MenuScene.h"
#include "scenes/SaveNotice.h"
#include "scenes/TestTrackScene.h"

namespace scenes {

namespace {
// Every scene tells the player when progress cannot be saved and asks before quitting with
// unsaved progress.
bd::SceneRegistry::Builder withSaveNotice(void (*build)(bd::Scene&)) {
    return [build](bd::Scene& scene) {
        build(scene);
        addSaveNotice(scene);
    };
}
}  // namespace

void registerScenes(bd::SceneRegistry& registry) {
    registry.add(kMenuScene, "menu", withSaveNotice(buildMenuScene));
    registry.add(kDrivingScene, "driving", withSaveNotice(buildDrivingScene));
    registry.add(kTestTrackScene, "test track", withSaveNotice(buildTestTrack));
}

}  // namespace scenes
