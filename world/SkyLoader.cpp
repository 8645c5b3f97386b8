// Loading and checking of the sky file: every field is required, colours are three numbers in
// range, unknown fields are refused.
#include "world/SkyLoader.h"

#include <nlohmann/json.hpp>

#include "platform/core/DataPaths.h"
#include "world/JsonPathParser.h"
#include "world/JsonReader.h"

namespace world {

namespace {

using Node = JsonNode;

// Upper bound handed to readDataFile: 65536 bytes.
constexpr std::uintmax_t kMaxSkyFileBytes = 64 * 1024;

// A colour: sky colours from 0 to 1, light (ambient, moon) up to 4.
glm::vec3 colour(const JsonReader& r, const Node& n, const std::string& key, double most = 1.0) {
    // The bounds apply to each of the three components alike; only the upper one varies between
    // callers.
    return r.vec3(r.field(n, key), glm::dvec3(0.0), glm::dvec3(most));
}

// The range is checked in double precision, before the value is narrowed to float.
float number(const JsonReader& r, const Node& n, const std::string& key, double lo, double hi) {
    return static_cast<float>(r.num(n, key, lo, hi));
}

// The values fill Look in its declared order. All four have the same type, so a swapped pair would
// still compile.
SkyPresets::Look readLook(const JsonReader& r, const Node& n) {
    return {colour(r, n, "top"), colour(r, n, "horizon"), colour(r, n, "fog"), colour(r, n, "ambient", 4.0)};
}

// Fog from `fogStart` to `fogEnd` metres, the end beyond the start.
void readFog(const JsonReader& r, const Node& n, float& start, float& end) {
    // The two ranges overlap, so they cannot ensure the order alone: 500 and 400 are both in
    // range, yet fail the comparison below. Equal values fail too.
    start = number(r, n, "fogStart", 0, 10000);
    end = number(r, n, "fogEnd", 1, 20000);
    if (!(end > start)) r.fail(r.field(n, "fogEnd"), "the fog must end beyond where it starts");
}

SkyPresets::Day readDay(const JsonReader& r, const Node& n) {
    // This list must match the keys read below: a new field needs its name here as well, or files
    // that carry it are refused.
    r.onlyFields(n, {"top", "horizon", "fog", "ambient", "fogStart", "fogEnd", "sunPitch", "sunYaw", "sunIntensity",
                     "sunColor"});
    SkyPresets::Day d{};
    d.look = readLook(r, n);
    readFog(r, n, d.fogStart, d.fogEnd);
    d.sunPitch = number(r, n, "sunPitch", 1, 90);
    d.sunYaw = number(r, n, "sunYaw", -360, 360);
    d.sunIntensity = number(r, n, "sunIntensity", 0, 8);
    d.sunColor = colour(r, n, "sunColor", 4.0);
    return d;
}

SkyPresets::Night readNight(const JsonReader& r, const Node& n) {
    // Night has no fog distances, so a fogStart given here is an unknown field.
    r.onlyFields(n, {"top", "horizon", "fog", "ambient", "moonColor", "moonPitch", "moonYaw"});
    return {readLook(r, n), colour(r, n, "moonColor", 4.0), number(r, n, "moonPitch", 5, 85),
            number(r, n, "moonYaw", -360, 360)};
}

SkyPresets::Depot readDepot(const JsonReader& r, const Node& n) {
    r.onlyFields(n, {"top", "horizon", "fog", "ambient", "fogStart", "fogEnd"});
    SkyPresets::Depot d{};
    d.look = readLook(r, n);
    readFog(r, n, d.fogStart, d.fogEnd);
    return d;
}

}  // namespace

SkyPresets loadSkyFromString(const std::string& text, const std::string& sourceName) {
    const nlohmann::json root = JsonPathParser::parse(text, sourceName);
    const JsonReader r(sourceName);
    // The node points at `root`, which must outlive the reading; the result holds plain values
    // only.
    const Node top{&root, ""};
    r.onlyFields(top, {"day", "night", "depot"});
    // Braced values are evaluated left to right, so a fault in the day is reported before one in
    // the night.
    return {readDay(r, r.field(top, "day")), readNight(r, r.field(top, "night")), readDepot(r, r.field(top, "depot"))};
}

SkyPresets loadSkyFile(const std::string& path) {
    return loadSkyFromString(readDataFile(path, kMaxSkyFileBytes), path);
}

SkyPresets skyOrBuiltIn(const std::string& path, std::string& error) {
    // Reads the file on each call, unlike gameSky, which keeps one result for the run.
    return loadOrBuiltIn(path, loadSkyFile, SkyPresets::builtIn(), "sky", error);
}

std::string defaultSkyPath() { return bd::DataPaths::gameDataDir() + "/sky.json"; }

const SkyPresets& gameSky(std::string* error) {
    return loadOncePerRun(defaultSkyPath, loadSkyFile, SkyPresets::builtIn(), "sky", error);
}

}  // namespace world
