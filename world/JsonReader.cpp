// The JSON reader's checks and their messages.
#include "world/JsonReader.h"

#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "world/LoadError.h"

namespace world {

using nlohmann::json;

namespace {

// A size as a person reads it: MB from 10 MB up, else KB.
std::string sizeText(std::uintmax_t bytes, bool megabytes) {
    // MB are cut to whole numbers while KB are rounded up, so a 1-byte file reads as "1 KB" rather
    // than "0 KB", and 1025 bytes read as "2 KB".
    return megabytes ? std::to_string(bytes / (1024 * 1024)) + " MB" : std::to_string((bytes + 1023) / 1024) + " KB";
}

}  // namespace

std::string readDataFile(const std::string& path, std::uintmax_t maxBytes) {
    // Passing an error code keeps the filesystem calls from throwing their own exception type. A
    // status that cannot be determined fails the exists test and is reported as a LoadError.
    std::error_code ec;
    const auto status = std::filesystem::status(path, ec);
    if (!std::filesystem::exists(status)) throw LoadError(path, "", "cannot open the file: no such file");
    if (std::filesystem::is_directory(status)) throw LoadError(path, "", "cannot open the file: it is a folder");
    // The kind of file is settled before the stream is opened, because opening a named pipe for
    // reading would wait for a writer.
    if (!std::filesystem::is_regular_file(status))
        throw LoadError(path, "", "cannot open the file: not a regular file");
    const auto size = std::filesystem::file_size(path, ec);
    // The unit follows the limit, not the file, so both sizes in the message share it: a limit of
    // 10485760 bytes gives MB for both, a smaller one KB.
    const bool megabytes = maxBytes >= 10ull * 1024 * 1024;
    if (!ec && size > maxBytes)
        throw LoadError(
            path, "",
            "the file is " + sizeText(size, megabytes) + "; at most " + sizeText(maxBytes, megabytes) + " is read");
    std::ifstream in(path, std::ios::binary);
    if (!in) throw LoadError(path, "", "cannot open the file");
    std::ostringstream ss;
    // An empty file sets the fail bit on `ss` here, but str() still returns an empty string, so
    // the text parser is what refuses it.
    ss << in.rdbuf();
    return ss.str();
}

// The names carry their article so they fit straight after "found " in a message. Integer,
// unsigned and float storage all read as "a number".
const char* jsonTypeName(const json& j) {
    switch (j.type()) {
        case json::value_t::null: return "null";
        case json::value_t::object: return "an object";
        case json::value_t::array: return "an array";
        case json::value_t::string: return "a string";
        case json::value_t::boolean: return "true or false";
        case json::value_t::number_integer:
        case json::value_t::number_unsigned:
        case json::value_t::number_float: return "a number";
        default: return "something else";
    }
}

void JsonReader::fail(const JsonNode& n, const std::string& problem) const { throw LoadError(file_, n.path, problem); }

void JsonReader::fail(const std::string& path, const std::string& problem) const {
    throw LoadError(file_, path, problem);
}

JsonNode JsonReader::field(const JsonNode& n, const std::string& key) const {
    // Tested before the lookup, because find() on a value that is no object returns end() and the
    // message would wrongly speak of a missing field.
    if (!n.j->is_object()) fail(n, std::string("expected an object, found ") + jsonTypeName(*n.j));
    auto it = n.j->find(key);
    // The path reported is the parent's, since a missing field has no place of its own in the
    // file.
    if (it == n.j->end()) fail(n, "missing field '" + key + "'");
    // The node points into the parsed document and owns nothing, so the document must outlive it
    // and stay unchanged.
    return JsonNode{&*it, n.path + "/" + key};
}

// A value that is no object gives false rather than an error, so numOr returns its fallback for
// it.
bool JsonReader::has(const JsonNode& n, const std::string& key) const { return n.j->is_object() && n.j->contains(key); }

void JsonReader::onlyFields(const JsonNode& n, const std::set<std::string>& known) const {
    if (!n.j->is_object()) fail(n, std::string("expected an object, found ") + jsonTypeName(*n.j));
    // Stops at the first unknown field and reports that field's own path, not the object's.
    for (const auto& [key, value] : n.j->items())
        if (!known.count(key)) fail(JsonNode{&value, n.path + "/" + key}, "unknown field '" + key + "'");
}

std::string JsonReader::str(const JsonNode& n) const {
    if (!n.j->is_string()) fail(n, std::string("expected a string, found ") + jsonTypeName(*n.j));
    return n.j->get<std::string>();
}

double JsonReader::num(const JsonNode& n) const {
    if (!n.j->is_number()) fail(n, std::string("expected a number, found ") + jsonTypeName(*n.j));
    const double v = n.j->get<double>();
    // Also guards the range check in the overload below: NaN compares false with both bounds and
    // would otherwise pass it.
    if (!std::isfinite(v)) fail(n, "bad number: not finite");
    return v;
}

double JsonReader::num(const JsonNode& n, double lo, double hi, const char* what) const {
    const double v = num(n);
    // Both bounds are allowed values.
    if (v < lo || v > hi) {
        std::ostringstream os;
        // With `what` "width", 7 against 1 to 5 reads "bad number 7: width must be from 1 to 5";
        // without it the word is left out.
        os << "bad number " << v << ": " << (what ? std::string(what) + " " : std::string()) << "must be from " << lo
           << " to " << hi;
        fail(n, os.str());
    }
    return v;
}

int JsonReader::integer(const JsonNode& n, int lo, int hi) const {
    // The test is on how the number was written: 3.0 is stored as a float and refused, although
    // its value is whole.
    if (!n.j->is_number_integer() && !n.j->is_number_unsigned())
        fail(n, std::string("expected a whole number, found ") + jsonTypeName(*n.j));
    // Read wider than int so the range is tested before narrowing: 3000000000 is refused here
    // instead of turning into some other int. The cast below then fits, as both bounds are ints.
    const long long v = n.j->get<long long>();
    if (v < lo || v > hi)
        fail(n,
             "bad number " + std::to_string(v) + ": must be from " + std::to_string(lo) + " to " + std::to_string(hi));
    return static_cast<int>(v);
}

std::vector<JsonNode> JsonReader::array(const JsonNode& n, std::size_t minSize) const {
    if (!n.j->is_array()) fail(n, std::string("expected an array, found ") + jsonTypeName(*n.j));
    // With the default `minSize` of 0 an empty array passes and gives an empty list.
    if (n.j->size() < minSize)
        fail(n, "expected at least " + std::to_string(minSize) + " entries, found " + std::to_string(n.j->size()));
    std::vector<JsonNode> out;
    // Indices count from 0, so the second entry of "/stops" gets the path "/stops/1".
    for (std::size_t i = 0; i < n.j->size(); ++i) out.push_back(JsonNode{&(*n.j)[i], n.path + "/" + std::to_string(i)});
    return out;
}

glm::vec3 JsonReader::vec3(const JsonNode& n, const glm::dvec3& lo, const glm::dvec3& hi) const {
    const auto a = array(n, 3);
    // array() has already refused fewer than three entries; this catches four or more.
    if (a.size() != 3) fail(n, "expected three numbers");
    glm::vec3 v;
    // Each component is checked as a double against its own bounds before it is narrowed to float,
    // and a refusal names the component's path, such as "/position/2".
    for (int i = 0; i < 3; ++i) v[i] = static_cast<float>(num(a[std::size_t(i)], lo[i], hi[i]));
    return v;
}

}  // namespace world
