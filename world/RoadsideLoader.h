// Reads the roadside rules from JSON (data/roadside.json), checking every number against its
// range; a broken file gives a LoadError naming the file, the JSON path and the problem. The game
// then uses the built-in rules and logs why.
#pragma once

#include <string>

#include "world/LoadError.h"
#include "world/RoadsideRules.h"

namespace world {

// Loads a roadside file; throws LoadError when it is missing, not JSON, or breaks a rule.
RoadsideRules loadRoadsideFile(const std::string& path);
// Loads the rules from JSON text; `sourceName` names it in errors. Throws LoadError.
RoadsideRules loadRoadsideFromString(const std::string& text, const std::string& sourceName);
// The rules in file `path`, or the built-in ones with `error` saying why the file cannot be used
// (empty when it could).
RoadsideRules roadsideOrBuiltIn(const std::string& path, std::string& error);
// Path of the game's roadside file in the game data folder (beside world.json).
std::string defaultRoadsidePath();
// The game's roadside rules, read once per run from defaultRoadsidePath(); the built-in ones when
// that file cannot be used, with `error` (when given) saying why. Safe to call from several threads.
const RoadsideRules& gameRoadside(std::string* error = nullptr);

}  // namespace world
