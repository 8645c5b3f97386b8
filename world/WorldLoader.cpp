// Loading and checking of the world file.
#include "world/WorldLoader.h"

#include "world/JsonPathParser.h"
#include "world/JsonReader.h"
#include "world/RoutePlanner.h"

#include "platform/core/DataPaths.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <unordered_map>
#include <unordered_set>

namespace world {

using nlohmann::json;

// ---- World helpers --------------------------------------------------------------------------

int World::placeIndex(const std::string& id) const {
    // Scans the list and takes the first match. An unknown id gives -1, which a caller must test
    // before using it as an index.
    for (std::size_t i = 0; i < places.size(); ++i)
        if (places[i].id == id) return static_cast<int>(i);
    return -1;
}

int World::roadIndex(const std::string& id) const {
    for (std::size_t i = 0; i < roads.size(); ++i)
        if (roads[i].id == id) return static_cast<int>(i);
    return -1;
}

// The result points into `routes`, so it holds only while that vector is left unchanged. The
// fallback row is kept apart from `routes`: asking a loaded world for "fallback" gives null.
const RouteEntry* World::route(const std::string& code) const {
    for (const RouteEntry& r : routes)
        if (r.code == code) return &r;
    return nullptr;
}

// rightAt belongs to the road's increasing distance, so the sign of `dir` turns it into the
// traveller's side. With dir -1 and left 1.75 the point moves 1.75 m to the road's right, which is
// the left of a bus driving backwards along it.
glm::dvec3 World::roadPosition(const RoadPoint& p, double left) const {
    const CentreLine& line = roads.at(static_cast<std::size_t>(p.road)).line;
    return line.pointAt(p.at) - line.rightAt(p.at) * (static_cast<double>(p.dir) * left);
}

namespace {
// Forward is +Z, hence atan2(x, z): a heading of (1, 0, 0) gives 90 degrees, which turns +Z onto
// +X. The slope in heading.y is ignored, so whatever is placed with this rotation stands upright
// on hills.
glm::quat yawRotation(const glm::dvec3& heading, double extraDegrees = 0.0) {
    const double yaw = std::atan2(heading.x, heading.z) + glm::radians(extraDegrees);
    return glm::angleAxis(static_cast<float>(yaw), glm::vec3(0, 1, 0));
}
}  // namespace

// Multiplying the heading by `dir` turns the placement round for travel toward decreasing
// distance, to agree with the side roadPosition picks.
Placement World::roadPlacement(const RoadPoint& p, double left) const {
    const CentreLine& line = roads.at(static_cast<std::size_t>(p.road)).line;
    Placement out;
    out.position = glm::vec3(roadPosition(p, left));
    out.rotation = yawRotation(line.headingAt(p.at) * static_cast<double>(p.dir));
    return out;
}

// A road without a section is open to every route; others need their section in the list. An index
// outside `roads` throws.
bool World::isOpen(int road, const std::vector<std::string>& sections) const {
    const Road& r = roads.at(static_cast<std::size_t>(road));
    return r.alwaysOpen() || std::find(sections.begin(), sections.end(), r.section) != sections.end();
}

// Undoes the box's rotation about its centre, so that each axis can be compared with half the
// extent. Points on a face count as inside: with size.x 4.5, a local x of 2.25 still passes. The
// rotation must be a unit quaternion.
bool Volume::contains(const glm::vec3& p) const {
    const glm::vec3 local = glm::inverse(rotation) * (p - centre);
    return std::abs(local.x) <= size.x * 0.5f && std::abs(local.y) <= size.y * 0.5f &&
           std::abs(local.z) <= size.z * 0.5f;
}

// ---- reading ----------------------------------------------------------------------------------

namespace {

// A trigger volume's size: three numbers, each above 0 and at most the largest volume.
glm::vec3 volumeSize(const JsonReader& r, const JsonNode& n) {
    auto a = r.array(n, 3);
    // Refuses a fourth number as well, which would otherwise be dropped unnoticed.
    if (a.size() != 3) r.fail(n, "expected three numbers");
    glm::vec3 v(static_cast<float>(r.num(a[0])), static_cast<float>(r.num(a[1])), static_cast<float>(r.num(a[2])));
    // Checks the values after narrowing to float, so a number too small for a float, which becomes
    // 0, is refused. The negated comparison also catches NaN.
    for (int i = 0; i < 3; ++i)
        if (!(v[i] > 0.0f) || v[i] > WorldLimits::kMaxVolumeSize) {
            std::ostringstream os;
            os << "bad number " << v[i] << ": sizes must be above 0 and at most " << WorldLimits::kMaxVolumeSize;
            r.fail(a[static_cast<std::size_t>(i)], os.str());
        }
    return v;
}

using Node = JsonNode;

// Exact comparison of the text. The empty string is no section, so an always-open road has to be
// written with null and not with "".
bool isSection(const std::string& s) {
    return std::find_if(kRoadSections.begin(), kRoadSections.end(), [&](const char* k) { return s == k; }) !=
           kRoadSections.end();
}

// Flat projection round an origin: longitude gives x, latitude z, and height is scaled by its own
// factor. With lat0 7 and mLat 1000, latitude 7.5 lies at z = 500.
struct Projection {
    double lat0 = 0, lon0 = 0, mLat = 1, mLon = 1, up = 1;
    glm::dvec3 operator()(double lat, double lon, double elev) const {
        return {(lon - lon0) * mLon, elev * up, (lat - lat0) * mLat};
    }
};

// Turns the parsed JSON into one World, step by step, keeping look-up tables beside it. Names
// become indices as they are read, so whatever a name refers to must have been read earlier. The
// code after each r_.fail relies on that call not returning.
class Builder {
public:
    // Keeps only the address of `root`, so the JSON must outlive the Builder.
    Builder(const json& root, std::string file) : root_{&root, ""}, r_(file) { w_.sourceFile = file; }

