// Place names in Sinhala and Tamil: loading with checks, and board lines built from them.
#include "world/PlaceNames.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cctype>
#include <fstream>
#include <sstream>

#include "world/WorldLoader.h"

namespace world {

namespace {

std::string lower(std::string s) {
    // The unsigned char parameter matters: tolower is undefined for negative values, which UTF-8
    // bytes can be where char is signed.
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return s;
}

std::vector<std::string> words(const std::string& line) {
    std::vector<std::string> out;
    std::istringstream in(line);
    // Extraction skips runs of white space, so double or leading spaces never produce empty words.
    for (std::string w; in >> w;) out.push_back(w);
    return out;
}

// True when `utf8` is well formed and every code point is a space, a joiner or in [lo, hi].
bool inScript(const std::string& utf8, std::uint32_t lo, std::uint32_t hi) {
    for (std::size_t i = 0; i < utf8.size();) {
        const auto c = (unsigned char)utf8[i];
        // The lead byte's top bits give the number of bytes that follow: 110 one, 1110 two, 11110
        // three. A continuation byte in lead position gives -1 and is refused.
        const int extra = c < 0x80 ? 0 : (c >> 5) == 6 ? 1 : (c >> 4) == 14 ? 2 : (c >> 3) == 30 ? 3 : -1;
        // The second test refuses a sequence cut off by the end of the string, which keeps the
        // loop below within bounds.
        if (extra < 0 || i + std::size_t(extra) >= utf8.size()) return false;
        std::uint32_t cp = extra == 0 ? c : extra == 1 ? (c & 0x1Fu) : extra == 2 ? (c & 0x0Fu) : (c & 0x07u);
        for (int k = 1; k <= extra; ++k) {
            const auto cc = (unsigned char)utf8[i + std::size_t(k)];
            if ((cc & 0xC0) != 0x80) return false;
            // Each following byte adds six bits: E0 B6 9A gives 0, then 0x36, then 0xD9A, which
            // lies in the Sinhala range.
            cp = (cp << 6) | (cc & 0x3Fu);
        }
        if (cp != ' ' && cp != 0x200C && cp != 0x200D && (cp < lo || cp > hi)) return false;
        i += std::size_t(extra) + 1;
    }
    return !utf8.empty();
}

}  // namespace

std::string PlaceNames::defaultPath() {
    std::string world = defaultWorldPath();
    // The folder is kept and the file name replaced: "data/world.json" gives
    // "data/place_names.json", and a bare "world.json" gives "./place_names.json".
    const std::size_t slash = world.find_last_of('/');
    return (slash == std::string::npos ? std::string(".") : world.substr(0, slash)) + "/place_names.json";
}

PlaceNames PlaceNames::fromFile(const std::string& path, const World& world) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw LoadError(path, "", "cannot open the file");
    std::stringstream text;
    text << in.rdbuf();
    return fromString(text.str(), path, world);
}

