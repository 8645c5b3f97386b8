// A SAX handler that builds the document and knows the JSON path of the value being read.
#include "world/JsonPathParser.h"

#include "world/LoadError.h"

#include <vector>

namespace world {

using nlohmann::json;

namespace {

// One JSON-pointer reference token: "~" and "/" are escaped.
std::string escapeToken(const std::string& key) {
    std::string out;
    for (char c : key) {
        if (c == '~')
            out += "~0";
        else if (c == '/')
            out += "~1";
        else
            out += c;
    }
    return out;
}

class DocumentBuilder {
public:
    explicit DocumentBuilder(json& root) : root_(root) {}

    bool null() { return put(nullptr); }
    bool boolean(bool v) { return put(v); }
    bool number_integer(json::number_integer_t v) { return put(v); }
    bool number_unsigned(json::number_unsigned_t v) { return put(v); }
    bool number_float(json::number_float_t v, const std::string&) { return put(v); }
    bool string(std::string& v) { return put(std::move(v)); }
    bool binary(json::binary_t& v) { return put(json::binary(std::move(v))); }
    bool start_object(std::size_t) { return open(json::object()); }
    bool start_array(std::size_t) { return open(json::array()); }
    bool key(std::string& k) {
        open_.back().key = k;
        open_.back().keyRead = true;
        return true;
    }
    bool end_object() { return close(); }
    bool end_array() { return close(); }
    bool parse_error(std::size_t position, const std::string&, const nlohmann::detail::exception& e) {
        errorAt_ = position;
        error_ = e.what();
        // "[json.exception.parse_error.101] parse error at ..." reads better without the tag.
        if (auto cut = error_.find("] "); cut != std::string::npos && error_[0] == '[') error_ = error_.substr(cut + 2);
        errorPath_ = path();
        return false;
    }

    bool tooDeep() const { return tooDeep_; }
    std::size_t errorAt() const { return errorAt_; }
    const std::string& error() const { return error_; }
    const std::string& errorPath() const { return errorPath_; }
    // The JSON path of the value the parser reads next.
    std::string path() const {
        std::string p;
        for (const Open& o : open_) p += o.segment;
        if (!open_.empty()) {
            const Open& top = open_.back();
            if (top.value->is_array())
                p += "/" + std::to_string(top.value->size());
            else if (top.keyRead)
                p += "/" + escapeToken(top.key);
        }
        return p;
    }

private:
    struct Open {
        json* value;
        std::string segment;   // "/key" or "/index" of this container in its parent
        std::string key;       // objects: the key of the value read next
        bool keyRead = false;  // objects: a key was read and its value not yet
    };

    // Where a value read now goes, and its path segment.
    json* slot(json&& v, std::string& segment) {
        if (open_.empty()) {
            root_ = std::move(v);
            segment.clear();
            return &root_;
        }
        Open& top = open_.back();
        if (top.value->is_array()) {
            segment = "/" + std::to_string(top.value->size());
            top.value->push_back(std::move(v));
            return &top.value->back();
        }
        segment = "/" + escapeToken(top.key);
        top.keyRead = false;
        json& place = (*top.value)[top.key];
        place = std::move(v);
        return &place;
    }
    bool put(json&& v) {
        std::string segment;
        slot(std::move(v), segment);
        return true;
    }
    bool open(json&& v) {
        if (open_.size() >= JsonPathParser::kMaxDepth) {
            tooDeep_ = true;
            errorPath_ = path();
            return false;
        }
        std::string segment;
        json* where = slot(std::move(v), segment);
        open_.push_back(Open{where, segment, {}});
        return true;
    }
    bool close() {
        open_.pop_back();
        return true;
    }

    json& root_;
    std::vector<Open> open_;
    bool tooDeep_ = false;
    std::size_t errorAt_ = 0;
    std::string error_, errorPath_;
};

// Line and column (both from 1) of byte `offset` in `text`.
std::string lineAndColumn(const std::string& text, std::size_t offset) {
    std::size_t line = 1, column = 1;
    for (std::size_t i = 0; i < offset && i < text.size(); ++i) {
        if (text[i] == '\n') {
            ++line;
            column = 1;
        } else {
            ++column;
        }
    }
    return "line " + std::to_string(line) + ", column " + std::to_string(column);
}

}  // namespace

json JsonPathParser::parse(const std::string& text, const std::string& file) {
    json root;
    DocumentBuilder builder(root);
    if (json::sax_parse(text, &builder)) return root;
    if (builder.tooDeep())
        throw LoadError(file, builder.errorPath(),
                        "not valid world data: nested deeper than " + std::to_string(kMaxDepth) + " levels");
    std::string problem = "not valid JSON: " + builder.error();
    // The parser's own syntax messages carry the place; its number messages do not.
    if (problem.find("line ") == std::string::npos)
        problem += " (" + lineAndColumn(text, builder.errorAt() > 0 ? builder.errorAt() - 1 : 0) + ")";
    throw LoadError(file, builder.errorPath(), problem);
}

}  // namespace world