    // The order matters: places need the projection, roads need places, and starts and objects
    // need both the roads and the profile's widths. Call it once per Builder, since the world is
    // moved out at the end.
    World build() {
        readProjection();
        readProfile();
        readPlaces();
        readRoads();
        Node base = r_.field(root_, "baseRod");
        auto starts = r_.array(base);
        if (starts.size() != kStartPlacementCount)
            r_.fail(base, "expected 6 start placements (baseRod 0 to 5), found " + std::to_string(starts.size()));
        for (std::size_t i = 0; i < starts.size(); ++i) {
            StartPlacement sp = readStart(starts[i]);
            // Lower and upper bound are both i, so each entry must state its own position: the
            // third must say 2. That lets a route's baseRod serve directly as an index.
            sp.index = r_.integer(r_.field(starts[i], "index"), static_cast<int>(i), static_cast<int>(i));
            w_.baseRod.push_back(sp);
        }
        readRoutes();
        readObjects();
        // Runs once the table and the objects have both been read, as it compares the codes of one
        // with the other.
        checkServes();
        // Comes last because the opponent paths are derived from planned routes, which need roads,
        // starts, routes and terminals in place.
        attachOpponentPaths(w_);
        // w_ is a member, so without the move the whole world would be copied.
        return std::move(w_);
    }

private:
    void readProjection() {
        Node p = r_.field(root_, "projection");
        // The origin lies on the island, so that world positions stay small enough for floats.
        proj_.lat0 = r_.num(p, "originLat", 5.0, 10.5);
        proj_.lon0 = r_.num(p, "originLon", 79.0, 82.5);
        proj_.mLat =
            r_.num(p, "metresPerDegreeLat", WorldLimits::kMinMetresPerDegree, WorldLimits::kMaxMetresPerDegree);
        proj_.mLon =
            r_.num(p, "metresPerDegreeLon", WorldLimits::kMinMetresPerDegree, WorldLimits::kMaxMetresPerDegree);
        // A factor of 0 is allowed and puts every place at height 0.
        proj_.up = r_.num(p, "metresPerMetreOfElevation", 0.0, 10.0);
    }

