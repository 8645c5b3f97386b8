// Road geometry as plain data: ribbons along every road (asphalt, lane markings, shoulders with
// terminal bays and forecourts, ground patches), junction pads that join the ribbons edge to edge,
// turning pads at dead ends, and roadside placements.
#pragma once

#include "world/Mesh.h"
#include "world/WorldData.h"

#include <string>
#include <vector>

namespace world {

// Meshes drawn and collided together: one group per road section, one for the always-open roads,
// one per junction. Batch by group: asphalt, shoulders, markings and ground are one mesh each.
struct MeshGroup {
    std::string name;                   // section field name, "open", or "junction:<place id>"
    std::vector<std::string> sections;  // shown when any is active; "" stands for an always-open road
    Mesh asphalt;                       // carriageway and junction pads
    Mesh shoulders;                     // shoulders, terminal bays and forecourts (paved, drivable)
    Mesh markings;                      // centre and edge lines, 2 cm above the asphalt (not for collision)
    Mesh ground;                        // grass verges beyond the shoulders, dropping gently outward
};

struct WorldGeometry {
    std::vector<MeshGroup> groups;
    std::size_t triangleCount() const;
};

// Builds all road geometry of the world.
WorldGeometry buildWorldGeometry(const World& world);
// Asphalt and shoulders of every group in one mesh (the hard surface a wheel drives on).
Mesh hardSurface(const WorldGeometry& geometry);
// Hard surface plus ground: the whole static collider.
Mesh fullSurface(const WorldGeometry& geometry);
// Roadside object placements along a road: every `spacing` m, `offset` metres right of the road's
// increasing direction (negative: left), facing along the road, outside junction pads.
std::vector<Placement> roadsidePlacements(const World& world, int road, double spacing, double offset);

}  // namespace world
