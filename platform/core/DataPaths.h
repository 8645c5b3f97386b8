// Where the game keeps the player's data (store, log, songs) and where its read-only game data
// (world file, fonts, models) lives.
#pragma once

#include <string>
#include <vector>

namespace bd {

// What the data folder is chosen from; `resolve` reads it from the environment, tests fill it in.
struct DataPathInputs {
    std::string dataDirOverride;  // --data-dir
    std::string busdriveDataDir;  // $BUSDRIVE_DATA_DIR
    std::string xdgDataHome;      // $XDG_DATA_HOME
    std::string home;             // $HOME
    std::string accountHome;      // the account's home folder in the password database
    std::string workingDir;       // the folder the game was started from
};

// What the game data folder is chosen from.
struct AssetDirInputs {
    std::string assetDirOverride;  // $BUSDRIVE_ASSET_DIR
    std::string executableDir;     // folder of the running program
    std::string fromExecutable;    // the installed data folder relative to the program's folder
    std::string installedDir;      // the installed data folder under the build's install prefix
};

struct DataPaths {
    // Folder for the preference store, the log and the player's files; created if missing.
    std::string dataDir;
    // Folder of the game's read-only data (world.json, fonts, models).
    std::string assetDir;
    // Log lines saying where things went when it was not the usual place, or what went wrong.
    std::vector<std::string> notes;

    // Resolves both folders from the command line's override and the environment, and creates the
    // data folder.
    static DataPaths resolve(const std::string& dataDirOverride = {});

    // The data folder: --data-dir, else $BUSDRIVE_DATA_DIR, else $XDG_DATA_HOME/busdrive when it is
    // an absolute path, else <home>/.local/share/busdrive where home is an absolute $HOME or the
    // account's home folder; only without any home, <working dir>/busdrive-data. Anything but the
    // usual place adds a note.
    static std::string chooseDataDir(const DataPathInputs& in, std::vector<std::string>& notes);

    // The game data folder: $BUSDRIVE_ASSET_DIR, else the first of <program dir>/<fromExecutable>
    // (an installed game), <program dir>/data (a build tree) and the install prefix's folder that
    // holds world.json. When none does, the installed place, with a note naming where it looked.
    static std::string chooseAssetDir(const AssetDirInputs& in, std::vector<std::string>& notes);

    // The folder for files the game can always make again (the built island): $BUSDRIVE_CACHE_DIR,
    // else $XDG_CACHE_HOME/busdrive when it is an absolute path, else $HOME/.cache/busdrive; empty
    // when there is no home to put it in (then nothing is kept between runs). Not created here.
    static std::string chooseCacheDir(const std::string& busdriveCacheDir, const std::string& xdgCacheHome,
                                      const std::string& home);
    // This machine's cache folder, chosen from the environment.
    static std::string cacheDir();
    // The game data folder for this program (what `resolve` gives as assetDir).
    static std::string gameDataDir();
    // This machine's inputs.
    static DataPathInputs environmentInputs(const std::string& dataDirOverride);
    static AssetDirInputs programInputs();
};

}  // namespace bd
