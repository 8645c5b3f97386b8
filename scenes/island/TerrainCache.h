// The built land and sea kept on disk between runs: generating the terrain takes a good part of the
// first load, and its result depends only on the world file and on the program that built it.
// The file holds what it was built from (a checksum of the world file, the program's build id and
// the grid size) and a checksum of its contents; a file that does not match, is cut short or
// damaged is not used, and the terrain is built again and the file written anew. Files are written
// to a temporary name and renamed, so a crash or a second game writing at the same time never
// leaves half a file under the real name.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "scenes/island/IslandTerrain.h"

namespace scenes {

class TerrainCache {
public:
    // What a terrain is built from.
    struct Key {
        std::uint32_t worldChecksum = 0;  // of the world file's bytes
        std::string programBuild;         // the program's build id
        float cell = 0;                   // grid spacing, metres
        bool operator==(const Key&) const = default;
    };
    // The key for the world file at `worldFile` (its bytes read and checksummed), a grid of `cell`
    // metres and the program build `programBuild`; none when the file cannot be read.
    static std::optional<Key> keyFor(const std::string& worldFile, float cell, const std::string& programBuild);

    // The terrain kept at `path` for `key`; none when there is no file, it was built from something
    // else, or it is damaged (then `why` says which, for the log).
    static std::optional<IslandTerrain> read(const std::string& path, const Key& key, std::string& why);
    // Keeps `terrain` at `path` for `key` (folders made as needed); false with `error` when it
    // cannot be written, and then nothing is left under `path` or beside it.
    static bool write(const std::string& path, const Key& key, const IslandTerrain& terrain, std::string& error);
};

}  // namespace scenes
