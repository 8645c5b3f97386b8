// The island's collision shapes, made once for the loaded island and shared.
#include "scenes/island/IslandShapes.h"

#include <mutex>

#include "platform/render/Mesh.h"
#include "scenes/island/IslandCache.h"
#include "scenes/island/IslandEdges.h"
#include "scenes/island/MeshCells.h"

namespace scenes {

namespace {

// A triangle-mesh shape from the positions and triangles of `m` (null when it has none).
bd::CollisionShapePtr meshShape(const world::Mesh& m) {
    bd::Mesh mesh;
    mesh.positions = m.positions;
    mesh.indices = m.indices;
    return bd::makeMeshShape(mesh);
}

std::shared_ptr<const IslandShapes> makeShapes(const Island& island) {
    auto shapes = std::make_shared<IslandShapes>();
    shapes->land = meshShape(island.terrain.land);
    shapes->edges = cellShapes(islandEdges(island.world, island.terrain), kLandCell * 4.0f);
    for (const world::MeshGroup& g : island.geometry.groups) {
        // What the bus drives on: the carriageway, the shoulders and the verges (not the markings).
        world::Mesh surface = g.asphalt;
        surface.append(g.shoulders);
        surface.append(g.ground);
        shapes->surfaces.push_back(meshShape(surface));
    }
    for (const auto& [group, props] : island.props) shapes->props[group] = cellShapes(propSolids(props), kRoadCell);
    return shapes;
}

}  // namespace

std::shared_ptr<const IslandShapes> islandShapes(const Island& island) {
    if (&island != loadedIsland()) return makeShapes(island);
    static std::mutex guard;
    static std::shared_ptr<const IslandShapes> kept;
    std::lock_guard<std::mutex> lock(guard);
    if (!kept) kept = makeShapes(island);
    return kept;
}

}  // namespace scenes
