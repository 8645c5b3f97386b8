// The island's edges the bus cannot leave: a low sea wall standing in the shallows off every
// stretch of coast (where the water is about a wheel deep), and tall walls around the land grid's
// border, so no vehicle drives out to sea or off the world's end into empty sky.
#pragma once

#include <vector>

#include "platform/physics/CollisionShape.h"
#include "scenes/island/IslandTerrain.h"
#include "world/WorldData.h"

namespace scenes {

// Depth of water at which the sea wall stands, metres below the sea's resting level.
inline constexpr float kSeaWallDepth = 0.9f;

// The pieces of both barriers in world space. No sea-wall piece stands within reach of a road.
std::vector<bd::ShapePart> islandEdges(const world::World& world, const IslandTerrain& terrain);

}  // namespace scenes
