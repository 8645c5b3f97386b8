// The route map and the corner minimap of the driving scene. Both live on a canvas of their own
// beneath the HUD, so a map (one a map volume brought up as either bus passed) never covers a
// control or a panel: those draw above it and take the touches first. The route map panel is the
// map volumes' `openMap`; the minimap is their `closMap`: the player's bus passing a volume swaps
// the minimap for the route map, the rival's brings the route map up beside it. Tapping the
// minimap opens the route map; the route map's close button brings the minimap back; the "MAP"
// control (key M) shows or hides the minimap.
#pragma once

#include <vector>

#include "scenes/driving/DrivingSceneParts.h"

namespace bd {
class Scene;
class SceneObject;
}  // namespace bd

namespace scenes {

struct Island;

// Turns the HUD's map panel (`openMap`) and map hint (`closMap`) into the route map and the
// minimap, drawn from the island and the route objects, following `playerBus`.
void buildRouteMap(bd::Scene& scene, bd::SceneObject& hudCanvas, bd::SceneObject& openMap, bd::SceneObject& closMap,
                   const Island* island, const std::vector<parts::RouteContents>& routes, bd::SceneObject& playerBus);

}  // namespace scenes