    void readProfile() {
        if (r_.has(root_, "roadProfile")) readRoadProfile();
        // Volume sizes stand on their own: a file without a road profile still has them read.
        if (r_.has(root_, "volumeSizes")) readVolumeSizes();
    }

    // Each key is optional: the default already in the profile is passed as the fallback value.
    // Starts and objects take their side offsets from these widths, so this has to run before
    // them.
    void readRoadProfile() {
        Node p = r_.field(root_, "roadProfile");
        RoadProfile& rp = w_.profile;
        rp.laneWidth = r_.numOr(p, "laneWidth", rp.laneWidth, 2.0, 6.0);
        rp.shoulderWidth = r_.numOr(p, "shoulderWidth", rp.shoulderWidth, 0.1, 5.0);
        rp.groundWidth = r_.numOr(p, "groundWidth", rp.groundWidth, 0.5, 100.0);
        rp.groundDrop = r_.numOr(p, "groundDrop", rp.groundDrop, 0.0, 5.0);
        rp.junctionSetback = r_.numOr(p, "junctionSetback", rp.junctionSetback, 8.0, 60.0);
        rp.meshStep = r_.numOr(p, "meshStep", rp.meshStep, 0.5, 50.0);
        rp.bayWidth = r_.numOr(p, "bayWidth", rp.bayWidth, 1.0, 10.0);
        rp.bayLength = r_.numOr(p, "bayLength", rp.bayLength, 5.0, 200.0);
        rp.bayTaper = r_.numOr(p, "bayTaper", rp.bayTaper, 1.0, 100.0);
    }

    void readVolumeSizes() {
        // Each size is optional by itself; a missing one keeps the default from VolumeSizes.
        Node v = r_.field(root_, "volumeSizes");
        VolumeSizes& vs = w_.volumes;
        if (r_.has(v, "busStop")) vs.busStop = volumeSize(r_, r_.field(v, "busStop"));
        if (r_.has(v, "checkpoint")) vs.checkpoint = volumeSize(r_, r_.field(v, "checkpoint"));
        if (r_.has(v, "terminal")) vs.terminal = volumeSize(r_, r_.field(v, "terminal"));
        if (r_.has(v, "gasStation")) vs.gasStation = volumeSize(r_, r_.field(v, "gasStation"));
        if (r_.has(v, "map")) vs.map = volumeSize(r_, r_.field(v, "map"));
    }

    void readPlaces() {
        for (const Node& n : r_.array(r_.field(root_, "places"), 1)) {
            Place p;
            p.id = r_.str(n, "id");
            if (p.id.empty()) r_.fail(r_.field(n, "id"), "empty id");
            // The size before push_back is the index this place is about to get. A repeated id
            // leaves the first entry in the map and makes emplace report false.
            if (!placeIds_.emplace(p.id, static_cast<int>(w_.places.size())).second)
                r_.fail(r_.field(n, "id"), "place '" + p.id + "' given twice");
            p.name = r_.str(n, "name");
            p.kind = r_.str(n, "kind");
            p.lat = r_.num(n, "lat", 5.0, 10.5);
            p.lon = r_.num(n, "lon", 79.0, 82.5);
            p.elevation = r_.num(n, "elev", WorldLimits::kMinElevation, WorldLimits::kMaxElevation);
            p.position = proj_(p.lat, p.lon, p.elevation);
            w_.places.push_back(p);
        }
    }

    // Resolves a place id to its index and fails on an unknown one, so callers can index `places`
    // without a further check.
    int placeRef(const Node& n) const {
        const std::string id = r_.str(n);
        auto it = placeIds_.find(id);
        if (it == placeIds_.end()) r_.fail(n, "unknown place '" + id + "'");
        return it->second;
    }

