// The driving scene's builders, shared between its files: the island's roads and scenery by
// section, and the route objects' contents, handed back so the assembly can wire components.
#pragma once

#include <array>
#include <functional>
#include <string>
#include <vector>

#include "platform/core/Transform.h"
#include "platform/render/Mesh.h"
#include "scenes/island/IslandCache.h"

namespace bd {
class Light;
class Scene;
class Slider;
class SceneObject;
class Text;
class TextMesh;
}  // namespace bd
class changemat;
class gamecontrolerh;
class lightcontrolh;

namespace scenes {
struct BusModel;
struct DrivingHud;
}  // namespace scenes

namespace scenes::parts {

struct IslandObjects {
    // Road-section objects in the route board's field order (world::kRoadSections).
    std::array<bd::SceneObject*, 17> sections{};
    // The always-open roads.
    bd::SceneObject* openRoads = nullptr;
};

struct RouteStop {
    bd::SceneObject* volume = nullptr;          // "stop": the trigger volume
    bd::SceneObject* passengers = nullptr;      // "busraod": the people waiting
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

struct BusDressing {
    bd::TextMesh* frontBoard = nullptr;
    bd::TextMesh* rearBoard = nullptr;
    lightcontrolh* lamps = nullptr;
    changemat* paint = nullptr;
    // The cockpit component (on its own object); its accessory lists are filled here.
    gamecontrolerh* cockpit = nullptr;
};

// Converts a world mesh (and optional per-vertex colours) into a render mesh.
bd::MeshPtr toMesh(const world::Mesh& mesh, const std::string& name, const std::vector<glm::vec4>* colors = nullptr);
bd::Placement toPlacement(const world::Placement& p);

// Land, sea, road groups under their sections, junction pads and roadside props.
IslandObjects buildIsland(bd::Scene& scene, const Island& island);
// The ten route objects with their volumes and roadside models.
std::vector<RouteContents> buildRouteObjects(bd::Scene& scene, const Island& island);

// Route boards, lamps, door, accessories and paint on the player bus, with the lamp and door controls.
BusDressing dressBus(bd::Scene& scene, const BusModel& bus, const DrivingHud& hud, bd::Light* sun);

// The night's lights (town lights, saloon lights, fog lamp light), shown when `sun` is dim.
// After dressBus (the fog lamps' lenses carry their lights).
void addNightLights(bd::Scene& scene, bd::SceneObject& bus, bd::Light* sun);
// The three cameras and the cockpit's controls: camera buttons, steering panels, gears, pause menu.
// `toMenu` leaves for the menu scene (from the pause menu). Hands back the pause menu's time-of-day
// label, which the bus's dressing writes.
bd::Text& addCockpit(bd::Scene& scene, gamecontrolerh& cockpit, const BusModel& bus, const DrivingHud& hud,
                     bd::SceneObject& chaseCamera, const std::function<void()>& toMenu);

// What route play is wired to: the island (null when it could not be loaded), its route objects
// and road sections, the start placements, the player bus as built and dressed, the HUD, the
// loading panel and bar the bus stands show, and `loadScene`, which leaves for another scene where
// no destination is at hand (the game-over panel).
struct RoutePlayParts {
    const Island* island = nullptr;
    const std::vector<RouteContents>& routes;
    const IslandObjects& sections;
    const std::vector<bd::SceneObject*>& baseRod;
    const BusModel& bus;
    const BusDressing& dressing;
    const DrivingHud& hud;
    bd::SceneObject* loadingPanel = nullptr;
    bd::Slider* loadingBar = nullptr;
    std::function<void(int)> loadScene;
};

// The route board on the bus and the route components on every route object, with their HUD.
void addRoutePlay(bd::Scene& scene, const RoutePlayParts& parts);

}  // namespace scenes::parts
