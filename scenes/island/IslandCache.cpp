// The island cache: one load per run behind a function-local static (initialised once, thread-safe).
#include "scenes/island/IslandCache.h"

#include <memory>

#include "scenes/island/MeshCells.h"
#include "world/WorldLoader.h"

namespace scenes {

namespace {

struct Loaded {
    std::unique_ptr<Island> island;
    std::string error;
};

Loaded load() {
    Loaded out;
    try {
        auto island = std::make_unique<Island>();
        island->world = world::loadDefaultWorld();
        island->geometry = world::buildWorldGeometry(island->world);
        island->terrain = buildIslandTerrain(island->world);
        island->props = buildRoadsideProps(island->world, &island->terrain);
        // The props are only ever drawn by cell: the cells are kept, the whole meshes let go, so
        // the run holds that geometry once rather than once here and again in every scene.
        for (auto& [group, props] : island->props) {
            if (props.solid) props.solidCells = meshCells(*props.solid, kRoadCell);
            if (props.foliage) props.foliageCells = meshCells(*props.foliage, kRoadCell);
            props.solid.reset();
            props.foliage.reset();
        }
        try {
            island->names = world::PlaceNames::fromFile(world::PlaceNames::defaultPath(), island->world);
        } catch (const world::LoadError& e) {
            island->namesError = e.what();
        }
        // Town name boards read Sinhala, Tamil and English, top to bottom.
        for (auto& [group, props] : island->props)
            for (RoadSign& sign : props.signs) sign.text = island->names.boardText(sign.placeId, sign.text);
        out.island = std::move(island);
    } catch (const std::exception& e) {
        out.error = e.what();
    }
    return out;
}

}  // namespace

const Island* loadedIsland(std::string* error) {
    static const Loaded loaded = load();
    if (error) *error = loaded.error;
    return loaded.island.get();
}

}  // namespace scenes