    // Reads each path into items, fills in missing heights, then turns the items into world points
    // and a centre line. The total length and the section owners are tracked across all roads.
    void readRoads() {
        Node roadsNode = r_.field(root_, "roads");
        for (const Node& n : r_.array(roadsNode, 1)) {
            Road road;
            road.id = r_.str(n, "id");
            if (!roadIds_.emplace(road.id, static_cast<int>(w_.roads.size())).second)
                r_.fail(r_.field(n, "id"), "road '" + road.id + "' given twice");
            road.name = r_.str(n, "name");
            Node sec = r_.field(n, "section");
            // The key itself is required; null marks a road that is always open.
            if (!sec.j->is_null()) {
                road.section = r_.str(sec);
                if (!isSection(road.section)) r_.fail(sec, "unknown section '" + road.section + "'");
                // A section belongs to one road only. When emplace finds the name taken, `owner`
                // points at the existing entry, so the message can name that road.
                auto [owner, fresh] = sectionOwners_.emplace(road.section, road.id);
                if (!fresh)
                    r_.fail(sec, "section '" + road.section + "' already belongs to road '" + owner->second + "'");
            }
            Node pathNode = r_.field(n, "path");
            auto path = r_.array(pathNode, 2);
            // first pass: places and explicit bends
            struct Item {
                int place;
                double lat, lon, elev;
                bool hasElev;
            };
            std::vector<Item> items;
            for (const Node& it : path) {
                // A string is a place, which brings its own position and height; an array is a
                // bend, which carries place -1.
                if (it.j->is_string()) {
                    const int pi = placeRef(it);
                    const Place& p = w_.places[static_cast<std::size_t>(pi)];
                    items.push_back({pi, p.lat, p.lon, p.elevation, true});
                } else if (it.j->is_array()) {
                    auto a = r_.array(it, 2);
                    if (a.size() > 3) r_.fail(it, "a bend is [lat, lon] or [lat, lon, elevation]");
                    Item b{-1, r_.num(a[0]), r_.num(a[1]), 0.0, a.size() == 3};
                    // These bounds also catch a swapped pair: in [80.2, 7.1] the first number is
                    // no latitude on the island.
                    if (b.lat < 5.0 || b.lat > 10.5) r_.fail(a[0], "bad number: latitude off the island");
                    if (b.lon < 79.0 || b.lon > 82.5) r_.fail(a[1], "bad number: longitude off the island");
                    if (b.hasElev)
                        b.elev = r_.num(a[2], WorldLimits::kMinElevation, WorldLimits::kMaxElevation, "elevation");
                    items.push_back(b);
                } else {
                    r_.fail(it, std::string("expected a place id or a [lat, lon] bend, found ") + jsonTypeName(*it.j));
                }
            }
            // The height filling below depends on both ends being places: the first point then has
            // a height, and every bend has a place after it.
            if (items.front().place < 0) r_.fail(path.front(), "a road must start at a place");
            if (items.back().place < 0) r_.fail(path.back(), "a road must end at a place");
            // A bend without a height lies on the straight slope from the last point that has one
            // to the next place; one pass back to front finds each bend's next place.
            std::vector<std::size_t> nextPlace(items.size());
            // Counts down so that each bend can copy the answer of its successor. Place, bend,
            // bend, place gives 0, 3, 3, 3.
            for (std::size_t i = items.size(); i-- > 0;)
                nextPlace[i] = items[i].place >= 0 || i + 1 == items.size() ? i : nextPlace[i + 1];
            std::size_t lastWithHeight = 0;
            for (std::size_t i = 0; i < items.size(); ++i) {
                Item& b = items[i];
                if (b.hasElev) {
                    lastWithHeight = i;
                    continue;
                }
                // A bend with its own height serves as j for the bends after it, but not as k for
                // those before it. Since j < i < k, the division below is never by zero.
                const std::size_t j = lastWithHeight, k = nextPlace[i];
                // The share counts points, not metres. With heights 100 at point 0 and 160 at
                // point 3, bend 1 gets 1/3 of the rise, so 120, and bend 2 gets 140.
                const double f = static_cast<double>(i - j) / static_cast<double>(k - j);
                b.elev = items[j].elev * (1 - f) + items[k].elev * f;
            }
            for (std::size_t i = 0; i < items.size(); ++i) {
                const Item& b = items[i];
                glm::dvec3 p =
                    b.place >= 0 ? w_.places[static_cast<std::size_t>(b.place)].position : proj_(b.lat, b.lon, b.elev);
                // Measured in world metres after projection, height included. items and path run
                // in step, so path[i] names the offending point.
                if (!road.controlPoints.empty() && glm::length(p - road.controlPoints.back()) < 0.5)
                    r_.fail(path[i], "two path points at the same spot");
                road.controlPoints.push_back(p);
                road.controlPlace.push_back(b.place);
            }
            for (std::size_t i = 1; i < road.controlPoints.size(); ++i) {
                // Adds up straight distances between control points, over all roads and not per
                // road. The check comes before the centre line is built, so a wrong scale stops
                // the load at that point.
                roadMetres_ += glm::length(road.controlPoints[i] - road.controlPoints[i - 1]);
                if (roadMetres_ > WorldLimits::kMaxRoadMetres) {
                    std::ostringstream os;
                    os << "the roads are too long: more than " << WorldLimits::kMaxRoadMetres / 1000.0
                       << " km in all (is the projection's scale right?)";
                    r_.fail(path[i], os.str());
                }
            }
            road.line = CentreLine(road.controlPoints);
            // One table is added per road, in step with w_.roads, so both share the road's index.
            auto& placesOnRoad = roadPlaces_.emplace_back();
            for (std::size_t i = 0; i < road.controlPlace.size(); ++i)
                if (road.controlPlace[i] >= 0) {
                    road.places.emplace_back(road.controlPlace[i], road.line.controlPointAt(i));
                    // A road that passes a place twice lists both distances in road.places, but
                    // emplace keeps only the first one here. placeAt therefore answers with the
                    // first passing.
                    placesOnRoad.emplace(road.controlPlace[i], road.line.controlPointAt(i));
                }
            w_.roads.push_back(std::move(road));
        }
        // The other half of the section rule: each name in kRoadSections must have found a road,
        // or a route could activate a section that opens nothing.
        for (const char* s : kRoadSections)
            if (!sectionOwners_.count(s)) r_.fail(roadsNode, std::string("road section '") + s + "' has no road");
    }

