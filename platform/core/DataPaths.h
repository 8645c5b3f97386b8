// Where the game keeps the player's data (store, log, songs) and where its read-only assets live.
#pragma once

#include <string>

namespace bd {

struct DataPaths {
    // Folder for the preference store, the log and the player's files; created if missing.
    std::string dataDir;
    // Folder of the game's read-only assets (world data, generated sounds).
    std::string assetDir;

    // Resolves the data folder: an explicit override (--data-dir), else $BUSDRIVE_DATA_DIR, else
    // $XDG_DATA_HOME/busdrive, else ~/.local/share/busdrive. The asset folder is $BUSDRIVE_ASSET_DIR
    // or the one the build was made from.
    static DataPaths resolve(const std::string& dataDirOverride = {});
};

}  // namespace bd
