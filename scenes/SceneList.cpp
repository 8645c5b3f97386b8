// Scene list: the builder for each index.
#include "scenes/SceneList.h"

#include "equipment/QualityProbe.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneRegistry.h"
#include "scenes/driving/AutopilotStart.h"
#include "scenes/driving/DriveTelemetry.h"
#include "scenes/driving/DriveWarmUp.h"
#include "scenes/driving/DrivingScene.h"
#include "scenes/menu/MenuScene.h"
#include "scenes/testtrack/TestTrackScene.h"
#include "scenes/ui/SaveNotice.h"

namespace scenes {

namespace {
// Every scene tells the player when progress cannot be saved and asks before quitting with
// unsaved progress; every scene can be the first of a run, so each also carries the first-start
// graphics probe; and each has the drive telemetry, idle unless BUSDRIVE_TELEMETRY asks for it.
bd::SceneRegistry::Builder withSceneServices(void (*build)(bd::Scene&)) {
    return [build](bd::Scene& scene) {
        build(scene);
        addSaveNotice(scene);
        scene.createObject("qualityProbe").addComponent<QualityProbe>();
        scene.createObject("driveTelemetry").addComponent<DriveTelemetry>();
    };
}

// The menu, with the drive's data made ahead while the player chooses.
void buildMenuWithDriveWarmUp(bd::Scene& scene) {
    buildMenuScene(scene);
    addDriveWarmUp(scene);
}

// The driving scene, with the starter that puts the autopilot on when the menu's "Watch" asked.
void buildDrivingWithAutopilotStart(bd::Scene& scene) {
    buildDrivingScene(scene);
    addAutopilotStart(scene);
}
}  // namespace

void registerScenes(bd::SceneRegistry& registry) {
    registry.add(kMenuScene, "menu", withSceneServices(buildMenuWithDriveWarmUp));
    registry.add(kDrivingScene, "driving", withSceneServices(buildDrivingWithAutopilotStart));
    registry.add(kTestTrackScene, "test track", withSceneServices(buildTestTrack));
}

}  // namespace scenes
