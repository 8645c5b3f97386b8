// Reading a parsed JSON document with each value's JSON path at hand, so that every refusal names
// the file, the path inside it and the problem (a LoadError); the world and bus loaders read
// through it, so the two phrase their errors alike.
#pragma once

#include <glm/vec3.hpp>
#include <nlohmann/json.hpp>

#include <cstdint>
#include <mutex>
#include <set>
#include <string>
#include <vector>

namespace world {

// The text of data file `path`; throws LoadError (naming the file) when it does not exist, is not
// a regular file (a named pipe would block the load, a folder reads as nothing), is larger than
// `maxBytes` or cannot be read.
std::string readDataFile(const std::string& path, std::uintmax_t maxBytes);

// `load(path)`, or `builtIn` with `error` saying why the file cannot be used and that the built-in
// `what` is used instead (empty when the file could be used).
template <class T, class Load>
T loadOrBuiltIn(const std::string& path, Load load, const T& builtIn, const char* what, std::string& error) {
    error.clear();
    try {
        return load(path);
    } catch (const std::exception& e) {
        error = std::string(e.what()) + "; the built-in " + what + " is used";
    }
    return builtIn;
}

// The game's one copy of a data file, read on the first call from `path()` with `load` (or the
// built-in values when it cannot be used); `error` (when given) says why not. One copy per type T,
// safe to call from several threads.
template <class T, class Path, class Load>
const T& loadOncePerRun(Path path, Load load, const T& builtIn, const char* what, std::string* error) {
    static std::once_flag once;
    static T value;
    static std::string why;
    std::call_once(once, [&] { value = loadOrBuiltIn(path(), load, builtIn, what, why); });
    if (error) *error = why;
    return value;
}

// What kind of value `j` is, as messages name it ("a string", "an array", ...).
const char* jsonTypeName(const nlohmann::json& j);

// A JSON value and where it sits in the file.
struct JsonNode {
    const nlohmann::json* j;
    std::string path;
};

class JsonReader {
public:
    explicit JsonReader(std::string file) : file_(std::move(file)) {}

    [[noreturn]] void fail(const JsonNode& n, const std::string& problem) const;
    [[noreturn]] void fail(const std::string& path, const std::string& problem) const;

    // Field `key` of the object at `n`; refused when `n` is no object or has no such field.
    JsonNode field(const JsonNode& n, const std::string& key) const;
    bool has(const JsonNode& n, const std::string& key) const;
    // Refuses `n` unless it is an object whose fields are all in `known` (a misspelt name would
    // otherwise go unnoticed).
    void onlyFields(const JsonNode& n, const std::set<std::string>& known) const;
    std::string str(const JsonNode& n) const;
    std::string str(const JsonNode& n, const std::string& key) const { return str(field(n, key)); }
    // A finite number.
    double num(const JsonNode& n) const;
    double num(const JsonNode& n, const std::string& key) const { return num(field(n, key)); }
    // A number from `lo` to `hi`; `what` names it in the message.
    double num(const JsonNode& n, double lo, double hi, const char* what = nullptr) const;
    double num(const JsonNode& n, const std::string& key, double lo, double hi) const {
        return num(field(n, key), lo, hi);
    }
    double numOr(const JsonNode& n, const std::string& key, double fallback, double lo, double hi) const {
        return has(n, key) ? num(n, key, lo, hi) : fallback;
    }
    int integer(const JsonNode& n, int lo, int hi) const;
    // The entries of the array at `n`, at least `minSize` of them.
    std::vector<JsonNode> array(const JsonNode& n, std::size_t minSize = 0) const;
    // Three numbers, each within its own range.
    glm::vec3 vec3(const JsonNode& n, const glm::dvec3& lo, const glm::dvec3& hi) const;

private:
    std::string file_;
};

}  // namespace world
