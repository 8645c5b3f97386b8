// Reads the sky presets from JSON (data/sky.json), checking every number against its range; a
// broken file gives a LoadError naming the file, the JSON path and the problem. The game then
// uses the built-in skies and logs why.
#pragma once

#include <string>

#include "world/LoadError.h"
#include "world/SkyPresets.h"

namespace world {

// Loads a sky file; throws LoadError when it is missing, not JSON, or breaks a rule.
SkyPresets loadSkyFile(const std::string& path);
// Loads the skies from JSON text; `sourceName` names it in errors. Throws LoadError.
SkyPresets loadSkyFromString(const std::string& text, const std::string& sourceName);
// The skies in file `path`, or the built-in ones with `error` saying why the file cannot be used
// (empty when it could).
SkyPresets skyOrBuiltIn(const std::string& path, std::string& error);
// Path of the game's sky file in the game data folder (beside world.json).
std::string defaultSkyPath();
// The game's skies, read once per run from defaultSkyPath(); the built-in ones when that file
// cannot be used, with `error` (when given) saying why. Safe to call from several threads.
const SkyPresets& gameSky(std::string* error = nullptr);

}  // namespace world
