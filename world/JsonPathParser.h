// Parsing JSON text into a document while keeping track of where the parser is, so that text the
// parser rejects (a cut file, a stray comma, a number like 1e400 that no double holds) is reported
// with the file, the JSON path of the value and its line and column.
#pragma once

#include <nlohmann/json.hpp>

#include <string>

namespace world {

class JsonPathParser {
public:
    // Deepest nesting of arrays and objects accepted; world files need a handful of levels.
    static constexpr std::size_t kMaxDepth = 64;

    // Parses `text`; throws LoadError naming `file`, the JSON path and the line and column.
    static nlohmann::json parse(const std::string& text, const std::string& file);
};

}  // namespace world
