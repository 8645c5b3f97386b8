// The island's static collision shapes: the land's surface, the cells of its edges, each road
// group's drivable surface and the cells of each road group's props. Making them (Bullet's
// bounding-volume trees over the land and the roads above all) was most of a driving scene's
// build, so they are made once per process for the loaded island and shared by every later build
// of the scene (a return from the menu, each drive of `--drive all`). A shape never changes once
// made, so scenes built on a loading thread share them safely.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/physics/CollisionShape.h"
#include "scenes/island/PropColliders.h"
#include "world/Mesh.h"

namespace scenes {

struct Island;

struct IslandShapes {
    bd::CollisionShapePtr land;
    std::vector<CellShape> edges;
    // By index in the island's road geometry groups; null where a group has nothing drivable.
    std::vector<bd::CollisionShapePtr> surfaces;
    // By road group name, as the island's props are kept.
    std::map<std::string, std::vector<CellShape>> props;
};

// The triangles the shapes are made from, positions and indices only: what the bus drives on in
// each road group (the carriageway, the shoulders and the verges, not the markings), by group
// index, and the land. The island holds them until its shapes are made, then lets them go.
struct ShapeSource {
    std::vector<world::Mesh> surfaces;
    world::Mesh land;
};

// The shapes of `island` (the process's loaded island, loadedIsland()): made at the first call
// from its ShapeSource, which is then let go, and shared by every later call.
std::shared_ptr<const IslandShapes> islandShapes(const Island& island);

}  // namespace scenes
