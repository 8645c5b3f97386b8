// Reads the route bus's tuning and shape from JSON (data/bus.json) into BusTuning, checking every
// number against its range; a broken file gives a LoadError that names the file, the JSON path
// inside it and what is wrong. The game falls back on the built-in values and logs why.
#pragma once

#include <string>

#include "world/BusTuning.h"
#include "world/LoadError.h"

namespace world {

// Loads a bus file; throws LoadError when it is missing, not JSON, or breaks a rule.
BusTuning loadBusFile(const std::string& path);
// Loads a bus from JSON text; `sourceName` names it in errors. Throws LoadError.
BusTuning loadBusFromString(const std::string& text, const std::string& sourceName);
// Path of the game's bus file in the game data folder (beside world.json).
std::string defaultBusPath();
// The bus in file `path`, or the built-in bus with `error` saying why the file cannot be used
// (empty when it could).
BusTuning busOrBuiltIn(const std::string& path, std::string& error);
// The game's bus, read once per run from defaultBusPath(); the built-in values when that file
// cannot be used, with `error` (when given) saying why. Safe to call from several threads.
const BusTuning& gameBus(std::string* error = nullptr);

}  // namespace world
