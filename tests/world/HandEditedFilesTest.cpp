// The data files edited by hand, the bus (data/bus.json), the skies (data/sky.json) and the
// roadside rules (data/roadside.json): each
// shipped file holds the values built into the game (so the built-in fallback and the file never
// drift apart), a broken file is refused with a message naming the file, the JSON path and the
// problem, and a file the game cannot use gives the built-in values and says why.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <nlohmann/json.hpp>

#include <fstream>
#include <functional>
#include <vector>

#include "tests/support/TempDir.h"
#include "world/BusLoader.h"
#include "world/RoadsideLoader.h"
#include "world/SkyLoader.h"

namespace {

using nlohmann::json;

// Gives every caller its own parsed copy, so a case may change it freely. An unreadable path is
// reported by name before the parse throws.
json shipped(const std::string& path) {
    std::ifstream in(path);
    EXPECT_TRUE(in) << path;
    return json::parse(in);
}

// One way to spoil a shipped file and the refusal it must cause. breakIt edits the parsed JSON in
// place; path is compared in full, with "" for the root, and problem is only a part of the
// expected message.
struct Broken {
    const char* what;
    std::function<void(json&)> breakIt;
    const char* path;
    const char* problem;
};

// Each case broken into the shipped file at `path`, then read by `load` (text, source name): it
// must be refused at the case's JSON path with its problem.
void expectEachRefused(const std::string& path, const std::vector<Broken>& cases,
                       const std::function<void(const std::string&, const std::string&)>& load) {
    // Each round starts again from the shipped file, so exactly one fault is present and the error
    // can be pinned to it. Taking the loader as a function lets the bus, the skies and the
    // roadside share this loop.
    for (const Broken& c : cases) {
        SCOPED_TRACE(c.what);
        json j = shipped(path);
        c.breakIt(j);
        try {
            load(j.dump(), "edited.json");
            // Reached only when the loader took the broken text. An exception of another type is
            // not caught here and fails the test as well.
            ADD_FAILURE() << "accepted";
        } catch (const world::LoadError& e) {
            EXPECT_EQ(e.file(), "edited.json");
            // The message is streamed out on a mismatch, since a wrong path often means that
            // another rule refused the file first.
            EXPECT_EQ(e.jsonPath(), c.path) << e.what();
            EXPECT_NE(e.problem().find(c.problem), std::string::npos) << e.what();
        }
    }
}

TEST(HandEditedFiles, TheShippedFilesHoldTheBuiltInValuesAndTheGameUsesThem) {
    const world::BusTuning bus = world::loadBusFile(world::defaultBusPath());
    EXPECT_TRUE(bus == world::BusTuning::builtIn()) << "data/bus.json and the built-in bus differ";
    // The wheelbase is derived while loading, and the exact comparison catches a calculation that
    // rounds differently from the literal.
    EXPECT_EQ(bus.wheelbase, 7.8f) << "worked out from the numbers as written";
    const world::SkyPresets sky = world::loadSkyFile(world::defaultSkyPath());
    EXPECT_TRUE(sky == world::SkyPresets::builtIn()) << "data/sky.json and the built-in skies differ";
    const world::RoadsideRules roadside = world::loadRoadsideFile(world::defaultRoadsidePath());
    EXPECT_TRUE(roadside == world::RoadsideRules::builtIn())
        << "data/roadside.json and the built-in roadside rules differ";
    // 0.2 has no exact binary form: 0.2f is about 3e-9 larger than the double 0.2, so equality
    // holds only for a value rounded to float.
    EXPECT_EQ(roadside.spots.gapShare, 0.2f) << "read as the float the placement compares with";
    // Filled beforehand so that an untouched string cannot pass for success.
    std::string busError = "not yet", skyError = "not yet", roadsideError = "not yet";
    EXPECT_TRUE(world::gameBus(&busError) == bus);
    EXPECT_TRUE(world::gameSky(&skyError) == sky);
    EXPECT_TRUE(world::gameRoadside(&roadsideError) == roadside);
    // The joined text is empty only if all three strings are, and otherwise the failure prints
    // whichever messages there are.
    EXPECT_EQ(busError + skyError + roadsideError, "");
}

TEST(HandEditedFiles, EachBrokenBusFileNamesThePathAndTheProblem) {
    // The cases cover rules of different reach: a single value is reported at its own path, a
    // missing field at the object that lacks it, and a rule between several fields at the group
    // that holds them.
    expectEachRefused(
        world::defaultBusPath(),
        {
            {"missing field", [](json& j) { j["controller"].erase("maxTorque"); }, "/controller",
             "missing field 'maxTorque'"},
            {"misspelt field", [](json& j) { j["controller"]["topSpeedKmh"] = 90; }, "/controller/topSpeedKmh",
             "unknown field"},
            {"out of range", [](json& j) { j["body"]["mass"] = 50; }, "/body/mass", "must be from 1000 to 40000"},
            {"not a number", [](json& j) { j["wheels"]["radius"] = "big"; }, "/wheels/radius", "expected a number"},
            {"short vector",
             [](json& j) {
                 // The braces make a JSON array, here [0, 1]. Too few entries and too many are
                 // told apart by their messages, so both lengths have a case.
                 j["body"]["centreOfMass"] = {0, 1};
             },
             "/body/centreOfMass", "at least 3 entries"},
            {"long vector",
             [](json& j) {
                 // Four entries satisfy a minimum of three, so this one has to be stopped by the
                 // check for exactly three numbers.
                 j["body"]["centreOfMass"] = {0, 1, 0, 1};
             },
             "/body/centreOfMass", "three numbers"},
            {"lamp off the bus", [](json& j) { j["lamps"]["mainLamp"]["at"][2] = 40; }, "/lamps/mainLamp/at/2",
             "must be from"},
            {"lamp of no size", [](json& j) { j["lamps"]["mainLamp"]["size"][0] = 0; }, "/lamps/mainLamp/size/0",
             "must be from"},
            {"lamp missing", [](json& j) { j["lamps"].erase("headLampLeft"); }, "/lamps",
             "missing field 'headLampLeft'"},
            {"unknown light",
             [](json& j) {
                 // Assigning to a key that does not exist adds it. The refusal must be about the
                 // name, which keeps a misspelt entry from being ignored silently.
                 j["lights"]["roofLight"] = {0, 3, 0};
             },
             "/lights/roofLight", "unknown field"},
            {"axles swapped",
             [](json& j) {
                 // Both sides are exchanged, so the front pair as a whole ends up behind the rear
                 // pair. Each position is still one that the shipped file holds, and only their
                 // relation is wrong.
                 std::swap(j["wheels"]["tops"]["frontLeft"], j["wheels"]["tops"]["rearLeft"]);
                 std::swap(j["wheels"]["tops"]["frontRight"], j["wheels"]["tops"]["rearRight"]);
             },
             "/wheels/tops", "ahead of the rear"},
            {"not an object", [](json& j) { j = json::array(); }, "", "expected an object"},
        },
        [](const std::string& text, const std::string& name) { world::loadBusFromString(text, name); });
}

TEST(HandEditedFiles, EachBrokenSkyFileNamesThePathAndTheProblem) {
    // Fog is a rule between two fields, yet the error points at fogEnd, the value to edit. A
    // colour error goes down to the component: /day/top/2 is the third number.
    expectEachRefused(
        world::defaultSkyPath(),
        {
            {"colour above 1", [](json& j) { j["day"]["top"][2] = 1.5; }, "/day/top/2", "must be from 0 to 1"},
            {"fog ends first", [](json& j) { j["depot"]["fogEnd"] = 30; }, "/depot/fogEnd",
             "end beyond where it starts"},
            {"missing preset", [](json& j) { j.erase("night"); }, "", "missing field 'night'"},
            {"misspelt field",
             [](json& j) {
                 j["night"]["moonColour"] = {1, 1, 1};
             },
             "/night/moonColour", "unknown field"},
        },
        [](const std::string& text, const std::string& name) { world::loadSkyFromString(text, name); });
}

TEST(HandEditedFiles, EachBrokenRoadsideFileNamesThePathAndTheProblem) {
    // Besides plain ranges this covers a limit set by another field (teaFrom against the lowland)
    // and a count that must be whole: 2.5 is a valid JSON number but not a number of rows. A
    // missing group is reported at the root, the object that lacks it, hence the empty path.
    expectEachRefused(
        world::defaultRoadsidePath(),
        {
            {"no spacing", [](json& j) { j["spots"]["spacing"] = 0; }, "/spots/spacing", "must be from 2 to 500"},
            {"gaps above all", [](json& j) { j["spots"]["gapShare"] = 1.5; }, "/spots/gapShare", "must be from 0 to 1"},
            {"spot on the road", [](json& j) { j["spots"]["countrySetback"] = 1; }, "/spots/countrySetback",
             "must be from 4 to 100"},
            {"tea below the lowland", [](json& j) { j["climate"]["teaFrom"] = 10; }, "/climate/teaFrom",
             "must not be below"},
            {"wet zone off the island", [](json& j) { j["climate"]["wetZoneWestOf"] = 100; }, "/climate/wetZoneWestOf",
             "must be from"},
            {"half a row", [](json& j) { j["teaRows"]["rows"] = 2.5; }, "/teaRows/rows", "expected a whole number"},
            {"too many rows", [](json& j) { j["groves"]["rubberRows"] = 50; }, "/groves/rubberRows",
             "must be from 0 to 10"},
            {"board not a number", [](json& j) { j["nameBoards"]["before"] = "far"; }, "/nameBoards/before",
             "expected a number"},
            {"no bridge piece", [](json& j) { j["bridges"]["piece"] = 0; }, "/bridges/piece", "must be from 1 to 30"},
            {"missing group", [](json& j) { j.erase("groves"); }, "", "missing field 'groves'"},
            {"misspelt field", [](json& j) { j["nameBoards"]["ofset"] = 6.8; }, "/nameBoards/ofset", "unknown field"},
        },
        [](const std::string& text, const std::string& name) { world::loadRoadsideFromString(text, name); });
}

// A file the game cannot use: logged by the caller with this message, and the built-in values serve.
TEST(HandEditedFiles, AMissingOrBrokenFileFallsBackOnTheBuiltInValues) {
    testsupport::TempDir dir;
    const std::string cut = dir.str() + "/cut.json", fifo = dir.str() + "/pipe.json";
    // The temporary stream is destroyed at the end of this statement, which writes out and closes
    // the file before anything reads it. The cut leaves the JSON unfinished.
    std::ofstream(cut) << shipped(world::defaultBusPath()).dump().substr(0, 200);
    // Must succeed, or the path would merely be another missing file. With no writer on the pipe,
    // a plain blocking open for reading would never return.
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    // Absent, unfinished, a pipe and a directory. The cut bus text serves the sky and roadside
    // loaders too, as it is not valid JSON for any of them.
    for (const std::string& path : {dir.str() + "/none.json", cut, fifo, dir.str()}) {
        SCOPED_TRACE(path);
        // Shared by the three calls below. Each names its own fallback in the message, so a text
        // left over from the call before would not pass the next check.
        std::string error;
        EXPECT_TRUE(world::busOrBuiltIn(path, error) == world::BusTuning::builtIn());
        EXPECT_EQ(error.rfind(path, 0), 0u) << error;
        EXPECT_NE(error.find("the built-in bus is used"), std::string::npos) << error;
        EXPECT_TRUE(world::skyOrBuiltIn(path, error) == world::SkyPresets::builtIn());
        EXPECT_NE(error.find("the built-in sky is used"), std::string::npos) << error;
        EXPECT_TRUE(world::roadsideOrBuiltIn(path, error) == world::RoadsideRules::builtIn());
        // Found at position 0 only, so the message has to begin with the path.
        EXPECT_EQ(error.rfind(path, 0), 0u) << error;
        EXPECT_NE(error.find("the built-in roadside is used"), std::string::npos) << error;
    }
}

}  // namespace
