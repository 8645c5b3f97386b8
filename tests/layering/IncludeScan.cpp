// Include scanning for the layering tests.
#include "tests/layering/IncludeScan.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <regex>

namespace layering {

// Builds two graphs of which game folder depends on which, one from the #include lines in the
// sources and one from the LINKS lists in CMakeLists.txt, and searches such a graph for a cycle.
// Include lines are parsed one at a time, gathered per folder with their file and line, then
// reduced to edges between folders. This list decides what counts as a game folder in both graphs;
// other names are dropped.
const std::vector<std::string> kGameFolders = {"progress", "driving", "route",  "equipment",
                                               "menu",     "world",   "scenes", "app"};

// A quoted "route/managergol.h" gives "route". Angled includes and paths without a slash give an
// empty string, which matches no game folder, so they add no edge.
std::string IncludeLine::folder() const {
    if (angled) return "";
    auto slash = path.find('/');
    return slash == std::string::npos ? "" : path.substr(0, slash);
}

std::string sourceDir() { return BUSDRIVE_SOURCE_DIR; }

std::optional<IncludeLine> parseInclude(const std::string& line) {
    // Group 1 is the opening mark, which tells angled from quoted, and group 2 is the path. The
    // anchor at the line start keeps out an include behind a // comment.
    static const std::regex include(R"(^\s*#\s*include\s*([<"])([^>"]+)[>"])");
    std::smatch m;
    if (!std::regex_search(line, m, include)) return std::nullopt;
    IncludeLine out;
    out.angled = m[1] == "<";
    out.path = m[2];
    return out;
}

std::vector<IncludeLine> includesIn(const std::string& folder) {
    namespace fs = std::filesystem;
    std::vector<IncludeLine> out;
    const fs::path root(sourceDir());
    // The directory iterator would throw on a folder that does not exist, so such a folder yields
    // an empty list instead.
    if (!fs::is_directory(root / folder)) return out;
    std::vector<fs::path> files;
    for (const auto& entry : fs::recursive_directory_iterator(root / folder)) {
        const auto ext = entry.path().extension();
        if (entry.is_regular_file() && (ext == ".h" || ext == ".cpp")) files.push_back(entry.path());
    }
    // Directory iteration has no fixed order; sorting keeps results the same from run to run.
    std::sort(files.begin(), files.end());
    for (const fs::path& file : files) {
        std::ifstream in(file);
        std::string line;
        for (int number = 1; std::getline(in, line); ++number) {
            if (auto include = parseInclude(line)) {
                // parseInclude sees only the text of a line, so its place is filled in here, with
                // the file relative to the source root.
                include->file = fs::relative(file, root).string();
                include->lineNumber = number;
                out.push_back(*include);
            }
        }
    }
    return out;
}

bool isEngineLibrary(const std::string& path) {
    static const char* const prefixes[] = {"SDL",         "epoxy/",    "GL/",     "GLES",     "bt",       "Bullet",
                                           "LinearMath/", "sqlite3",   "sndfile", "ft2build", "freetype", "hb.h",
                                           "hb-",         "harfbuzz/", "stb",     "tiny_gltf"};
    // Searching backwards from position 0 can match only at the start, so this is a prefix test:
    // "bt" accepts "btBulletDynamicsCommon.h" but not "lib/bt.h".
    for (const char* prefix : prefixes)
        if (path.rfind(prefix, 0) == 0) return true;
    return false;
}

bool isGameFolder(const std::string& folder) {
    return std::find(kGameFolders.begin(), kGameFolders.end(), folder) != kGameFolders.end();
}

FolderGraph gameIncludeGraph() {
    FolderGraph graph;
    for (const std::string& folder : kGameFolders) {
        // Creates the node even when the folder includes no other, so every game folder appears in
        // the graph. Includes within a folder are skipped below, as they would count as a cycle of
        // one.
        auto& edges = graph[folder];
        for (const IncludeLine& include : includesIn(folder))
            if (isGameFolder(include.folder()) && include.folder() != folder) edges.insert(include.folder());
    }
    return graph;
}

namespace {
// Depth-first search; `path` holds the folders on the way down, so meeting one of them again is a cycle.
bool visit(const FolderGraph& graph, const std::string& node, std::vector<std::string>& path,
           std::set<std::string>& done) {
    // A finished folder is known to lead to no cycle, so it is not walked again when reached by
    // another way.
    if (done.count(node)) return false;
    auto onPath = std::find(path.begin(), path.end(), node);
    if (onPath != path.end()) {
        // Drops the way into the cycle and closes the loop: with a, b, c on the path and b met
        // again, the result is b, c, b.
        path.erase(path.begin(), onPath);
        path.push_back(node);
        return true;
    }
    path.push_back(node);
    if (auto it = graph.find(node); it != graph.end())
        for (const std::string& next : it->second)
            if (visit(graph, next, path, done)) return true;
    // Reached only when no cycle was found, so the caller gets its path back unchanged; on success
    // the path is left holding the cycle.
    path.pop_back();
    done.insert(node);
    return false;
}
}  // namespace

std::vector<std::string> findCycle(const FolderGraph& graph) {
    std::set<std::string> done;
    // Each node is tried as a start, since one start may not reach the whole graph; done is shared
    // between them, while the path begins empty.
    for (const auto& [node, edges] : graph) {
        std::vector<std::string> path;
        if (visit(graph, node, path, done)) return path;
    }
    return {};
}

FolderGraph gameModuleLinks() {
    // If the file cannot be opened the text stays empty, and so does the returned graph.
    std::ifstream in(std::filesystem::path(sourceDir()) / "CMakeLists.txt");
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // Group 1 is the module name and group 2 everything from LINKS to the closing bracket.
    // Excluding ")" in between keeps a match within one call, so a module without LINKS gets no
    // entry.
    static const std::regex module(R"(bd_module\(\s*(\w+)\s+DIRS\s[^)]*?\bLINKS\s+([^)]*)\))");
    // Colons belong to a word, so a name such as "lib::menu" stays whole and is not taken for the
    // menu folder.
    static const std::regex word(R"([\w:]+)");
    FolderGraph links;
    for (std::sregex_iterator m(text.begin(), text.end(), module), end; m != end; ++m) {
        const std::string name = (*m)[1];
        if (!isGameFolder(name)) continue;
        auto& edges = links[name];
        // Held in a named string because the regex iterators point into it and a temporary would
        // be gone before the loop ran.
        const std::string list = (*m)[2];
        for (std::sregex_iterator w(list.begin(), list.end(), word); w != end; ++w)
            if (isGameFolder(w->str())) edges.insert(w->str());
    }
    return links;
}

}  // namespace layering
