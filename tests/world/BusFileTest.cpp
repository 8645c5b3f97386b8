// The bus file: the shipped data/bus.json holds the values the game was tuned with (so the built-in
// fallback and the file never drift apart), and a broken file is refused with a message naming the
// file, the JSON path and the problem, after which the game uses the built-in bus.
#include "world/BusLoader.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <fstream>
#include <functional>
#include <sstream>
#include <sys/stat.h>

#include "tests/support/TempDir.h"

namespace {

using nlohmann::json;

// Parses the file anew on each call, so a case can spoil its copy without touching the next one. A
// file that fails to open is recorded as a failure first, and the parse of the empty stream then
// throws.
json shippedBus() {
    std::ifstream in(world::defaultBusPath());
    EXPECT_TRUE(in) << world::defaultBusPath();
    return json::parse(in);
}

TEST(BusFile, TheShippedFileHoldsTheBuiltInBusAndTheGameUsesIt) {
    const world::BusTuning shipped = world::loadBusFile(world::defaultBusPath());
    EXPECT_TRUE(shipped == world::BusTuning::builtIn()) << "data/bus.json and the built-in values differ";
    // Exact float equality: the derived wheelbase has to round to the very float that the literal
    // 7.8f gives, not merely come close.
    EXPECT_EQ(shipped.wheelbase, 7.8f) << "worked out from the numbers as written";
    // Starts non-empty, so the check for "" below shows that gameBus cleared the string itself.
    std::string error = "not yet";
    EXPECT_TRUE(world::gameBus(&error) == shipped);
    EXPECT_EQ(error, "");
}

TEST(BusFile, EachBrokenFileNamesThePathAndTheProblem) {
    // The path must match in full, while the problem needs only to occur somewhere in the message.
    // An empty path means the root of the document, and a number in a path is an array index
    // counted from 0.
    const struct {
        const char* what;
        std::function<void(json&)> breakIt;
        const char* path;
        const char* problem;
    } cases[] = {
        {"missing field", [](json& j) { j["controller"].erase("maxTorque"); }, "/controller", "missing field 'maxTorque'"},
        {"misspelt field", [](json& j) { j["controller"]["topSpeedKmh"] = 90; }, "/controller/topSpeedKmh", "unknown field"},
        {"out of range", [](json& j) { j["body"]["mass"] = 50; }, "/body/mass", "must be from 1000 to 40000"},
        {"not a number", [](json& j) { j["wheels"]["radius"] = "big"; }, "/wheels/radius", "expected a number"},
        {"short vector", [](json& j) { j["body"]["centreOfMass"] = {0, 1}; }, "/body/centreOfMass", "expected at least 3 entries"},
        {"long vector", [](json& j) { j["body"]["centreOfMass"] = {0, 1, 0, 1}; }, "/body/centreOfMass", "three numbers"},
        {"lamp off the bus", [](json& j) { j["lamps"]["mainLamp"]["at"][2] = 40; }, "/lamps/mainLamp/at/2", "must be from"},
        {"lamp of no size", [](json& j) { j["lamps"]["mainLamp"]["size"][0] = 0; }, "/lamps/mainLamp/size/0", "must be from"},
        {"lamp missing", [](json& j) { j["lamps"].erase("headLampLeft"); }, "/lamps", "missing field 'headLampLeft'"},
        {"unknown lamp", [](json& j) { j["lights"]["roofLight"] = {0, 3, 0}; }, "/lights/roofLight", "unknown field"},
        {"axles swapped", [](json& j) { std::swap(j["wheels"]["tops"]["frontLeft"], j["wheels"]["tops"]["rearLeft"]);
                                         std::swap(j["wheels"]["tops"]["frontRight"], j["wheels"]["tops"]["rearRight"]); },
         "/wheels/tops", "ahead of the rear"},
        {"not an object", [](json& j) { j = json::array(); }, "", "expected an object"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        json j = shippedBus();
        c.breakIt(j);
        try {
            // Goes through text, so the loader's own parsing runs too; "bus.json" here is only a
            // label that must come back in e.file().
            world::loadBusFromString(j.dump(), "bus.json");
            ADD_FAILURE() << "accepted";
        } catch (const world::LoadError& e) {
            EXPECT_EQ(e.file(), "bus.json");
            EXPECT_EQ(e.jsonPath(), c.path) << e.what();
            EXPECT_NE(e.problem().find(c.problem), std::string::npos) << e.what();
        }
    }
}

// A file the game cannot use: logged by the caller with this message, and the built-in bus drives.
TEST(BusFile, AMissingOrBrokenFileFallsBackOnTheBuiltInBus) {
    testsupport::TempDir dir;
    const std::string cut = dir.str() + "/cut.json", fifo = dir.str() + "/pipe.json";
    {
        std::ofstream out(cut);
        // The first 200 characters end inside the object, which makes the JSON invalid. The
        // enclosing block closes the stream, so the text is on disk before the loader reads it.
        out << shippedBus().dump().substr(0, 200);
    }
    // Opening a pipe for reading normally waits until somebody writes, so a loader that simply
    // opened the path would hang here instead of reporting an error.
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    for (const std::string& path : {dir.str() + "/none.json", cut, fifo, dir.str()}) {
        SCOPED_TRACE(path);
        std::string error;
        EXPECT_TRUE(world::busOrBuiltIn(path, error) == world::BusTuning::builtIn());
        // rfind with start 0 can match only at the beginning, so this asks whether the message
        // starts with the path.
        EXPECT_EQ(error.rfind(path, 0), 0u) << error;
        EXPECT_NE(error.find("the built-in bus is used"), std::string::npos) << error;
    }
}

}  // namespace
