// The world file loads, every name it uses resolves, the route table holds each code once, and
// broken files give a clear error (file, JSON path, problem) without crashing.
#include "world/RouteTable.h"
#include "world/WorldLoader.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <fstream>
#include <set>
#include <sstream>

namespace {

// Checks the shipped world in two ways. The first tests read one shared, constant World and
// compare its counts, geography, start placements and cross-references with fixed expectations.
// The later ones take the file's text, parse it to JSON, break one thing and load the result under
// another name, expecting a LoadError with the right path and problem. The shared World comes from
// a load of its own, so the broken copies never reach it.
std::string defaultText() {
    std::ifstream in(world::defaultWorldPath());
    std::ostringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// The function-local static loads the world at the first call and keeps it for the later tests. If
// that load throws, the static stays uninitialised and the next call tries again, so a broken
// world file fails each test that uses it.
const world::World& theWorld() {
    static const world::World w = world::loadDefaultWorld();
    return w;
}

// Expects loading `j` to fail with a message naming the file, `path` and containing `problem`.
void expectError(const nlohmann::json& j, const std::string& path, const std::string& problem) {
    // Only LoadError is caught: an exception of another type leaves the helper and fails the
    // calling test. ADD_FAILURE records the failure without throwing, so it can't be mistaken for
    // the expected error.
    try {
        world::loadWorldFromString(j.dump(), "broken.json");
        ADD_FAILURE() << "loaded a broken file; expected an error at " << path;
    } catch (const world::LoadError& e) {
        EXPECT_EQ(e.file(), "broken.json");
        EXPECT_EQ(e.jsonPath(), path) << e.what();
        EXPECT_NE(e.problem().find(problem), std::string::npos) << e.what();
        EXPECT_NE(std::string(e.what()).find("broken.json: at " + path), std::string::npos) << e.what();
    }
}

}  // namespace

TEST(WorldLoad, DefaultFileLoadsWithEveryPart) {
    const world::World& w = theWorld();
    EXPECT_EQ(w.baseRod.size(), 6u);
    EXPECT_EQ(w.whelRod.size(), 10u);
    EXPECT_EQ(w.routes.size(), 22u);
    // Several roads may share a section, so the set counts distinct names. Roads that are always
    // open are left out of the count.
    std::set<std::string> sections;
    for (const world::Road& r : w.roads)
        if (!r.alwaysOpen()) sections.insert(r.section);
    EXPECT_EQ(sections.size(), 17u);
}

TEST(WorldLoad, TwelveMenuTownsAndTheJunctionsArePlaces) {
    const world::World& w = theWorld();
    for (const char* id :
         {"colombo",      "panadura",      "ratnapura",  "galle",        "matara",      "balangoda", "kataragama",
          "bandarawela",  "badulla",       "hambantota", "embilipitiya", "monaragala",  "nonagama",  "weerawila",
          "thanamalwila", "wellawaya",     "kumbalwela", "pelmadulla",   "udawalawe",   "kalutara",  "ambalangoda",
          "tangalle",     "tissamaharama", "ella",       "haputale",     "avissawella", "horana",    "buttala"})
        EXPECT_GE(w.placeIndex(id), 0) << id;
}

TEST(WorldLoad, PlacesKeepTheirRelativeGeography) {
    const world::World& w = theWorld();
    // The cast would turn a negative index into a huge subscript, so use only ids that the place
    // test above also looks up.
    auto pos = [&](const char* id) { return w.places[static_cast<std::size_t>(w.placeIndex(id))].position; };
    // These comparisons fix the axes: z grows to the north, x to the east and y with height.
    EXPECT_LT(pos("galle").z, pos("colombo").z);  // Galle is south of Colombo
    EXPECT_GT(pos("galle").x, pos("colombo").x);  // and east of it
    EXPECT_GT(pos("kataragama").x, pos("matara").x);
    EXPECT_GT(pos("badulla").z, pos("wellawaya").z);
    EXPECT_GT(pos("haputale").y, pos("ratnapura").y);  // hill country is higher
}

// The route board lays out each of these rows as world.json gives it (tests/route/RouteBoardTest.cpp
// drives the board through all of them); here, the file holds each code once.
TEST(WorldLoad, RouteTableHoldsTwentyTwoCodesOnceEach) {
    const world::World& w = theWorld();
    ASSERT_EQ(w.routes.size(), 22u);
    std::set<std::string> codes;
    for (const world::RouteEntry& e : w.routes) {
        // insert gives false in second when the code is already in the set, which is how a
        // duplicate shows up.
        EXPECT_TRUE(codes.insert(e.code).second) << e.code << " twice";
        EXPECT_FALSE(e.board.empty()) << e.code;
    }
    EXPECT_TRUE(codes.count("r0") && codes.count("r2b") && codes.count("r31n"));
    EXPECT_EQ(w.fallback.sections, std::vector<std::string>{"welawMonarg"});
    // An absent whelRod becomes -1 here and fails, so the fallback has to name object 0 outright.
    EXPECT_EQ(w.fallback.whelRod.value_or(-1), 0);
    EXPECT_FALSE(w.fallback.board.empty());
}

TEST(WorldLoad, StartPlacementsBelongToTheRightTowns) {
    const world::World& w = theWorld();
    // The order is part of the check: towns[i] is the town of start placement i, so placement 1
    // must be at kataragama.
    const char* towns[6] = {"colombo", "kataragama", "matara", "galle", "panadura", "badulla"};
    for (int i = 0; i < 6; ++i) {
        const world::StartPlacement& sp = w.baseRod[static_cast<std::size_t>(i)];
        EXPECT_EQ(sp.index, i);
        EXPECT_EQ(sp.town, w.placeIndex(towns[i])) << i;
        const glm::dvec3 town = w.places[static_cast<std::size_t>(sp.town)].position;
        EXPECT_LT(glm::length(glm::dvec3(sp.placement.position) - town), 300.0) << i;
        // the start stands on the left lane and faces along the road
        const world::Road& road = w.roads[static_cast<std::size_t>(sp.where.road)];
        // headingAt points along growing distance on the road. Multiplying by dir turns it round
        // for a start that faces the other way, so left and right below are those of the bus.
        const glm::dvec3 heading = road.line.headingAt(sp.where.at) * static_cast<double>(sp.where.dir);
        // Between unit vectors, a dot product of 0.999 allows an angle of about 2.5 degrees.
        EXPECT_GT(glm::dot(glm::dvec3(sp.placement.forward()), heading), 0.999) << i;
        const glm::dvec3 toStart = glm::dvec3(sp.placement.position) - road.line.pointAt(sp.where.at);
        // Heading cross up points left: a heading of (0, 0, 1) gives (-1, 0, 0). Swapping the
        // operands would give the right-hand side.
        const glm::dvec3 left = glm::cross(heading, glm::dvec3(0, 1, 0));
        // The middle of the left lane is half a lane width from the centre line, so a width of 3.5
        // would put the start 1.75 to the left.
        EXPECT_NEAR(glm::dot(toStart, left), w.profile.laneWidth * 0.5, 1e-3) << i;
    }
}

TEST(WorldLoad, EveryNameInTheRouteObjectsResolves) {
    const world::World& w = theWorld();
    for (const world::RouteObject& o : w.whelRod) {
        for (const world::Terminal& t : o.terminals) {
            EXPECT_GE(t.place, 0);
            // The word fallback is accepted by itself because that entry is held in w.fallback,
            // apart from the coded routes.
            for (const std::string& c : t.serves) EXPECT_TRUE(c == "fallback" || w.route(c) != nullptr) << c;
        }
        for (const world::Checkpoint& c : o.checkpoints) {
            // A checkpoint holds a place's name as text rather than its index or id, so it is
            // compared with Place::name over the whole list.
            bool real = false;
            for (const world::Place& p : w.places) real = real || p.name == c.locatBus;
            EXPECT_TRUE(real) << c.locatBus;
        }
        for (const world::BusStop& s : o.busStops) EXPECT_FALSE(s.name.empty());
    }
    // every route object a route activates has a terminal for it; object 6 is used by no route
    for (const world::RouteEntry& r : w.routes) {
        // planObject is an index into whelRod. The object it picks must have at least one terminal
        // that lists this route's code in serves.
        const world::RouteObject& o = w.whelRod[static_cast<std::size_t>(r.planObject)];
        bool served = false;
        for (const world::Terminal& t : o.terminals)
            for (const std::string& c : t.serves) served = served || c == r.code;
        EXPECT_TRUE(served) << r.code;
    }
}

TEST(WorldLoad, ObjectZeroHoldsATerminalAtEachFarEnd) {
    const world::World& w = theWorld();
    std::set<std::string> ends;
    for (const world::Terminal& t : w.whelRod[0].terminals) ends.insert(w.places[static_cast<std::size_t>(t.place)].id);
    // Only presence is checked, so further terminals on object 0 don't fail the test.
    for (const char* e : {"galle", "ambalangoda", "balangoda", "kataragama"}) EXPECT_TRUE(ends.count(e)) << e;
}

TEST(WorldLoad, MissingFileGivesAClearError) {
    std::string error;
    // tryLoadWorld reports through an empty optional and the error text, where loadWorldFromString
    // throws.
    EXPECT_FALSE(world::tryLoadWorld("/nonexistent/world.json", error).has_value());
    EXPECT_NE(error.find("/nonexistent/world.json"), std::string::npos);
    EXPECT_NE(error.find("cannot open"), std::string::npos);
}

TEST(WorldLoad, TextThatIsNotJsonGivesAClearError) {
    try {
        world::loadWorldFromString("{ \"places\": [ ", "cut.json");
        FAIL();
    } catch (const world::LoadError& e) {
        EXPECT_EQ(e.file(), "cut.json");
        EXPECT_NE(e.problem().find("not valid JSON"), std::string::npos);
    }
}

TEST(WorldLoad, MissingFieldIsNamedWithItsPath) {
    // The text is parsed again before each break, here and in the tests below, so that the JSON
    // holds a single fault and the error can only come from that one.
    auto j = nlohmann::json::parse(defaultText());
    j["roads"][3].erase("section");
    expectError(j, "/roads/3", "missing field 'section'");
    j = nlohmann::json::parse(defaultText());
    j["whelRod"][2]["busStops"][1].erase("towards");
    expectError(j, "/whelRod/2/busStops/1", "missing field 'towards'");
    j = nlohmann::json::parse(defaultText());
    j.erase("baseRod");
    expectError(j, "", "missing field 'baseRod'");
}

TEST(WorldLoad, UnknownSectionIsNamed) {
    auto j = nlohmann::json::parse(defaultText());
    j["routes"][4]["sections"][1] = "nonagmWerawI";
    expectError(j, "/routes/4/sections/1", "unknown section 'nonagmWerawI'");
    j = nlohmann::json::parse(defaultText());
    // The section is renamed on each road that carries it, so no road is left under the old name.
    // The path in the error isn't checked here, only the problem, which is why expectError isn't
    // used.
    for (auto& r : j["roads"])
        if (r["section"] == "kubalBan") r["section"] = "kubalBann";
    try {
        world::loadWorldFromString(j.dump(), "broken.json");
        FAIL();
    } catch (const world::LoadError& e) {
        EXPECT_NE(e.problem().find("unknown section 'kubalBann'"), std::string::npos) << e.what();
    }
}

TEST(WorldLoad, BadNumbersAreNamed) {
    auto j = nlohmann::json::parse(defaultText());
    // A number written as a string is refused and not converted, even though its text would parse.
    j["places"][2]["lat"] = "6.71";
    expectError(j, "/places/2/lat", "expected a number, found a string");
    j = nlohmann::json::parse(defaultText());
    j["whelRod"][1]["busStops"][0]["at"] = 1e9;
    expectError(j, "/whelRod/1/busStops/0/at", "bad number");
    j = nlohmann::json::parse(defaultText());
    // There are six start placements, numbered 0 to 5, so 7 points at none of them.
    j["routes"][0]["baseRod"] = 7;
    expectError(j, "/routes/0/baseRod", "bad number 7");
    j = nlohmann::json::parse(defaultText());
    j["roadProfile"]["laneWidth"] = -3.5;
    expectError(j, "/roadProfile/laneWidth", "bad number");
}

TEST(WorldLoad, UnknownNamesAreNamed) {
    auto j = nlohmann::json::parse(defaultText());
    j["roads"][1]["path"][2] = "panadurra";
    expectError(j, "/roads/1/path/2", "unknown place 'panadurra'");
    j = nlohmann::json::parse(defaultText());
    j["whelRod"][0]["terminals"][0]["serves"][0] = "r2z";
    expectError(j, "/whelRod/0/terminals/0/serves/0", "unknown route code 'r2z'");
    j = nlohmann::json::parse(defaultText());
    j["baseRod"][0]["road"] = "nowhere";
    expectError(j, "/baseRod/0/road", "unknown road 'nowhere'");
    j = nlohmann::json::parse(defaultText());
    // galle is a known place, so this reaches a different rule from the unknown names above: the
    // place driven towards must lie on the start's road.
    j["baseRod"][0]["towards"] = "galle";
    expectError(j, "/baseRod/0/towards", "is not on road");
}

TEST(WorldLoad, WrongCountsAreNamed) {
    auto j = nlohmann::json::parse(defaultText());
    // Index 9 is the last of the ten objects, so the others keep their numbers and only the count
    // is wrong. The same goes for index 5 of the six start placements below.
    j["whelRod"].erase(9);
    expectError(j, "/whelRod", "expected 10 route objects");
    j = nlohmann::json::parse(defaultText());
    j["baseRod"].erase(5);
    expectError(j, "/baseRod", "expected 6 start placements");
}
