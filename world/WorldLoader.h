// Reads the island from JSON (data/world.json) into World, checking every field and name; a
// broken file gives a LoadError that names the file, the JSON path inside it and what is wrong.
#pragma once

#include "world/WorldData.h"

#include <optional>
#include <stdexcept>
#include <string>

namespace world {

// A data file that cannot be used. what() reads "<file>: at <json path>: <problem>".
class LoadError : public std::runtime_error {
public:
    LoadError(std::string file, std::string jsonPath, std::string problem);
    const std::string& file() const { return file_; }
    const std::string& jsonPath() const { return jsonPath_; }
    const std::string& problem() const { return problem_; }

private:
    std::string file_, jsonPath_, problem_;
};

// Loads a world file; throws LoadError when it is missing, not JSON, or breaks a rule.
World loadWorldFile(const std::string& path);
// Loads a world from JSON text; `sourceName` names it in errors. Throws LoadError.
World loadWorldFromString(const std::string& text, const std::string& sourceName);
// Loads a world file without throwing: the world, or nothing with `error` set to the message.
std::optional<World> tryLoadWorld(const std::string& path, std::string& error);
// Path of the game's world file in the asset folder (BUSDRIVE_ASSET_DIR "/world.json").
std::string defaultWorldPath();
// Loads the game's world file from the asset folder. Throws LoadError.
World loadDefaultWorld();

}  // namespace world
