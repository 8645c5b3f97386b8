// Loading and checking of the bus file: every field is required, every number has a range, an
// unknown field is refused (a misspelt name would otherwise leave a built-in value in use
// unnoticed), and the lamps and lights are exactly the ones the scenes build.
#include "world/BusLoader.h"

#include <cmath>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <set>
#include <sstream>

#include <nlohmann/json.hpp>

#include "platform/core/DataPaths.h"
#include "world/JsonPathParser.h"

namespace world {

namespace {

using nlohmann::json;

// Largest bus file read: the game's own is a few KB.
constexpr std::uintmax_t kMaxBusFileBytes = 1024 * 1024;

// Where lamps, lights, wheels and the body may sit: a box around a 12 m bus, metres.
constexpr double kReachX = 3.0, kReachLowY = -1.0, kReachHighY = 6.0, kReachZ = 9.0;

struct Node {
    const json* j;
    std::string path;
};

class Reader {
public:
    explicit Reader(std::string file) : file_(std::move(file)) {}

    [[noreturn]] void fail(const Node& n, const std::string& problem) const { throw LoadError(file_, n.path, problem); }

    // The object at `n`, refusing any field not in `known`.
    void object(const Node& n, const std::set<std::string>& known) const {
        if (!n.j->is_object()) fail(n, "expected an object");
        for (const auto& [key, value] : n.j->items())
            if (!known.count(key)) fail(Node{&value, n.path + "/" + key}, "unknown field '" + key + "'");
    }
    Node field(const Node& n, const std::string& key) const {
        auto it = n.j->find(key);
        if (it == n.j->end()) fail(n, "missing field '" + key + "'");
        return Node{&*it, n.path + "/" + key};
    }
    float num(const Node& n, double lo, double hi) const {
        if (!n.j->is_number()) fail(n, "expected a number");
        const double v = n.j->get<double>();
        if (!std::isfinite(v) || v < lo || v > hi) {
            std::ostringstream os;
            os << "bad number " << v << ": must be from " << lo << " to " << hi;
            fail(n, os.str());
        }
        return static_cast<float>(v);
    }
    float num(const Node& n, const std::string& key, double lo, double hi) const { return num(field(n, key), lo, hi); }
    // Three numbers, each within its own range.
    glm::vec3 vec3(const Node& n, const glm::dvec3& lo, const glm::dvec3& hi) const {
        if (!n.j->is_array() || n.j->size() != 3) fail(n, "expected three numbers");
        glm::vec3 v;
        for (int i = 0; i < 3; ++i) v[i] = num(Node{&(*n.j)[std::size_t(i)], n.path + "/" + std::to_string(i)}, lo[i], hi[i]);
        return v;
    }
    glm::vec3 place(const Node& n) const { return vec3(n, {-kReachX, kReachLowY, -kReachZ}, {kReachX, kReachHighY, kReachZ}); }
    glm::vec3 size(const Node& n, double most) const { return vec3(n, glm::dvec3(0.001), glm::dvec3(most)); }
    double raw(const Node& n, int axis) const { return (*n.j)[std::size_t(axis)].get<double>(); }

private:
    std::string file_;
};

void readBody(const Reader& r, const Node& n, BusTuning::Body& b) {
    r.object(n, {"mass", "box", "centreOfMass", "friction", "angularDamping", "airDragArea"});
    b.mass = r.num(n, "mass", 1000, 40000);
    const Node box = r.field(n, "box");
    r.object(box, {"centre", "halfSize"});
    b.boxCentre = r.place(r.field(box, "centre"));
    b.boxHalfSize = r.size(r.field(box, "halfSize"), kReachZ);
    b.centreOfMass = r.place(r.field(n, "centreOfMass"));
    b.friction = r.num(n, "friction", 0, 2);
    b.angularDamping = r.num(n, "angularDamping", 0, 1);
    b.airDragArea = r.num(n, "airDragArea", 0, 30);
}

void readWheels(const Reader& r, const Node& n, BusTuning::Wheels& w, float& wheelbase) {
    r.object(n, {"radius", "suspensionRestLength", "suspensionStiffness", "dampingCompression", "dampingRelaxation",
                 "maxSuspensionTravel", "maxSuspensionForce", "frictionSlip", "rollInfluence", "rollingResistance", "tops"});
    w.radius = r.num(n, "radius", 0.2, 1.5);
    w.suspensionRestLength = r.num(n, "suspensionRestLength", 0.05, 2);
    w.suspensionStiffness = r.num(n, "suspensionStiffness", 1, 500);
    w.dampingCompression = r.num(n, "dampingCompression", 0, 50);
    w.dampingRelaxation = r.num(n, "dampingRelaxation", 0, 50);
    w.maxSuspensionTravel = r.num(n, "maxSuspensionTravel", 0.01, 2);
    w.maxSuspensionForce = r.num(n, "maxSuspensionForce", 1000, 1e8);
    w.frictionSlip = r.num(n, "frictionSlip", 0.1, 10);
    w.rollInfluence = r.num(n, "rollInfluence", 0, 1);
    w.rollingResistance = r.num(n, "rollingResistance", 0, 0.5);
    const Node tops = r.field(n, "tops");
    const char* names[4] = {"frontLeft", "frontRight", "rearLeft", "rearRight"};
    r.object(tops, {names[0], names[1], names[2], names[3]});
    double z[4];
    for (int i = 0; i < 4; ++i) {
        const Node top = r.field(tops, names[i]);
        w.tops[std::size_t(i)] = r.place(top);
        z[i] = r.raw(top, 2);
    }
    // Worked out from the numbers as written, so 4.2 and -3.6 give 7.8 and not 7.8 less a rounding.
    const double base = (z[0] + z[1]) / 2.0 - (z[2] + z[3]) / 2.0;
    if (base < 2.0) r.fail(tops, "the front wheels must sit at least 2 m ahead of the rear ones");
    wheelbase = static_cast<float>(base);
}

void readController(const Reader& r, const Node& n, BusTuning::Controller& c) {
    r.object(n, {"topSpeedKph", "maxTorque", "maxReverse", "maxBrakeTorque", "maxSteerAngle", "serviceBrakeTorque",
                 "fullLockSpeed", "minSteerShare", "downForce", "steerTurnRate", "steerRateHalfSpeed", "steerReturnRate"});
    c.topSpeedKph = r.num(n, "topSpeedKph", 10, 200);
    c.maxTorque = r.num(n, "maxTorque", 0, 100000);
    c.maxReverse = r.num(n, "maxReverse", 0, 100000);
    c.maxBrakeTorque = r.num(n, "maxBrakeTorque", 0, 100000);
    c.maxSteerAngle = r.num(n, "maxSteerAngle", 1, 70);
    c.serviceBrakeTorque = r.num(n, "serviceBrakeTorque", 0, 100000);
    c.fullLockSpeed = r.num(n, "fullLockSpeed", 0.1, 50);
    c.minSteerShare = r.num(n, "minSteerShare", 0, 1);
    c.downForce = r.num(n, "downForce", 0, 10000);
    c.steerTurnRate = r.num(n, "steerTurnRate", 0.05, 10);
    c.steerRateHalfSpeed = r.num(n, "steerRateHalfSpeed", 0.1, 100);
    c.steerReturnRate = r.num(n, "steerReturnRate", 0.05, 10);
}

// Names as the built-in bus has them, in its order.
template <class T>
std::set<std::string> namesOf(const std::vector<T>& list) {
    std::set<std::string> out;
    for (const T& t : list) out.insert(t.name);
    return out;
}

void readLamps(const Reader& r, const Node& n, BusTuning& t) {
    const BusTuning& built = BusTuning::builtIn();
    r.object(n, namesOf(built.lamps));
    t.lamps.clear();
    for (const BusTuning::Lamp& b : built.lamps) {
        const Node lamp = r.field(n, b.name);
        r.object(lamp, {"at", "size"});
        t.lamps.push_back({b.name, r.place(r.field(lamp, "at")), r.size(r.field(lamp, "size"), 3.0)});
    }
}

void readLights(const Reader& r, const Node& n, BusTuning& t) {
    const BusTuning& built = BusTuning::builtIn();
    r.object(n, namesOf(built.lights));
    t.lights.clear();
    for (const BusTuning::Light& b : built.lights) t.lights.push_back({b.name, r.place(r.field(n, b.name))});
}

}  // namespace

BusTuning loadBusFromString(const std::string& text, const std::string& sourceName) {
    const json root = JsonPathParser::parse(text, sourceName);
    const Reader r(sourceName);
    const Node top{&root, ""};
    r.object(top, {"body", "wheels", "controller", "lamps", "lights"});
    BusTuning t;
    readBody(r, r.field(top, "body"), t.body);
    readWheels(r, r.field(top, "wheels"), t.wheels, t.wheelbase);
    readController(r, r.field(top, "controller"), t.controller);
    readLamps(r, r.field(top, "lamps"), t);
    readLights(r, r.field(top, "lights"), t);
    return t;
}

BusTuning loadBusFile(const std::string& path) {
    // Only a regular file is read: a named pipe would block the load, a folder reads as nothing.
    std::error_code ec;
    const auto status = std::filesystem::status(path, ec);
    if (!std::filesystem::exists(status)) throw LoadError(path, "", "cannot open the file: no such file");
    if (!std::filesystem::is_regular_file(status)) throw LoadError(path, "", "cannot open the file: not a regular file");
    const auto bytes = std::filesystem::file_size(path, ec);
    if (!ec && bytes > kMaxBusFileBytes) throw LoadError(path, "", "the file is too large for a bus file (at most 1 MB is read)");
    std::ifstream in(path, std::ios::binary);
    if (!in) throw LoadError(path, "", "cannot open the file");
    std::ostringstream ss;
    ss << in.rdbuf();
    return loadBusFromString(ss.str(), path);
}

std::string defaultBusPath() { return bd::DataPaths::gameDataDir() + "/bus.json"; }

BusTuning busOrBuiltIn(const std::string& path, std::string& error) {
    error.clear();
    try {
        return loadBusFile(path);
    } catch (const std::exception& e) {
        error = std::string(e.what()) + "; the built-in bus is used";
    }
    return BusTuning::builtIn();
}

const BusTuning& gameBus(std::string* error) {
    static std::once_flag once;
    static BusTuning bus;
    static std::string why;
    std::call_once(once, [] { bus = busOrBuiltIn(defaultBusPath(), why); });
    if (error) *error = why;
    return bus;
}

}  // namespace world
