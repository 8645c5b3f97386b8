// The places' names in the island's own scripts (data/place_names.json): Sinhala and Tamil for each
// place of world.json, with the other English spellings route boards use, so a board line such as
// "Colombo Katharagama" can be written in Sinhala too.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "world/WorldData.h"

namespace world {

struct PlaceName {
    std::string id;       // the place's id in world.json
    std::string english;  // the place's name in world.json
    std::string sinhala;
    std::string tamil;
    std::vector<std::string> spellings;  // other English spellings of the name
};

class PlaceNames {
public:
    // Reads the names from JSON text, checked against `world`: every id must be a place of it,
    // and every name non-empty and in its script. Throws LoadError naming `sourceName`.
    static PlaceNames fromString(const std::string& text, const std::string& sourceName, const World& world);
    // The same from a file; throws LoadError when it is missing or broken.
    static PlaceNames fromFile(const std::string& path, const World& world);
    // The names file beside the world file.
    static std::string defaultPath();

    const std::vector<PlaceName>& all() const { return names_; }
    const PlaceName* byId(const std::string& id) const;
    // The place an English name or spelling stands for, letter case ignored.
    const PlaceName* byEnglish(const std::string& name) const;
    // A route board line of English place names (one or more words each, separated by spaces)
    // in Sinhala, the names joined by " - "; none when a word is no known place.
    std::optional<std::string> sinhalaLine(const std::string& englishLine) const;
    // The three lines of a town's name board: Sinhala, Tamil, English (as given).
    std::string boardText(const std::string& id, const std::string& english) const;

private:
    std::vector<PlaceName> names_;
};

}  // namespace world
