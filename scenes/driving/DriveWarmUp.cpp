// The drive's once-per-run data made ahead on the loader's warm-up thread.
#include "scenes/driving/DriveWarmUp.h"

#include <algorithm>
#include <atomic>
#include <limits>
#include <string>
#include <utility>
#include <vector>

#include "platform/app/SceneLoader.h"
#include "platform/core/Engine.h"
#include "platform/core/Scene.h"
#include "scenes/bus/BusSprites.h"
#include "scenes/driving/SoundLibrary.h"
#include "scenes/island/IslandCache.h"
#include "scenes/island/IslandShapes.h"
#include "scenes/island/PropLibrary.h"

namespace scenes {

namespace {

// Every board's and road writing's text, ordered by its distance to the nearest bus stand.
std::vector<const std::string*> textsNearestTheStandsFirst(const Island& island) {
    std::vector<std::pair<float, const std::string*>> byDistance;
    auto add = [&](const bd::Placement& at, const std::string& text) {
        float nearest = std::numeric_limits<float>::max();
        for (const world::StartPlacement& stand : island.world.baseRod)
            nearest = std::min(nearest, glm::distance(at.position, stand.placement.position));
        byDistance.emplace_back(nearest, &text);
    };
    for (const auto& [group, props] : island.props) {
        for (const RoadSign& sign : props.signs) add(sign.placement, sign.text);
        for (const RoadText& text : props.texts) add(text.placement, text.text);
    }
    std::stable_sort(byDistance.begin(), byDistance.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<const std::string*> texts;
    for (const auto& [distance, text] : byDistance) texts.push_back(text);
    return texts;
}

}  // namespace

void DriveWarmUp::update() {
    // The second update comes after the first frame is on the screen: the start is not delayed.
    if (++updates_ != 2) return;
    enabled = false;
    static std::atomic<bool> started{false};
    if (engine().headless() || started.exchange(true)) return;
    bd::SceneLoader& loader = engine().service<bd::SceneLoader>();
    loader.warmUp([&loader] {
        // The boards' letters (drawn bold, as every 3D text is) are rendered on the font's own
        // thread meanwhile: the Sinhala and Tamil names are most of the first drive's glyphs. Those
        // near the bus stands first: a drive starts at one, and its first frame shows them.
        const Island* island = loadedIsland();
        if (island) {
            for (const std::string* text : textsNearestTheStandsFirst(*island)) loader.prepareText(*text, true);
        }
        PropLibrary::shared();
        busSounds();
        // The collision shapes (bounding-volume trees over the land and the roads).
        if (island) islandShapes(*island);
    });
}

void addDriveWarmUp(bd::Scene& scene) {
    scene.createObject("driveWarmUp").addComponent<DriveWarmUp>();
    // The drive's pedals and wheel among the menu's shapes: the menu never shows them, but its
    // renderer compiles them while the garage is hidden, so the drive's first frame does not.
    addBusSprites(scene);
}

}  // namespace scenes
