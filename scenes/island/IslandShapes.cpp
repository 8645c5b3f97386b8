// The island's collision shapes, made once for the loaded island and shared.
#include "scenes/island/IslandShapes.h"

#include <mutex>

#include "platform/core/Assert.h"
#include "platform/core/FreedMemory.h"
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

std::shared_ptr<const IslandShapes> makeShapes(const Island& island, const ShapeSource& source) {
    auto shapes = std::make_shared<IslandShapes>();
    shapes->land = meshShape(source.land);
    shapes->edges = cellShapes(islandEdges(island.world, island.terrain), kLandCell * 4.0f);
    for (const world::Mesh& surface : source.surfaces) shapes->surfaces.push_back(meshShape(surface));
    for (const auto& [group, props] : island.props) shapes->props[group] = cellShapes(propSolids(props), kRoadCell);
    return shapes;
}

}  // namespace

std::shared_ptr<const IslandShapes> islandShapes(const Island& island) {
    static std::mutex guard;
    static std::shared_ptr<const IslandShapes> kept;
    std::lock_guard<std::mutex> lock(guard);
    BD_ASSERT(&island == loadedIsland(), "collision shapes asked for an island other than the loaded one");
    if (!kept) {
        kept = makeShapes(island, *island.shapeSource);
        island.shapeSource.reset();
        bd::returnFreedMemory();  // the shapes' source and the trees' building scraps
    }
    return kept;
}

}  // namespace scenes
