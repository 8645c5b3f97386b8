// Reads the island from JSON (data/world.json) into World, checking every field and name; a
// broken file gives a LoadError that names the file, the JSON path inside it and what is wrong.
#pragma once

#include "world/LoadError.h"
#include "world/WorldData.h"

#include <cstdint>
#include <optional>
#include <string>

namespace world {

// Limits that keep a world file's load short and its geometry sound (every number has a range).
struct WorldLimits {
    // Scale of the map: from a toy island to the real one (about 110.6 km per degree).
    static constexpr double kMinMetresPerDegree = 100.0;
    static constexpr double kMaxMetresPerDegree = 120000.0;
    // Heights of places and bends, real metres above sea level.
    static constexpr double kMinElevation = -50.0;
    static constexpr double kMaxElevation = 3000.0;
    // All roads together, measured straight between their path points, metres (the island at
    // its real scale has about 790 km).
    static constexpr double kMaxRoadMetres = 1.0e6;
    // Rows of the route table (the route board's table has 22).
    static constexpr std::size_t kMaxRoutes = 100;
    // Full extent of a trigger volume along each axis, metres.
    static constexpr double kMaxVolumeSize = 200.0;
    // Size of a world file read (the game's own is under 50 KB).
    static constexpr std::uintmax_t kMaxFileBytes = 64ull * 1024 * 1024;
};

// Loads a world file; throws LoadError when it is missing, not JSON, or breaks a rule.
World loadWorldFile(const std::string& path);
// Loads a world from JSON text; `sourceName` names it in errors. Throws LoadError.
World loadWorldFromString(const std::string& text, const std::string& sourceName);
// Loads a world file without throwing: the world, or nothing with `error` set to the message.
std::optional<World> tryLoadWorld(const std::string& path, std::string& error);
// Path of the game's world file in the game data folder (see bd::DataPaths::gameDataDir).
std::string defaultWorldPath();
// Loads the game's world file from the asset folder. Throws LoadError.
World loadDefaultWorld();

}  // namespace world
