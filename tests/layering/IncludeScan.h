// Reads the #include lines of the source tree, for the layering tests: which folder includes what.
#pragma once

#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace layering {

// The folders of the game, above platform/.
extern const std::vector<std::string> kGameFolders;

struct IncludeLine {
    std::string file;  // relative to the source tree
    int lineNumber = 0;
    std::string path;  // as written between the quotes or angle brackets
    bool angled = false;
    // First part of a quoted path ("route" for "route/conbush.h"); empty for <...> and bare names.
    std::string folder() const;
};

// The source tree this test program was built from.
std::string sourceDir();
// The include on one source line, if the line is an #include.
std::optional<IncludeLine> parseInclude(const std::string& line);
// Every include of every .h and .cpp file under `folder` (relative to the source tree).
std::vector<IncludeLine> includesIn(const std::string& folder);
// True for a header of SDL, OpenGL/epoxy, Bullet, SQLite, libsndfile, FreeType, HarfBuzz, stb or TinyGLTF.
bool isEngineLibrary(const std::string& path);
bool isGameFolder(const std::string& folder);

// Folder -> the other game folders its sources include, for every game folder.
using FolderGraph = std::map<std::string, std::set<std::string>>;
FolderGraph gameIncludeGraph();
// A cycle of the graph as its folders in order, the first repeated at the end ("a b a"), or empty.
std::vector<std::string> findCycle(const FolderGraph& graph);
// Game module -> the game modules it links, as the top-level CMakeLists.txt declares them.
FolderGraph gameModuleLinks();

}  // namespace layering
