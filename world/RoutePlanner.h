// Route planning: the path over the open roads from a route code's start placement to the nearest
// terminal of its route object that serves the code, with the stops, checkpoints, gas stations and
// map volumes met on the way, in order.
#pragma once

#include "world/WorldData.h"

#include <string>
#include <vector>

namespace world {

// A stretch of one road driven from `from` to `to` (metres along the road; to < from: backwards).
struct PathLeg {
    int road = -1;
    double from = 0.0, to = 0.0;
    int dir() const { return to >= from ? 1 : -1; }
    double length() const { return to >= from ? to - from : from - to; }
};

// A point of a path: distance from the start, centre-line point, travel heading, left-lane point.
struct PathSample {
    double distance = 0.0;
    RoadPoint where;
    glm::dvec3 centre{0.0};
    glm::dvec3 heading{0.0, 0.0, 1.0};
    glm::dvec3 lane{0.0};
};

struct RoutePlan {
    RouteEntry route;
    const StartPlacement* start = nullptr;
    bool reached = false;  // a terminal of the route object was reached over open roads
    std::string problem;   // why not, when not reached
    std::vector<PathLeg> legs;
    double length = 0.0;  // metres from the start placement to the terminal
    int object = -1;      // route object planned against (route.planObject)
    int terminal = -1;    // index into the object's terminals
    // Indices into the object's lists, in the order the bus meets them, with their distances.
    std::vector<int> stops, checkpoints, gasStations, mapVolumes;
    std::vector<double> stopDistances, checkpointDistances, gasStationDistances;
    // Terminals of the object (other than the one reached) whose volume the left lane enters.
    std::vector<int> terminalsEntered;
};

// True for each place where roads meet or end (the junctions the ribbons are cut at).
std::vector<bool> junctionPlaces(const World& world);
// Plans one route of the table (or the fallback row).
RoutePlan planRoute(const World& world, const RouteEntry& route);
// Plans all rows of the table in table order, then the fallback.
std::vector<RoutePlan> planAllRoutes(const World& world);
// Samples a path every `step` metres (and at its end).
std::vector<PathSample> samplePath(const World& world, const std::vector<PathLeg>& legs, double step);
// The opponent bus's waypoints for a plan: every `spacing` m on the left lane, ending in the bay.
std::vector<glm::vec3> opponentWaypoints(const World& world, const RoutePlan& plan, double spacing = 10.0);
// Fills every route object's opponentPaths from the plans of the routes it serves.
void attachOpponentPaths(World& world);
// Placements along a path from `first` metres every `spacing` metres, `left` metres to the left of
// the travel direction (negative: to the right), facing along the travel direction.
std::vector<Placement> placementsAlong(const World& world, const std::vector<PathLeg>& legs, double first,
                                       double spacing, double left);

}  // namespace world