    // Distance along road `road` of the first time it passes `place`; -1 when it does not.
    double placeAt(int road, int place) const {
        // A real distance is never negative, so -1 can stand for "not on this road".
        const auto& on = roadPlaces_[static_cast<std::size_t>(road)];
        auto it = on.find(place);
        return it == on.end() ? -1.0 : it->second;
    }

    // Reads a road and a distance along it, plus a direction when asked. Without one, `dir` stays
    // 1, which suits checkpoints and map volumes, whose boxes are centred on the road.
    RoadPoint readRoadPoint(const Node& n, bool needsDirection) const {
        RoadPoint rp;
        Node roadNode = r_.field(n, "road");
        const std::string id = r_.str(roadNode);
        auto found = roadIds_.find(id);
        if (found == roadIds_.end()) r_.fail(roadNode, "unknown road '" + id + "'");
        rp.road = found->second;
        const Road& road = w_.roads[static_cast<std::size_t>(rp.road)];
        // distances are written to 0.1 m, so a road's end may read a little past its length
        rp.at = std::min(r_.num(n, "at", 0.0, road.line.length() + 0.5), road.line.length());
        if (needsDirection) {
            Node t = r_.field(n, "towards");
            const int place = placeRef(t);
            const double s = placeAt(rp.road, place);
            if (s < 0.0) r_.fail(t, "place '" + r_.str(t) + "' is not on road '" + id + "'");
            // A place at the point's own distance would leave the direction undecided.
            if (std::abs(s - rp.at) < 1e-6) r_.fail(t, "'towards' names the point itself");
            // For a point at 1200 m, a place at 3000 m gives +1 and one at 0 m gives -1.
            rp.dir = s > rp.at ? 1 : -1;
        }
        return rp;
    }

