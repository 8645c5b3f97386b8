// The drive's once-per-run data made ahead on the loader's warm-up thread.
#include "scenes/driving/DriveWarmUp.h"

#include <atomic>

#include "platform/app/SceneLoader.h"
#include "platform/core/Engine.h"
#include "platform/core/Scene.h"
#include "scenes/driving/SoundLibrary.h"
#include "scenes/island/IslandCache.h"
#include "scenes/island/IslandShapes.h"
#include "scenes/island/PropLibrary.h"

namespace scenes {

void DriveWarmUp::update() {
    // The second update comes after the first frame is on the screen: the start is not delayed.
    if (++updates_ != 2) return;
    enabled = false;
    static std::atomic<bool> started{false};
    if (engine().headless() || started.exchange(true)) return;
    bd::SceneLoader& loader = engine().service<bd::SceneLoader>();
    loader.warmUp([&loader] {
        PropLibrary::shared();
        // The boards' letters (drawn bold, as every 3D text is) are rendered on the font's own
        // thread meanwhile: the Sinhala and Tamil names are most of the first drive's glyphs.
        const Island* island = loadedIsland();
        if (island)
            for (const auto& [group, props] : island->props) {
                for (const RoadSign& sign : props.signs) loader.prepareText(sign.text, true);
                for (const RoadText& text : props.texts) loader.prepareText(text.text, true);
            }
        busSounds();
        // The collision shapes (bounding-volume trees over the land and the roads).
        if (island) islandShapes(*island);
    });
}

void addDriveWarmUp(bd::Scene& scene) { scene.createObject("driveWarmUp").addComponent<DriveWarmUp>(); }

}  // namespace scenes
