// Loading and checking of the roadside file: every field is required, every number has a range,
// unknown fields are refused.
#include "world/RoadsideLoader.h"

#include <nlohmann/json.hpp>

#include "platform/core/DataPaths.h"
#include "world/JsonPathParser.h"
#include "world/JsonReader.h"

namespace world {

namespace {

using Node = JsonNode;

// Turns the text of the roadside file into a RoadsideRules value, with one reader function per
// section of the JSON. Loading runs from the path through a size-capped read and the parser to the
// section readers, which share one JsonReader carrying the source name for errors. Each reader
// refuses unknown fields before it reads the known ones. The results are filled by position, so
// the order of values here has to follow the member order of the structs in RoadsideRules. The
// last functions wrap this path so that the built-in rules can stand in.
constexpr std::uintmax_t kMaxRoadsideFileBytes = 64 * 1024;

// The range is checked on the double and the cast comes after, since a brace-initialised float
// member does not accept an implicit narrowing from double.
float single(const JsonReader& r, const Node& n, const std::string& key, double lo, double hi) {
    return static_cast<float>(r.num(n, key, lo, hi));
}
int whole(const JsonReader& r, const Node& n, const std::string& key, int lo, int hi) {
    return r.integer(r.field(n, key), lo, hi);
}

RoadsideRules::Spots readSpots(const JsonReader& r, const Node& n) {
    r.onlyFields(
        n, {"spacing", "sideOffset", "gapShare", "townReach", "townSetback", "countrySetback", "clearOfRouteObjects"});
    // Braced values are evaluated left to right, so with several bad fields the first in this
    // order is the one reported.
    return {r.num(n, "spacing", 2, 500),
            r.num(n, "sideOffset", 4, 100),
            single(r, n, "gapShare", 0, 1),
            r.num(n, "townReach", 0, 2000),
            r.num(n, "townSetback", 4, 100),
            r.num(n, "countrySetback", 4, 100),
            single(r, n, "clearOfRouteObjects", 0, 200)};
}

RoadsideRules::Climate readClimate(const JsonReader& r, const Node& n) {
    r.onlyFields(n, {"wetLowlandTop", "coconutTop", "teaFrom", "wetZoneWestOf", "wetZoneNorthOf"});
    RoadsideRules::Climate c{r.num(n, "wetLowlandTop", 0, 3000), r.num(n, "coconutTop", 0, 3000),
                             r.num(n, "teaFrom", 0, 3000), r.num(n, "wetZoneWestOf", 79, 82.5),
                             r.num(n, "wetZoneNorthOf", 5.5, 10)};
    // These cross-checks come after the single ranges. Equal heights pass; a coconutTop of 20 with
    // a wetLowlandTop of 30 is refused although both lie in 0 to 3000.
    if (!(c.coconutTop >= c.wetLowlandTop)) r.fail(r.field(n, "coconutTop"), "must not be below wetLowlandTop");
    if (!(c.teaFrom >= c.wetLowlandTop)) r.fail(r.field(n, "teaFrom"), "must not be below wetLowlandTop");
    return c;
}

RoadsideRules::TeaRows readTeaRows(const JsonReader& r, const Node& n) {
    r.onlyFields(n, {"rows", "firstBack", "spacing", "length", "roadClearance"});
    // Zero rows is a valid setting, while spacing and length have lower limits above zero.
    return {whole(r, n, "rows", 0, 20), single(r, n, "firstBack", 0, 50), single(r, n, "spacing", 0.5, 20),
            single(r, n, "length", 1, 100), r.num(n, "roadClearance", 4, 100)};
}

RoadsideRules::Groves readGroves(const JsonReader& r, const Node& n) {
    r.onlyFields(n, {"townRows", "coconutRows", "rubberRows", "townSpacing", "countrySpacing", "roadClearance",
                     "clearOfRouteObjects"});
    return {whole(r, n, "townRows", 0, 10),
            whole(r, n, "coconutRows", 0, 10),
            whole(r, n, "rubberRows", 0, 10),
            single(r, n, "townSpacing", 1, 100),
            single(r, n, "countrySpacing", 1, 100),
            r.num(n, "roadClearance", 4, 100),
            single(r, n, "clearOfRouteObjects", 0, 200)};
}

RoadsideRules::NameBoards readNameBoards(const JsonReader& r, const Node& n) {
    r.onlyFields(n, {"before", "offset", "clearOfRouteObjects"});
    // The offset has to be positive, so the file can move a board outward but cannot switch its
    // side.
    return {r.num(n, "before", 0, 1000), r.num(n, "offset", 4, 30), single(r, n, "clearOfRouteObjects", 0, 200)};
}

RoadsideRules::Bridges readBridges(const JsonReader& r, const Node& n) {
    r.onlyFields(n, {"piece"});
    return {single(r, n, "piece", 1, 30)};
}

}  // namespace

RoadsideRules loadRoadsideFromString(const std::string& text, const std::string& sourceName) {
    const nlohmann::json root = JsonPathParser::parse(text, sourceName);
    const JsonReader r(sourceName);
    // The node points at `root`, which therefore has to live until the last section is read.
    const Node top{&root, ""};
    r.onlyFields(top, {"spots", "climate", "teaRows", "groves", "nameBoards", "bridges"});
    return {readSpots(r, r.field(top, "spots")),           readClimate(r, r.field(top, "climate")),
            readTeaRows(r, r.field(top, "teaRows")),       readGroves(r, r.field(top, "groves")),
            readNameBoards(r, r.field(top, "nameBoards")), readBridges(r, r.field(top, "bridges"))};
}

RoadsideRules loadRoadsideFile(const std::string& path) {
    // The path doubles as the source name, so errors in the text name the file.
    return loadRoadsideFromString(readDataFile(path, kMaxRoadsideFileBytes), path);
}

RoadsideRules roadsideOrBuiltIn(const std::string& path, std::string& error) {
    return loadOrBuiltIn(path, loadRoadsideFile, RoadsideRules::builtIn(), "roadside", error);
}

std::string defaultRoadsidePath() { return bd::DataPaths::gameDataDir() + "/roadside.json"; }

const RoadsideRules& gameRoadside(std::string* error) {
    // The path function is handed over uncalled, and callers get a reference to shared rules, not
    // a copy of their own.
    return loadOncePerRun(defaultRoadsidePath, loadRoadsideFile, RoadsideRules::builtIn(), "roadside", error);
}

}  // namespace world