PlaceNames PlaceNames::fromString(const std::string& text, const std::string& source, const World& world) {
    nlohmann::json doc;
    try {
        doc = nlohmann::json::parse(text);
    } catch (const nlohmann::json::parse_error& e) {
        // Turned into a LoadError so that callers meet one error type for syntax and content
        // alike.
        throw LoadError(source, "", std::string("not JSON: ") + e.what());
    }
    if (!doc.is_object() || !doc.contains("places") || !doc["places"].is_array())
        throw LoadError(source, "", "needs a \"places\" list");
    PlaceNames out;
    const auto& list = doc["places"];
    for (std::size_t i = 0; i < list.size(); ++i) {
        const std::string at = "places[" + std::to_string(i) + "]";
        const auto& e = list[i];
        auto field = [&](const char* name) {
            // The order of these tests matters: indexing a const object by a key it lacks is
            // undefined, so contains() has to come first.
            if (!e.is_object() || !e.contains(name) || !e[name].is_string() || e[name].get<std::string>().empty())
                throw LoadError(source, at + "." + name, "needs a non-empty text");
            return e[name].get<std::string>();
        };
        PlaceName n;
        n.id = field("id");
        const auto place =
            std::find_if(world.places.begin(), world.places.end(), [&](const Place& p) { return p.id == n.id; });
        if (place == world.places.end()) throw LoadError(source, at + ".id", "no place \"" + n.id + "\" in the world");
        // Searches only the entries accepted so far, so the second of two equal ids is the one
        // reported.
        if (out.byId(n.id)) throw LoadError(source, at + ".id", "\"" + n.id + "\" is named twice");
        // The English name comes from the world, not from this file, so the two cannot disagree.
        n.english = place->name;
        n.sinhala = field("si");
        n.tamil = field("ta");
        if (!inScript(n.sinhala, 0x0D80, 0x0DFF)) throw LoadError(source, at + ".si", "is not Sinhala text");
        if (!inScript(n.tamil, 0x0B80, 0x0BFF)) throw LoadError(source, at + ".ta", "is not Tamil text");
        // The list is optional; without it only the world's English name matches.
        if (e.contains("spellings")) {
            if (!e["spellings"].is_array()) throw LoadError(source, at + ".spellings", "needs a list of texts");
            for (const auto& s : e["spellings"]) {
                if (!s.is_string() || s.get<std::string>().empty())
                    throw LoadError(source, at + ".spellings", "needs a list of texts");
                n.spellings.push_back(s.get<std::string>());
            }
        }
        // Added only once the entry has passed every check. A later bad entry still throws, and
        // the whole list is dropped with `out`.
        out.names_.push_back(std::move(n));
    }
    return out;
}

const PlaceName* PlaceNames::byId(const std::string& id) const {
    for (const PlaceName& n : names_)
        if (n.id == id) return &n;
    return nullptr;
}

const PlaceName* PlaceNames::byEnglish(const std::string& name) const {
    const std::string wanted = lower(name);
    for (const PlaceName& n : names_) {
        // The whole name must match, so "Colombo" does not find "Colombo Fort". Entries are tried
        // in file order, and a spelling shared by two places gives the earlier one.
        if (lower(n.english) == wanted) return &n;
        for (const std::string& s : n.spellings)
            if (lower(s) == wanted) return &n;
    }
    return nullptr;
}

std::optional<std::string> PlaceNames::sinhalaLine(const std::string& englishLine) const {
    const std::vector<std::string> w = words(englishLine);
    if (w.empty()) return std::nullopt;
    std::string out;
    // Longest match first, so "Colombo Fort" is one place and not Colombo and a stray word.
    for (std::size_t i = 0; i < w.size();) {
        const PlaceName* found = nullptr;
        std::size_t used = 0;
        // If "Colombo Fort" and "Galle" are known, "Colombo Fort Galle" is tried as three words,
        // then as two, which matches. `used` is then 2 and the next round starts at "Galle".
        for (std::size_t n = w.size() - i; n >= 1 && !found; --n) {
            std::string name = w[i];
            // Words are rejoined with single spaces, so uneven spacing on the line does not hinder
            // a match.
            for (std::size_t k = 1; k < n; ++k) name += " " + w[i + k];
            if ((found = byEnglish(name))) used = n;
        }
        // One unknown word voids the whole line rather than leaving a gap. A longer match already
        // taken is not revisited.
        if (!found) return std::nullopt;
        out += (out.empty() ? "" : " - ") + found->sinhala;
        i += used;
    }
    return out;
}

std::string PlaceNames::boardText(const std::string& id, const std::string& english) const {
    const PlaceName* n = byId(id);
    // An id without an entry gives a board with the English line alone. That line is the caller's
    // text, not the stored name.
    return n ? n->sinhala + "\n" + n->tamil + "\n" + english : english;
}

}  // namespace world