    StartPlacement readStart(const Node& n) const {
        StartPlacement sp;
        sp.town = placeRef(r_.field(n, "town"));
        sp.where = readRoadPoint(n, true);
        // Half a lane to the left is the middle of the left lane: 1.75 m with the default width of
        // 3.5. The index stays -1 here; build() sets it for the baseRod entries, and the fallback
        // start keeps it.
        sp.placement = w_.roadPlacement(sp.where, w_.profile.laneWidth * 0.5);
        return sp;
    }

    // Keeps the order of the file and lets a repeated name through; only unknown names fail.
    std::vector<std::string> readSections(const Node& n) const {
        std::vector<std::string> out;
        for (const Node& s : r_.array(n)) {
            const std::string name = r_.str(s);
            if (!isSection(name)) r_.fail(s, "unknown section '" + name + "'");
            out.push_back(name);
        }
        return out;
    }

    // Reads the fallback row first, then the table. The fallback's baseRod is left at -1, which
    // marks its separate start placement.
    void readRoutes() {
        Node fb = r_.field(root_, "fallback");
        w_.fallbackStart = readStart(r_.field(fb, "start"));
        w_.fallback.code = "fallback";
        w_.fallback.board = r_.str(fb, "board");
        w_.fallback.sections = readSections(r_.field(fb, "sections"));
        w_.fallback.whelRod = r_.integer(r_.field(fb, "whelRod"), 0, kRouteObjectCount - 1);
        w_.fallback.planObject = *w_.fallback.whelRod;
        w_.fallback.destination = placeRef(r_.field(fb, "destination"));

        Node routesNode = r_.field(root_, "routes");
        const auto rows = r_.array(routesNode, 1);
        if (rows.size() > WorldLimits::kMaxRoutes)
            r_.fail(routesNode, "expected at most " + std::to_string(WorldLimits::kMaxRoutes) + " routes, found " +
                                    std::to_string(rows.size()));
        for (const Node& n : rows) {
            RouteEntry e;
            e.code = r_.str(n, "code");
            // "fallback" is reserved because terminals use it in their `serves` lists to mean the
            // fallback row.
            if (e.code.empty() || e.code == "fallback") r_.fail(r_.field(n, "code"), "reserved route code");
            if (!routeCodes_.insert(e.code).second)
                r_.fail(r_.field(n, "code"), "route code '" + e.code + "' given twice");
            e.board = r_.str(n, "board");
            // The range matches the number of starts checked in build(), so the value is a valid
            // index into w_.baseRod.
            e.baseRod = r_.integer(r_.field(n, "baseRod"), 0, kStartPlacementCount - 1);
            e.sections = readSections(r_.field(n, "sections"));
            Node wr = r_.field(n, "whelRod");
            // A route may activate no object, but the planner still needs terminals to aim for.
            // planWhelRod is read only in this case, and whelRod stays empty.
            if (wr.j->is_null()) {
                e.planObject = r_.integer(r_.field(n, "planWhelRod"), 0, kRouteObjectCount - 1);
            } else {
                e.whelRod = r_.integer(wr, 0, kRouteObjectCount - 1);
                e.planObject = *e.whelRod;
            }
            e.destination = placeRef(r_.field(n, "destination"));
            w_.routes.push_back(e);
        }
    }

    // The placement lies at road height, so the centre is raised by half the box's height to rest
    // its bottom on the road: a box 4 m high gets its centre 2 m up.
    Volume volumeAt(const RoadPoint& p, double left, const glm::vec3& size) const {
        Volume v;
        const Placement pl = w_.roadPlacement(p, left);
        v.centre = pl.position + glm::vec3(0, size.y * 0.5f, 0);
        v.rotation = pl.rotation;
        v.size = size;
        return v;
    }

