// Scene list: the builder for each index.
#include "scenes/SceneList.h"

#include "equipment/QualityProbe.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneRegistry.h"
#include "scenes/DrivingScene.h"
#include "scenes/MenuScene.h"
#include "scenes/TestTrackScene.h"

namespace scenes {

namespace {
// Every scene can be the first of a run: each carries the first-start graphics probe.
template <void (*build)(bd::Scene&)>
void withQualityProbe(bd::Scene& scene) {
    build(scene);
    scene.createObject("qualityProbe").addComponent<QualityProbe>();
}
}  // namespace

void registerScenes(bd::SceneRegistry& registry) {
    registry.add(kMenuScene, "menu", withQualityProbe<buildMenuScene>);
    registry.add(kDrivingScene, "driving", withQualityProbe<buildDrivingScene>);
    registry.add(kTestTrackScene, "test track", withQualityProbe<buildTestTrack>);
}

}  // namespace scenes
