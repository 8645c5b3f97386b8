// Loading and checking of the bus file: every field is required, every number has a range, an
// unknown field is refused (a misspelt name would otherwise leave a built-in value in use
// unnoticed), and the lamps and lights are exactly the ones the scenes build.
#include "world/BusLoader.h"

#include <nlohmann/json.hpp>

#include "platform/core/DataPaths.h"
#include "world/JsonPathParser.h"
#include "world/JsonReader.h"

namespace world {

namespace {

using nlohmann::json;

// Largest bus file read: the game's own is a few KB.
constexpr std::uintmax_t kMaxBusFileBytes = 1024 * 1024;

// Where lamps, lights, wheels and the body may sit: a box around a 12 m bus, metres.
constexpr double kReachX = 3.0, kReachLowY = -1.0, kReachHighY = 6.0, kReachZ = 9.0;

using Node = JsonNode;

// A number from `lo` to `hi` as the float the bus's values are.
float number(const JsonReader& r, const Node& n, const std::string& key, double lo, double hi) {
    // The range is applied to the double as read, before the value is narrowed to float.
    return static_cast<float>(r.num(n, key, lo, hi));
}
// Keeps a point within 3 m to either side, from 1 m below to 6 m above the origin, and within 9 m
// to the front or rear.
glm::vec3 place(const JsonReader& r, const Node& n) {
    return r.vec3(n, {-kReachX, kReachLowY, -kReachZ}, {kReachX, kReachHighY, kReachZ});
}
// Each axis must be at least 0.001, so a box can't be flat or inside out. The upper limit is the
// same on the three axes.
glm::vec3 size(const JsonReader& r, const Node& n, double most) {
    return r.vec3(n, glm::dvec3(0.001), glm::dvec3(most));
}

void readBody(const JsonReader& r, const Node& n, BusTuning::Body& b) {
    r.onlyFields(n, {"mass", "box", "centreOfMass", "friction", "angularDamping", "airDragArea"});
    b.mass = number(r, n, "mass", 1000, 40000);
    const Node box = r.field(n, "box");
    r.onlyFields(box, {"centre", "halfSize"});
    b.boxCentre = place(r, r.field(box, "centre"));
    // These are half sizes, so the limit of 9 allows a box of up to 18 m in full.
    b.boxHalfSize = size(r, r.field(box, "halfSize"), kReachZ);
    b.centreOfMass = place(r, r.field(n, "centreOfMass"));
    b.friction = number(r, n, "friction", 0, 2);
    b.angularDamping = number(r, n, "angularDamping", 0, 1);
    b.airDragArea = number(r, n, "airDragArea", 0, 30);
}

// Fills the wheel values and also works out the wheelbase, which the file doesn't give. A file
// that sets a wheelbase field among the wheels is refused as having an unknown field.
void readWheels(const JsonReader& r, const Node& n, BusTuning::Wheels& w, float& wheelbase) {
    r.onlyFields(
        n, {"radius", "suspensionRestLength", "suspensionStiffness", "dampingCompression", "dampingRelaxation",
            "maxSuspensionTravel", "maxSuspensionForce", "frictionSlip", "rollInfluence", "rollingResistance", "tops"});
    w.radius = number(r, n, "radius", 0.2, 1.5);
    w.suspensionRestLength = number(r, n, "suspensionRestLength", 0.05, 2);
    w.suspensionStiffness = number(r, n, "suspensionStiffness", 1, 500);
    w.dampingCompression = number(r, n, "dampingCompression", 0, 50);
    w.dampingRelaxation = number(r, n, "dampingRelaxation", 0, 50);
    w.maxSuspensionTravel = number(r, n, "maxSuspensionTravel", 0.01, 2);
    w.maxSuspensionForce = number(r, n, "maxSuspensionForce", 1000, 1e8);
    w.frictionSlip = number(r, n, "frictionSlip", 0.1, 10);
    w.rollInfluence = number(r, n, "rollInfluence", 0, 1);
    w.rollingResistance = number(r, n, "rollingResistance", 0, 0.5);
    const Node tops = r.field(n, "tops");
    // The order must match BusTuning::Wheels::tops: the loop stores by index, and the wheelbase
    // takes 0 and 1 as the front pair and 2 and 3 as the rear.
    const char* names[4] = {"frontLeft", "frontRight", "rearLeft", "rearRight"};
    r.onlyFields(tops, {names[0], names[1], names[2], names[3]});
    double z[4];
    for (int i = 0; i < 4; ++i) {
        const Node top = r.field(tops, names[i]);
        w.tops[std::size_t(i)] = place(r, top);
        // Reads z a second time as a double, because place has already narrowed it to float.
        z[i] = r.num(r.array(top)[2]);
    }
    // Worked out from the numbers as written, so 4.2 and -3.6 give 7.8 and not 7.8 less a rounding.
    const double base = (z[0] + z[1]) / 2.0 - (z[2] + z[3]) / 2.0;
    // The axle positions are the averages of each pair, so 4.2 and -3.6 give 7.8. Swapped axles
    // would give -7.8 and are refused by the same test.
    if (base < 2.0) r.fail(tops, "the front wheels must sit at least 2 m ahead of the rear ones");
    wheelbase = static_cast<float>(base);
}

// Each value is checked only against its own range and not against the others, so a maxReverse
// above maxTorque is accepted.
void readController(const JsonReader& r, const Node& n, BusTuning::Controller& c) {
    r.onlyFields(
        n, {"topSpeedKph", "maxTorque", "maxReverse", "maxBrakeTorque", "maxSteerAngle", "serviceBrakeTorque",
            "fullLockSpeed", "minSteerShare", "downForce", "steerTurnRate", "steerRateHalfSpeed", "steerReturnRate"});
    c.topSpeedKph = number(r, n, "topSpeedKph", 10, 200);
    c.maxTorque = number(r, n, "maxTorque", 0, 100000);
    c.maxReverse = number(r, n, "maxReverse", 0, 100000);
    c.maxBrakeTorque = number(r, n, "maxBrakeTorque", 0, 100000);
    c.maxSteerAngle = number(r, n, "maxSteerAngle", 1, 70);
    c.serviceBrakeTorque = number(r, n, "serviceBrakeTorque", 0, 100000);
    c.fullLockSpeed = number(r, n, "fullLockSpeed", 0.1, 50);
    c.minSteerShare = number(r, n, "minSteerShare", 0, 1);
    c.downForce = number(r, n, "downForce", 0, 10000);
    c.steerTurnRate = number(r, n, "steerTurnRate", 0.05, 10);
    c.steerRateHalfSpeed = number(r, n, "steerRateHalfSpeed", 0.1, 100);
    c.steerReturnRate = number(r, n, "steerReturnRate", 0.05, 10);
}

// Names as the built-in bus has them, in its order.
template <class T>
std::set<std::string> namesOf(const std::vector<T>& list) {
    // The set serves only to tell known names from unknown ones. It sorts them, so callers take
    // the order from the built-in list.
    std::set<std::string> out;
    for (const T& t : list) out.insert(t.name);
    return out;
}

void readLamps(const JsonReader& r, const Node& n, BusTuning& t) {
    const BusTuning& built = BusTuning::builtIn();
    r.onlyFields(n, namesOf(built.lamps));
    t.lamps.clear();
    // Walks the built-in list rather than the file, so a missing lamp is found and the result has
    // the built-in order however the file is arranged. Comparing two BusTuning values depends on
    // that order, since vectors compare element by element.
    for (const BusTuning::Lamp& b : built.lamps) {
        const Node lamp = r.field(n, b.name);
        r.onlyFields(lamp, {"at", "size"});
        // Unlike the body's halfSize, a lamp's size is the full size, up to 3 m on each axis.
        t.lamps.push_back({b.name, place(r, r.field(lamp, "at")), size(r, r.field(lamp, "size"), 3.0)});
    }
}

void readLights(const JsonReader& r, const Node& n, BusTuning& t) {
    const BusTuning& built = BusTuning::builtIn();
    r.onlyFields(n, namesOf(built.lights));
    t.lights.clear();
    // A light has no size, so its position stands directly under its name, without the "at" that a
    // lamp has.
    for (const BusTuning::Light& b : built.lights) t.lights.push_back({b.name, place(r, r.field(n, b.name))});
}

}  // namespace

BusTuning loadBusFromString(const std::string& text, const std::string& sourceName) {
    const json root = JsonPathParser::parse(text, sourceName);
    const JsonReader r(sourceName);
    // The node holds a pointer to root, so root must stay alive and unchanged until the last
    // reader is done.
    const Node top{&root, ""};
    r.onlyFields(top, {"body", "wheels", "controller", "lamps", "lights"});
    // The plain floats in here start without a value, so each reader has to set all of its fields.
    // A field added to BusTuning therefore also needs a line in its reader and a name in that
    // reader's onlyFields list. If a reader throws, the half-filled bus is dropped.
    BusTuning t;
    readBody(r, r.field(top, "body"), t.body);
    readWheels(r, r.field(top, "wheels"), t.wheels, t.wheelbase);
    readController(r, r.field(top, "controller"), t.controller);
    readLamps(r, r.field(top, "lamps"), t);
    readLights(r, r.field(top, "lights"), t);
    return t;
}

// The path is also passed as the source name, so errors name the file that was read.
BusTuning loadBusFile(const std::string& path) { return loadBusFromString(readDataFile(path, kMaxBusFileBytes), path); }

std::string defaultBusPath() { return bd::DataPaths::gameDataDir() + "/bus.json"; }

BusTuning busOrBuiltIn(const std::string& path, std::string& error) {
    return loadOrBuiltIn(path, loadBusFile, BusTuning::builtIn(), "bus", error);
}

// Passes defaultBusPath itself and not its result, so the path is worked out inside
// loadOncePerRun. The return is a reference, so callers share one bus and don't copy its lists.
const BusTuning& gameBus(std::string* error) {
    return loadOncePerRun(defaultBusPath, loadBusFile, BusTuning::builtIn(), "bus", error);
}

}  // namespace world
