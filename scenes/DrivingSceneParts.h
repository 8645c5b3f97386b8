// The driving scene's builders, shared between its files: the island's roads and scenery by
// section, and the route objects' contents, handed back so the assembly can wire components.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "platform/core/Transform.h"
#include "platform/render/Mesh.h"
#include "scenes/IslandCache.h"

namespace bd {
class Scene;
class SceneObject;
}  // namespace bd

namespace scenes::parts {

struct IslandObjects {
    // Road-section objects in the route board's field order (world::kRoadSections).
    std::array<bd::SceneObject*, 17> sections{};
    // The always-open roads.
    bd::SceneObject* openRoads = nullptr;
};

struct RouteStop {
    bd::SceneObject* volume = nullptr;      // "stop": the trigger volume
    bd::SceneObject* passengers = nullptr;  // "busraod": the people waiting
    bd::SceneObject* resetPlacement = nullptr;  // "transformMod": where the bus is reset to
    std::string name;
};

struct RouteCheckpoint {
    bd::SceneObject* volume = nullptr;  // "checkpoint"
    std::string place;
};

struct RouteDestination {
    bd::SceneObject* volume = nullptr;  // "destination"
    std::string place;
};

struct RouteContents {
    bd::SceneObject* object = nullptr;  // "whelRodN", inactive at start
    std::vector<RouteStop> stops;
    std::vector<RouteCheckpoint> checkpoints;
    std::vector<bd::SceneObject*> gasStations;  // "gasStation"
    std::vector<RouteDestination> destinations;
    std::vector<bd::SceneObject*> mapVolumes;  // "mapVolume"
};

// Converts a world mesh (and optional per-vertex colours) into a render mesh.
bd::MeshPtr toMesh(const world::Mesh& mesh, const std::string& name, const std::vector<glm::vec4>* colors = nullptr);
bd::Placement toPlacement(const world::Placement& p);

// Land, sea, road groups under their sections, junction pads and roadside props.
IslandObjects buildIsland(bd::Scene& scene, const Island& island);
// The ten route objects with their volumes and roadside models.
std::vector<RouteContents> buildRouteObjects(bd::Scene& scene, const Island& island);

}  // namespace scenes::parts