    // Derives volumes and placements from each road point and the profile, so the file gives only
    // a road, a distance and, where needed, a direction. It relies on roads, profile and volume
    // sizes having been read.
    void readObjects() {
        Node objs = r_.field(root_, "whelRod");
        auto list = r_.array(objs);
        if (list.size() != kRouteObjectCount)
            r_.fail(objs, "expected 10 route objects (whelRod 0 to 9), found " + std::to_string(list.size()));
        const RoadProfile& rp = w_.profile;
        // Puts the box's near edge 0.5 m left of the centre line. With the default width of 4.5
        // the centre is at 2.75 m and the far edge at 5.0 m, the outer edge of the default
        // shoulder. Filling stations share this centre, though their width is set separately.
        const double sideCentre = 0.5 + w_.volumes.busStop.x * 0.5;
        for (std::size_t i = 0; i < list.size(); ++i) {
            const Node& n = list[i];
            RouteObject o;
            o.index = r_.integer(r_.field(n, "index"), static_cast<int>(i), static_cast<int>(i));
            if (r_.has(n, "note")) o.note = r_.str(n, "note");
            for (const Node& t : r_.array(r_.field(n, "terminals"))) {
                Terminal term;
                term.id = r_.str(t, "id");
                term.place = placeRef(r_.field(t, "place"));
                for (const Node& c : r_.array(r_.field(t, "serves"), 1)) term.serves.push_back(r_.str(c));
                term.where = readRoadPoint(t, true);
                // Middle of shoulder and bay together. By default they reach from 3.5 to 8.5 m, so
                // the centre is at 6.0 m; a terminal volume 3.5 m wide then starts at 4.25 m,
                // clear of the driving lane.
                const double bayCentre = rp.laneWidth + (rp.shoulderWidth + rp.bayWidth) * 0.5;
                term.volume = volumeAt(term.where, bayCentre, w_.volumes.terminal);
                term.bay = w_.roadPlacement(term.where, bayCentre);
                // Stored with its JSON path, so that checkServes can still name the exact entry
                // later.
                servesAt_.push_back({t.path + "/serves", term.serves});
                o.terminals.push_back(term);
            }
            for (const Node& s : r_.array(r_.field(n, "busStops"))) {
                BusStop st;
                st.name = r_.str(s, "name");
                st.where = readRoadPoint(s, true);
                st.transformMod = w_.roadPlacement(st.where, rp.laneWidth * 0.5);
                st.volume = volumeAt(st.where, sideCentre, w_.volumes.busStop);
                st.shelter = w_.roadPlacement(st.where, rp.shoulderOuter() + 2.5);
                // Multiplying on the right turns the shelter about its own upright axis. Its +Z
                // swings from the travel direction to the traveller's right, which is where the
                // road lies, as the shelter stands on the left.
                st.shelter.rotation = st.shelter.rotation * glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 1, 0));
                o.busStops.push_back(st);
            }
            for (const Node& c : r_.array(r_.field(n, "checkpoints"))) {
                Checkpoint cp;
                cp.locatBus = r_.str(c, "locatBus");
                if (cp.locatBus.empty()) r_.fail(r_.field(c, "locatBus"), "empty place name");
                // No direction is read, so `dir` is 1 and the sign below is set out for traffic
                // toward increasing distance.
                cp.where = readRoadPoint(c, false);
                cp.volume = volumeAt(cp.where, 0.0, w_.volumes.checkpoint);
                // The board stands 40 m before the checkpoint, clear of the verge, and out of the
                // junction at the road's start, where buses turning in would cut across it.
                RoadPoint before = cp.where;
                // A checkpoint at 100 m gets its board at 60 m. At 50 m the board is held at 25 m
                // instead of 10, and at 10 m it stands level with the checkpoint.
                before.at = std::max(std::min(cp.where.at, 25.0), cp.where.at - 40.0);
                cp.sign = w_.roadPlacement(before, rp.shoulderOuter() + 2.5);
                // Half a turn makes the board look back at the approaching bus.
                cp.sign.rotation = cp.sign.rotation * glm::angleAxis(glm::radians(180.0f), glm::vec3(0, 1, 0));
                o.checkpoints.push_back(cp);
            }
            for (const Node& g : r_.array(r_.field(n, "gasStations"))) {
                GasStation gs;
                gs.name = r_.str(g, "name");
                gs.where = readRoadPoint(g, true);
                gs.volume = volumeAt(gs.where, sideCentre, w_.volumes.gasStation);
                // 12.5 m left of the centre line by default: 5.0 to the shoulder's outer edge, 3.5
                // of forecourt and 4.0 more.
                gs.forecourt = w_.roadPlacement(gs.where, rp.shoulderOuter() + rp.bayWidth + 4.0);
                o.gasStations.push_back(gs);
            }
            for (const Node& m : r_.array(r_.field(n, "mapVolumes"))) {
                MapVolume mv;
                mv.where = readRoadPoint(m, false);
                mv.volume = volumeAt(mv.where, 0.0, w_.volumes.map);
                o.mapVolumes.push_back(mv);
            }
            w_.whelRod.push_back(std::move(o));
        }
    }

