// The layering the build relies on, checked against the sources themselves: game folders reach
// SDL, OpenGL, Bullet, SQLite and the other engine libraries only through platform/, platform/
// includes nothing of the game, the game folders include each other without a cycle, and each
// game module links exactly the game folders it includes.
#include <gtest/gtest.h>

#include "tests/layering/IncludeScan.h"

namespace {

using layering::IncludeLine;

// Checks the scanner first and then the source tree with it. The IncludeScan tests feed fixed
// lines and small hand-made graphs to the parser, the library check and the cycle search, so their
// answers do not depend on the sources. The Layering tests run the same functions over the real
// folders and over CMakeLists.txt. A scan that finds nothing would satisfy a loop over its
// results, so three of the Layering tests first require a result that is not empty.
TEST(IncludeScan, TellsEngineLibraryHeadersFromOurOwnAndTheStandardOnes) {
    struct Case {
        const char* line;
        bool engineLibrary;
    };
    const Case cases[] = {
        {"#include <btBulletDynamicsCommon.h>", true},
        {"#include <BulletDynamics/Vehicle/btRaycastVehicle.h>", true},
        {"#include <LinearMath/btVector3.h>", true},
        {"#include <SDL.h>", true},
        {"#include <SDL2/SDL.h>", true},
        {"#  include \"SDL_keycode.h\"", true},
        {"#include <epoxy/gl.h>", true},
        {"#include <GL/gl.h>", true},
        {"#include <sqlite3.h>", true},
        {"#include <sndfile.h>", true},
        {"#include <ft2build.h>", true},
        {"#include <hb.h>", true},
        {"#include <stb_image.h>", true},
        {"#include <tiny_gltf.h>", true},
        {"#include <glm/glm.hpp>", false},
        {"#include <nlohmann/json.hpp>", false},
        {"#include <string>", false},
        {"#include \"platform/physics/RigidBody.h\"", false},
        {"#include \"route/conbush.h\"", false},
    };
    for (const Case& c : cases) {
        auto include = layering::parseInclude(c.line);
        ASSERT_TRUE(include.has_value()) << c.line;
        EXPECT_EQ(layering::isEngineLibrary(include->path), c.engineLibrary) << c.line;
    }
    // The line has to start as a directive. A comment that only mentions a header yields no value,
    // so prose about a library does not count as using it.
    EXPECT_FALSE(layering::parseInclude("// #include <sqlite3.h> is for platform/ only").has_value());
    EXPECT_EQ(layering::parseInclude("#include \"route/conbush.h\"")->folder(), "route");
    EXPECT_EQ(layering::parseInclude("#include <string>")->folder(), "");
}

TEST(Layering, GameFoldersIncludeNoEngineLibraryHeader) {
    for (const std::string& folder : layering::kGameFolders) {
        for (const IncludeLine& include : layering::includesIn(folder)) {
            EXPECT_FALSE(layering::isEngineLibrary(include.path))
                << include.file << ":" << include.lineNumber << " includes <" << include.path
                << ">; only platform/ may use that library";
        }
    }
}

TEST(Layering, PlatformIncludesNoGameHeader) {
    const auto includes = layering::includesIn("platform");
    // Stops the test here, because the loop below would pass without checking anything if the scan
    // came back empty.
    ASSERT_FALSE(includes.empty()) << "the scan found no sources under " << layering::sourceDir();
    for (const IncludeLine& include : includes) {
        EXPECT_FALSE(layering::isGameFolder(include.folder()))
            << include.file << ":" << include.lineNumber << " includes \"" << include.path
            << "\"; platform/ knows nothing of the game";
    }
}

TEST(IncludeScan, FindsACycleAndOnlyACycle) {
    using layering::FolderGraph;
    // driving is reached twice, directly from scenes and again through route. A shared target is
    // not a cycle, so a search that merely reports a folder seen before would fail here.
    const FolderGraph layered = {{"scenes", {"route", "driving"}}, {"route", {"driving"}}, {"driving", {}}};
    EXPECT_TRUE(layering::findCycle(layered).empty());
    const FolderGraph looped = {{"driving", {"equipment"}}, {"equipment", {"route"}}, {"route", {"driving"}}};
    // The starting folder is pinned too. driving, equipment and route would each be a valid start
    // of this loop, and driving is the first key in the map's order.
    EXPECT_EQ(layering::findCycle(looped), (std::vector<std::string>{"driving", "equipment", "route", "driving"}));
}

// Builds the text for a failure message: "a", "b", "a" becomes "a -> b -> a", and an empty list
// gives an empty string.
std::string joined(const std::vector<std::string>& names) {
    std::string out;
    for (const std::string& n : names) out += (out.empty() ? "" : " -> ") + n;
    return out;
}

TEST(Layering, GameFoldersIncludeEachOtherWithoutACycle) {
    const auto graph = layering::gameIncludeGraph();
    EXPECT_FALSE(graph.at("scenes").empty()) << "the scan found no includes under " << layering::sourceDir();
    EXPECT_TRUE(layering::findCycle(graph).empty()) << "include cycle: " << joined(layering::findCycle(graph));
}

TEST(Layering, EachGameModuleLinksTheGameFoldersItIncludes) {
    const auto includes = layering::gameIncludeGraph();
    const auto links = layering::gameModuleLinks();
    ASSERT_FALSE(links.empty()) << "no bd_module() found in CMakeLists.txt";
    for (const auto& [module, linked] : links) {
        // at() throws when a linked module has no entry in the include graph, so a module that is
        // not a game folder fails the test.
        const auto& included = includes.at(module);
        // The two loops together demand equal sets. With includes {driving, route} and links
        // {driving}, this one reports route.
        for (const std::string& folder : included)
            EXPECT_TRUE(linked.count(folder)) << module << "/ includes " << folder << "/ but does not link it";
        // The opposite direction: a link left behind after its last include was removed is
        // reported here.
        for (const std::string& folder : linked)
            EXPECT_TRUE(included.count(folder)) << module << " links " << folder << " but includes nothing of it";
    }
}

}  // namespace
