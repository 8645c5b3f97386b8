// The island as plain data: places, roads, start placements, the route board's table and the
// route objects (whelRod) with their terminals, bus stops, checkpoints, gas stations and map volumes.
//
// Axes: +X east, +Y up, +Z north, metres. A placement's +Z points along the direction of travel.
// Lateral offsets in this module are metres to the LEFT of the direction of travel when called
// "left", and to the right of a road's increasing distance when called "right".
#pragma once

#include "world/CentreLine.h"

#include <array>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <optional>
#include <string>
#include <vector>

namespace world {

// The seventeen road-section fields of the route board `buslabh`, in declaration order.
inline const std::array<const char*, 17> kRoadSections = {
    "galleNonag",  "nonagmWerawl", "badulKatharg", "werawThanamal", "thanamalWelawy", "wellawKubl",
    "kubalBadu",   "kubalBan",     "welawMonarg",  "coloRathn",     "palmUdawal",     "udawlMbilip",
    "nonagMbilip", "udawlThanam",  "palmaduBalng", "panaduRathn",   "colomKath"};

// Number of route objects (`whelRod` entries 0 to 9) and start placements (`baseRod` 0 to 5).
inline constexpr int kRouteObjectCount = 10;
inline constexpr int kStartPlacementCount = 6;

// Position plus rotation; +Z of the rotation is "forward".
struct Placement {
    glm::vec3 position{0.0f};
    glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
    // Unit forward direction (+Z of the rotation).
    glm::vec3 forward() const { return rotation * glm::vec3(0, 0, 1); }
};

// An oriented box: centre, rotation, full extents (x across, y up, z along).
struct Volume {
    glm::vec3 centre{0.0f};
    glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 size{1.0f};
    // True when `p` lies inside the box.
    bool contains(const glm::vec3& p) const;
};

struct Place {
    std::string id;
    std::string name;             // real place name, as shown to the player
    std::string kind;             // "town", "small town", "junction", "bus stand"
    double lat = 0.0, lon = 0.0;  // degrees north, east
    double elevation = 0.0;       // real metres above sea level
    glm::dvec3 position{0.0};     // world metres
};

// A point on a road with a direction of travel.
struct RoadPoint {
    int road = -1;    // index into World::roads
    double at = 0.0;  // metres from the road's first path point
    int dir = 1;      // +1 travelling toward increasing `at`, -1 toward decreasing
};

struct Road {
    std::string id;
    std::string name;
    std::string section;  // one of kRoadSections, or empty: always open
    std::vector<glm::dvec3> controlPoints;
    std::vector<int> controlPlace;  // place index of each control point, or -1 for a bend
    CentreLine line;
    // Places on this road and their distance along it, in path order.
    std::vector<std::pair<int, double>> places;
    bool alwaysOpen() const { return section.empty(); }
};

struct RoadProfile {
    double laneWidth = 3.5;                         // metres, one lane; two lanes, the bus keeps left
    double shoulderWidth = 1.5;                     // metres beyond each lane edge
    double groundWidth = 14.0;                      // metres of ground patch beyond each shoulder
    double groundDrop = 0.4;                        // metres the ground's outer edge lies below the road
    double junctionSetback = 18.0;                  // metres from a junction's centre where road ribbons end
    double meshStep = 5.0;                          // metres between ribbon cross-sections
    double bayWidth = 3.5;                          // metres a terminal bay or forecourt widens the shoulder
    double bayLength = 30.0;                        // metres of full bay width
    double bayTaper = 12.0;                         // metres of taper at each end of a bay
    double halfWidth() const { return laneWidth; }  // carriageway half width
    double shoulderOuter() const { return laneWidth + shoulderWidth; }
};

struct VolumeSizes {
    glm::vec3 busStop{4.5f, 4.0f, 24.0f};
    glm::vec3 checkpoint{12.0f, 5.0f, 8.0f};
    glm::vec3 terminal{3.5f, 4.0f, 24.0f};
    glm::vec3 gasStation{4.5f, 4.0f, 20.0f};
    glm::vec3 map{12.0f, 6.0f, 6.0f};
};

// One of the six `baseRod` start placements, or the scene's default start of the fallback.
struct StartPlacement {
    int index = -1;  // baseRod entry, -1 for the fallback default
    int town = -1;   // place index of the town the start belongs to
    RoadPoint where;
    Placement placement;  // on the left lane, facing along the road
};

// One row of the route board's table, with the destination it drives to.
struct RouteEntry {
    std::string code;                   // "r2g" ... ; "fallback" for the fallback row
    std::string board;                  // text on the route boards (`rout`)
    int baseRod = -1;                   // start placement; -1: the fallback default start
    std::vector<std::string> sections;  // road sections activated, in order
    std::optional<int> whelRod;         // route object activated (none for "r0")
    int planObject = 0;                 // route object whose terminals the planner aims for
    int destination = -1;               // place index of the far end
};

struct Terminal {
    std::string id;
    int place = -1;
    std::vector<std::string> serves;  // route codes that end here
    RoadPoint where;                  // on the road beside the bay; bay on the left of `dir`
    Volume volume;                    // the destination volume inside the bay
    Placement bay;                    // where the bus stands in the bay, facing along the road
};

struct BusStop {
    std::string name;
    RoadPoint where;
    Placement transformMod;  // the reset placement the stop gives the bus (left lane)
    Volume volume;           // covers the left lane and shoulder
    Placement shelter;       // the shelter beyond the shoulder, its +Z facing the road
};

struct Checkpoint {
    std::string locatBus;  // real place name
    RoadPoint where;
    Volume volume;   // across the whole road
    Placement sign;  // place-name board on the left, 40 m before, facing the traffic
};

struct GasStation {
    std::string name;
    RoadPoint where;
    Volume volume;        // the left lane, shoulder and forecourt
    Placement forecourt;  // where the pumps stand, beside the forecourt
};

struct MapVolume {
    RoadPoint where;
    Volume volume;  // across the whole road
};

// The opponent bus's path for one route this object serves: the route's start placement,
// waypoints on the left lane, and the bus stops and filling stations it passes (indices into the
// object's lists, in driving order).
struct OpponentPath {
    std::string code;
    std::vector<glm::vec3> waypoints;
    std::vector<int> stops, gasStations;
    Placement start;
};

struct RouteObject {
    int index = -1;
    std::string note;
    std::vector<Terminal> terminals;
    std::vector<BusStop> busStops;
    std::vector<Checkpoint> checkpoints;
    std::vector<GasStation> gasStations;
    std::vector<MapVolume> mapVolumes;
    std::vector<OpponentPath> opponentPaths;  // derived from the planned routes at load
};

struct World {
    std::string sourceFile;
    RoadProfile profile;
    VolumeSizes volumes;
    std::vector<Place> places;
    std::vector<Road> roads;
    std::vector<StartPlacement> baseRod;  // entries 0 to 5
    StartPlacement fallbackStart;
    RouteEntry fallback;               // code "fallback": what an unknown code lays out
    std::vector<RouteEntry> routes;    // the 22 codes of the route board's table
    std::vector<RouteObject> whelRod;  // entries 0 to 9

    int placeIndex(const std::string& id) const;
    int roadIndex(const std::string& id) const;
    const RouteEntry* route(const std::string& code) const;
    // Point on the road at `p`, moved `left` metres to the left of its direction of travel.
    glm::dvec3 roadPosition(const RoadPoint& p, double left) const;
    // Placement on the road at `p`, `left` metres left of the travel direction, facing along it.
    Placement roadPlacement(const RoadPoint& p, double left) const;
    // True when `road` is open for a route that activated `sections`.
    bool isOpen(int road, const std::vector<std::string>& sections) const;
};

}  // namespace world