    // The position in the list is added to the stored path, so the message points at the single
    // wrong code. "fallback" passes without a look-up, since it is not in routeCodes_.
    void checkServes() const {
        for (const auto& [path, codes] : servesAt_)
            for (std::size_t i = 0; i < codes.size(); ++i)
                if (codes[i] != "fallback" && !routeCodes_.count(codes[i]))
                    r_.fail(path + "/" + std::to_string(i), "unknown route code '" + codes[i] + "'");
    }

    Node root_;
    JsonReader r_;
    Projection proj_;
    // The world under construction; empty of use once build() has moved it out.
    World w_;
    std::vector<std::pair<std::string, std::vector<std::string>>> servesAt_;
    // Look-ups by name while loading, so that a file's load time grows with its size only.
    std::unordered_map<std::string, int> placeIds_, roadIds_;
    // Section name to the id of the road that owns it; also used to find sections no road has
    // claimed.
    std::unordered_map<std::string, std::string> sectionOwners_;
    std::unordered_set<std::string> routeCodes_;
    // For each road index, its places and the first distance at which the road passes them.
    std::vector<std::unordered_map<int, double>> roadPlaces_;
    // Running total over all roads read so far, compared with the limit after each segment.
    double roadMetres_ = 0.0;
};

}  // namespace

World loadWorldFromString(const std::string& text, const std::string& sourceName) {
    // `root` must stay alive until build() returns, because the Builder only points to it.
    const json root = JsonPathParser::parse(text, sourceName);
    // Thrown directly, with an empty path for the top of the file, before a Builder starts asking
    // for fields.
    if (!root.is_object()) throw LoadError(sourceName, "", "expected an object at the top");
    Builder b(root, sourceName);
    return b.build();
}

World loadWorldFile(const std::string& path) {
    return loadWorldFromString(readDataFile(path, WorldLimits::kMaxFileBytes), path);
}

// Turns load failures into a message instead of an exception. On success `error` is left as it
// was, so test the returned optional and not the text.
std::optional<World> tryLoadWorld(const std::string& path, std::string& error) {
    try {
        return loadWorldFile(path);
    } catch (const LoadError& e) {
        error = e.what();
    } catch (const std::exception& e) {
        // Other exceptions do not know the file, so its path is put in front; a LoadError already
        // names it and is used as it stands.
        error = path + ": " + e.what();
    }
    return std::nullopt;
}

std::string defaultWorldPath() { return bd::DataPaths::gameDataDir() + "/world.json"; }

// Lets exceptions through to the caller, unlike tryLoadWorld.
World loadDefaultWorld() { return loadWorldFile(defaultWorldPath()); }

}  // namespace world
