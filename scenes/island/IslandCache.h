// The island loaded once per run: the world data, its road geometry, terrain and roadside props, kept for later loads
// of the driving scene so a reload only rebuilds scene objects; the terrain is also kept on disk between runs.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/render/Mesh.h"
#include "scenes/island/IslandProps.h"
#include "scenes/island/IslandShapes.h"
#include "scenes/island/IslandTerrain.h"
#include "world/PlaceNames.h"
#include "world/RoadGeometry.h"
#include "world/WorldData.h"

namespace scenes {

struct Island {
    world::World world;
    // The road groups' names and sections. Their meshes are let go once cut into `roadCells` and
    // `shapeSource`, as the land's mesh is in `terrain` (its grid of heights stays).
    world::WorldGeometry geometry;
    IslandTerrain terrain;
    // The island as it is drawn, in map cells, packed (MeshCells): each road group's asphalt,
    // shoulders, markings and ground (by index in `geometry.groups`), and the land. Never changed
    // once made, so every load of the driving scene draws these same pieces.
    struct RoadCells {
        std::vector<bd::MeshPtr> asphalt, shoulders, markings, ground;
    };
    std::vector<RoadCells> roadCells;
    std::vector<bd::MeshPtr> landCells;
    // What the collision shapes are made from, until islandShapes() has made them (it then lets
    // this go; that call holds its own lock).
    mutable std::unique_ptr<ShapeSource> shapeSource;
    // Roadside props by road group name ("open" or a section field name).
    std::map<std::string, RoadsideProps> props;
    // Place names in Sinhala and Tamil; empty (with `namesError` saying why) when their file is
    // missing or broken, and then boards show English only.
    world::PlaceNames names;
    std::string namesError;
};

// The loaded island, or null when the world file could not be used (then `error` holds why).
// Safe to call from several threads; the first call loads, later calls return the same island.
// The land and sea are kept on disk in the cache folder between runs (see TerrainCache).
const Island* loadedIsland(std::string* error = nullptr);

// Lines for the log about how the island was loaded (from the cache folder or built, and why),
// each handed out once.
std::vector<std::string> takeIslandNotes();

}  // namespace scenes
