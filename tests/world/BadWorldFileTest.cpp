// Broken world files, made by hand from a small valid island: every number is checked against its
// range, every message names the file and the JSON path (also for text the JSON parser itself
// rejects, like 1e400), and only regular files are read.
#include "world/WorldLoader.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <nlohmann/json.hpp>

#include <fstream>
#include <functional>

#include "tests/support/TempDir.h"

namespace {

using nlohmann::json;

// Eighteen places in a row, one short road between each pair carrying one of the seventeen
// sections; road r0 has a bend with a height of 12.5 m. Every start is on r0.
json smallIsland() {
    // Ids are built from the index, so places[5] is "p5" and roads[4] is "r4"; the fault cases
    // below edit entries by position and rely on this. Neighbouring places lie 0.01 degrees of
    // latitude apart, which at 2929 metres per degree is 29.29 metres.
    json places = json::array(), roads = json::array();
    for (int i = 0; i < 18; ++i)
        places.push_back({{"id", "p" + std::to_string(i)},
                          {"name", "Place " + std::to_string(i)},
                          {"kind", "town"},
                          {"lat", 6.0 + 0.01 * i},
                          {"lon", 80.0},
                          {"elev", 10}});
    for (int i = 0; i < 17; ++i) {
        // A path mixes place ids with bare coordinates. Two plain strings in braces become a JSON
        // array here, because nlohmann builds an object only when every element is itself a pair
        // starting with a string.
        json path = {"p" + std::to_string(i), "p" + std::to_string(i + 1)};
        // The bend is element 1 of the path, hence the /roads/0/path/1/2 expected for its height.
        // Tests also find that height in the dumped text as "12.5", so changing it here means
        // changing them.
        if (i == 0) path = {"p0", {6.005, 80.001, 12.5}, "p1"};
        roads.push_back({{"id", "r" + std::to_string(i)},
                         {"name", "Road " + std::to_string(i)},
                         {"section", world::kRoadSections[static_cast<std::size_t>(i)]},
                         {"path", path}});
    }
    const json start = {{"town", "p0"}, {"road", "r0"}, {"at", 10}, {"towards", "p1"}};
    json baseRod = json::array();
    for (int i = 0; i < 6; ++i) {
        json s = start;
        // The index goes into a copy, because the shared start is used again without an index by
        // the fallback below.
        s["index"] = i;
        baseRod.push_back(s);
    }
    json objects = json::array();
    for (int i = 0; i < 10; ++i)
        objects.push_back({{"index", i},
                           {"terminals", json::array()},
                           {"busStops", json::array()},
                           {"checkpoints", json::array()},
                           {"gasStations", json::array()},
                           {"mapVolumes", json::array()}});
    // Pairs in braces turn into objects. The routes value has one more level of braces, which
    // makes it an array holding a single route object.
    return {
        {"projection",
         {{"originLat", 6.0},
          {"originLon", 80.0},
          {"metresPerDegreeLat", 2929.0},
          {"metresPerDegreeLon", 2910.0},
          {"metresPerMetreOfElevation", 0.015}}},
        {"places", places},
        {"roads", roads},
        {"baseRod", baseRod},
        {"fallback",
         {{"start", start}, {"board", "One Two"}, {"sections", json::array()}, {"whelRod", 0}, {"destination", "p1"}}},
        {"routes",
         {{{"code", "r1"},
           {"board", "One Two"},
           {"baseRod", 0},
           {"sections", {"galleNonag"}},
           {"whelRod", 0},
           {"destination", "p1"}}}},
        {"whelRod", objects}};
}

// Only the first occurrence is replaced. If the sought text is absent the test is marked as failed
// and the text comes back unchanged, so a case cannot pass unnoticed on an unbroken file.
std::string replaced(std::string text, const std::string& from, const std::string& to) {
    const auto at = text.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    if (at != std::string::npos) text.replace(at, from.size(), to);
    return text;
}

// The baseline for the fault cases: since the unedited island loads, a rejection there comes from
// the edit. The bend's height is scaled on loading, 12.5 * 0.015 = 0.1875.
TEST(BadWorldFile, TheSmallIslandLoads) {
    const world::World w = world::loadWorldFromString(smallIsland().dump(), "small.json");
    EXPECT_EQ(w.places.size(), 18u);
    EXPECT_EQ(w.roads.size(), 17u);
    EXPECT_NEAR(w.roads[0].controlPoints[1].y, 12.5 * 0.015, 1e-9);
}

TEST(BadWorldFile, EachFaultIsNamedWithFileAndPath) {
    // The text is a function, not a string, so it is built inside the loop under SCOPED_TRACE and
    // a failed replacement is reported with the case's name.
    struct Case {
        const char* what;
        std::function<std::string()> text;
        const char* path;
        const char* problem;
    };
    // Wraps an edit so that each call starts from a new island and no fault leaks into another
    // case. The edit is captured by copy because the returned lambda outlives this parameter.
    auto edited = [](std::function<void(json&)> edit) {
        return [edit] {
            json j = smallIsland();
            edit(j);
            return j.dump();
        };
    };
    const Case cases[] = {
        {"a bend far above any hill", edited([](json& j) { j["roads"][0]["path"][1][2] = 1e300; }), "/roads/0/path/1/2",
         "elevation must be from -50 to 3000"},
        {"a bend deep below the sea", edited([](json& j) { j["roads"][0]["path"][1][2] = -1e15; }), "/roads/0/path/1/2",
         "bad number"},
        {"a number no double holds", [] { return replaced(smallIsland().dump(), "12.5", "1e400"); },
         "/roads/0/path/1/2", "1e400"},
        {"a huge scale", edited([](json& j) { j["projection"]["metresPerDegreeLat"] = 1e7; }),
         "/projection/metresPerDegreeLat", "must be from 100 to 120000"},
        {"an origin off the island", edited([](json& j) { j["projection"]["originLon"] = -170.0; }),
         "/projection/originLon", "bad number"},
        {"a trigger volume kilometres long", edited([](json& j) {
             // The island has no volumeSizes; assigning through operator[] creates the missing
             // objects.
             j["volumeSizes"]["busStop"] = {4.5, 4.0, 1e9};
         }),
         "/volumeSizes/busStop/2", "at most 200"},
        {"a place given twice", edited([](json& j) { j["places"][5]["id"] = "p2"; }), "/places/5/id",
         "place 'p2' given twice"},
        {"a road given twice", edited([](json& j) { j["roads"][4]["id"] = "r1"; }), "/roads/4/id",
         "road 'r1' given twice"},
        {"a section on two roads", edited([](json& j) { j["roads"][4]["section"] = "galleNonag"; }), "/roads/4/section",
         "already belongs to road 'r0'"},
        {"a route code given twice", edited([](json& j) { j["routes"].push_back(j["routes"][0]); }), "/routes/1/code",
         "route code 'r1' given twice"},
        {"too many routes", edited([](json& j) {
             // Adds 100 routes, r2 to r101, to the existing r1, making 101, one above the limit.
             // The codes differ so that the duplicate check does not answer first.
             for (int i = 2; i <= 101; ++i) {
                 json r = j["routes"][0];
                 r["code"] = "r" + std::to_string(i);
                 j["routes"].push_back(r);
             }
         }),
         "/routes", "at most 100 routes"},
        {"roads longer than the island can hold", edited([](json& j) {
             // The scale is the largest one allowed, so the length is what fails. From latitude
             // 6.0 to 10.4 is 528,000 metres and back to 5.1 another 636,000; the error is
             // expected at the point ending the second leg.
             j["projection"]["metresPerDegreeLat"] = 120000.0;
             j["roads"][0]["path"] = {"p0", {10.4, 80.0}, {5.1, 80.0}, "p1"};
         }),
         "/roads/0/path/2", "the roads are too long"},
        {"a cut file",
         [] {
             // The sought text is 10 characters long, so the cut falls just after the opening
             // bracket, where element 0 would begin.
             const std::string text = smallIsland().dump();
             return text.substr(0, text.find("\"places\":[") + 10);
         },
         "/places/0", "not valid JSON"},
        {"a stray comma", [] { return replaced(smallIsland().dump(), "\"kind\":\"town\",", "\"kind\":\"town\",,"); },
         "/places/0", "expected string literal"},
        {"nesting without end", [] { return "{\"about\": " + std::string(100, '[') + std::string(100, ']') + "}"; },
         "/about/0/0/0/0/0/0/0/0/0/0/0/0/0/0/0/0/0/0/0/0/0/0/0/0/0/0/0/0/0/0/0/0/0/0/0/0/0/0/0/0/0/0/0/0/0/0/0/0/0/0/0/"
         "0/0/0/0/0/0/0/0/0/0/0/0",
         "nested deeper than 64 levels"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A file that loads is recorded as a failure without ending the loop, so the remaining
        // cases still run.
        try {
            world::loadWorldFromString(c.text(), "broken.json");
            ADD_FAILURE() << "loaded";
        } catch (const world::LoadError& e) {
            EXPECT_EQ(e.file(), "broken.json");
            EXPECT_EQ(e.jsonPath(), c.path) << e.what();
            EXPECT_NE(e.problem().find(c.problem), std::string::npos) << e.what();
            // rfind with position 0 can match only at the start, so this checks that the message
            // begins with the file name and path.
            EXPECT_EQ(std::string(e.what()).rfind("broken.json: at " + std::string(c.path), 0), 0u) << e.what();
        }
    }
}

TEST(BadWorldFile, NumbersTheParserRejectsSayWhereInTheText) {
    // Dumping with an indent of 2 spreads the JSON over many lines, unlike the single-line dump
    // used above.
    const std::string text = replaced(smallIsland().dump(2), "12.5", "1e400");
    try {
        world::loadWorldFromString(text, "broken.json");
        FAIL();
    } catch (const world::LoadError& e) {
        EXPECT_NE(e.problem().find("line "), std::string::npos) << e.what();
    }
}

TEST(BadWorldFile, OnlyRegularFilesAreRead) {
    testsupport::TempDir dir;
    const std::string fifo = dir.str() + "/world.json", folder = dir.str() + "/folder.json";
    // Nothing ever writes to this pipe, so an ordinary blocking open for reading would hang the
    // test instead of failing it.
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    std::filesystem::create_directory(folder);
    struct Case {
        std::string path;
        const char* problem;
    };
    for (const Case& c : {Case{fifo, "not a regular file"}, Case{folder, "it is a folder"},
                          Case{dir.str() + "/missing.json", "no such file"}}) {
        // tryLoadWorld reports through this string and an empty result instead of throwing. These
        // faults concern the file as a whole, so the path in the message is just "/".
        std::string error;
        EXPECT_FALSE(world::tryLoadWorld(c.path, error).has_value());  // and returns at once
        EXPECT_EQ(error.rfind(c.path + ": at /: ", 0), 0u) << error;
        EXPECT_NE(error.find(c.problem), std::string::npos) << error;
    }
}

}  // namespace
