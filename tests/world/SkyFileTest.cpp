// The sky file: the shipped data/sky.json holds the skies the game was lit with (the built-in
// fallback and the file never drift apart), and a broken file is refused with its path and problem,
// after which the game lights the built-in skies.
#include "world/SkyLoader.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <fstream>
#include <functional>

#include "tests/support/TempDir.h"

namespace {

using nlohmann::json;

// Parses the file anew at each call, so a test case can damage its copy without touching the next
// case. EXPECT_TRUE doesn't stop the test: if the file can't be opened, json::parse then throws on
// the empty input.
json shippedSky() {
    std::ifstream in(world::defaultSkyPath());
    EXPECT_TRUE(in) << world::defaultSkyPath();
    return json::parse(in);
}

TEST(SkyFile, TheShippedFileHoldsTheBuiltInSkiesAndTheGameUsesThem) {
    const world::SkyPresets shipped = world::loadSkyFile(world::defaultSkyPath());
    EXPECT_TRUE(shipped == world::SkyPresets::builtIn()) << "data/sky.json and the built-in skies differ";
    // Starts out non-empty, so the check for "" proves that gameSky clears the text on success.
    std::string error = "not yet";
    EXPECT_TRUE(world::gameSky(&error) == shipped);
    EXPECT_EQ(error, "");
}

TEST(SkyFile, ABrokenFileNamesThePathAndTheProblemAndTheBuiltInSkiesLight) {
    const struct {
        const char* what;
        std::function<void(json&)> breakIt;
        const char* path;
        const char* problem;
    } cases[] = {
        {"colour above 1", [](json& j) { j["day"]["top"][2] = 1.5; }, "/day/top/2", "must be from 0 to 1"},
        {"fog ends first", [](json& j) { j["depot"]["fogEnd"] = 30; }, "/depot/fogEnd", "end beyond where it starts"},
        {"missing preset", [](json& j) { j.erase("night"); }, "", "missing field 'night'"},
        {"misspelt field", [](json& j) { j["night"]["moonColour"] = {1, 1, 1}; }, "/night/moonColour", "unknown field"},
    };
    testsupport::TempDir dir;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        json j = shippedSky();
        c.breakIt(j);
        try {
            world::loadSkyFromString(j.dump(), "sky.json");
            ADD_FAILURE() << "accepted";
        } catch (const world::LoadError& e) {
            // A missing field is reported at the object that lacks it, so erasing the top-level
            // night gives the empty path, while an unknown field is reported at its own path.
            EXPECT_EQ(e.jsonPath(), c.path) << e.what();
            EXPECT_NE(e.problem().find(c.problem), std::string::npos) << e.what();
        }
        const std::string path = dir.str() + "/sky.json";
        // The unnamed stream is destroyed at the end of this statement, which flushes and closes
        // the file before skyOrBuiltIn opens it.
        std::ofstream(path) << j.dump();
        std::string error;
        EXPECT_TRUE(world::skyOrBuiltIn(path, error) == world::SkyPresets::builtIn());
        EXPECT_NE(error.find(path + ": at " + c.path), std::string::npos) << error;
        EXPECT_NE(error.find("the built-in sky is used"), std::string::npos) << error;
    }
}

}  // namespace
