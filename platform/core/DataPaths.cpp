// Data folder resolution following the XDG base directory rules, and the search for the game data
// folder beside the program, so that a moved or installed game finds its world file.
#include "platform/core/DataPaths.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <system_error>

// The installed game data folder: relative to the program's folder, and under the install prefix.
#ifndef BUSDRIVE_DATA_FROM_BIN
#define BUSDRIVE_DATA_FROM_BIN "../share/busdrive"
#endif
#ifndef BUSDRIVE_INSTALL_DATA_DIR
#define BUSDRIVE_INSTALL_DATA_DIR "/usr/local/share/busdrive"
#endif

namespace bd {

namespace fs = std::filesystem;

namespace {

// Picks each folder by trying sources in a fixed order, with the reading of the environment kept
// apart from the choice. environmentInputs() and programInputs() gather variables, account and
// program location into plain structs, and the choose functions decide from what they are given;
// chooseAssetDir() also looks on disk for the world file. resolve() joins both halves for the data
// and asset folders and collects the notes. An unset variable becomes an empty string here, so
// unset and empty count as the same throughout.
std::string env(const char* name) {
    const char* v = std::getenv(name);
    return v ? std::string(v) : std::string();
}

bool isAbsolute(const std::string& p) { return !p.empty() && p[0] == '/'; }

std::string accountHomeFolder() {
    long size = sysconf(_SC_GETPW_R_SIZE_MAX);
    // sysconf gives -1 when the system names no limit; 16384 bytes are used then.
    std::string buffer(size > 0 ? std::size_t(size) : std::size_t(16384), '\0');
    passwd entry{};
    passwd* found = nullptr;
    // getpwuid_r returns 0 even when the account has no entry and reports that by leaving found
    // null, so both are tested.
    if (getpwuid_r(getuid(), &entry, buffer.data(), buffer.size(), &found) != 0 || !found || !found->pw_dir) return {};
    // pw_dir points into buffer, so the text is copied into the returned string before buffer goes
    // away.
    return found->pw_dir;
}

bool holdsWorldFile(const std::string& dir) {
    std::error_code ec;
    // The error_code form turns a missing or unreadable folder into false instead of an exception.
    return !dir.empty() && fs::is_regular_file(fs::path(dir) / "world.json", ec);
}

// Works on the text alone, so the path need not exist and symbolic links are not followed:
// "/opt/game/bin/../share/busdrive" becomes "/opt/game/share/busdrive".
std::string normal(const fs::path& p) { return p.lexically_normal().string(); }

}  // namespace

std::string DataPaths::chooseDataDir(const DataPathInputs& in, std::vector<std::string>& notes) {
    if (!in.dataDirOverride.empty()) {
        notes.push_back("progress is kept in " + in.dataDirOverride + " (the data folder given at start)");
        return in.dataDirOverride;
    }
    if (!in.busdriveDataDir.empty()) {
        notes.push_back("progress is kept in " + in.busdriveDataDir + " (BUSDRIVE_DATA_DIR)");
        return in.busdriveDataDir;
    }
    // The XDG rules: a relative XDG_DATA_HOME is invalid and is ignored.
    if (isAbsolute(in.xdgDataHome)) return in.xdgDataHome + "/busdrive";
    if (!in.xdgDataHome.empty())
        notes.push_back("XDG_DATA_HOME '" + in.xdgDataHome + "' is not an absolute path; ignored");
    if (isAbsolute(in.home)) return in.home + "/.local/share/busdrive";
    // HOME is empty or relative by now, and the note says which.
    const std::string why = in.home.empty() ? "HOME is not set" : "HOME '" + in.home + "' is not an absolute path";
    if (isAbsolute(in.accountHome)) {
        const std::string dir = in.accountHome + "/.local/share/busdrive";
        notes.push_back(why + "; progress is kept in " + dir + " (the account's home folder)");
        return dir;
    }
    // With no working folder known, "." is used and the result is the relative path
    // "busdrive-data".
    const std::string dir = normal(fs::path(in.workingDir.empty() ? "." : in.workingDir) / "busdrive-data");
    notes.push_back(why + " and the account has no home folder; progress is kept in " + dir +
                    " (use --data-dir or BUSDRIVE_DATA_DIR to choose)");
    return dir;
}

std::string DataPaths::chooseAssetDir(const AssetDirInputs& in, std::vector<std::string>& notes) {
    if (!in.assetDirOverride.empty()) {
        notes.push_back("game data is read from " + in.assetDirOverride + " (BUSDRIVE_ASSET_DIR)");
        if (!holdsWorldFile(in.assetDirOverride))
            notes.push_back("warning: " + in.assetDirOverride + " (BUSDRIVE_ASSET_DIR) holds no world.json");
        return in.assetDirOverride;
    }
    std::vector<std::string> candidates;
    // For a program in /opt/game/bin and the default relative path, the candidates are
    // /opt/game/share/busdrive and then /opt/game/bin/data. Without a known program folder only
    // the install prefix is tried.
    if (!in.executableDir.empty()) {
        if (!in.fromExecutable.empty()) candidates.push_back(normal(fs::path(in.executableDir) / in.fromExecutable));
        candidates.push_back(normal(fs::path(in.executableDir) / "data"));
    }
    if (!in.installedDir.empty()) candidates.push_back(in.installedDir);
    for (const std::string& c : candidates)
        if (holdsWorldFile(c)) return c;
    std::string looked;
    for (const std::string& c : candidates) looked += (looked.empty() ? "" : ", ") + c;
    notes.push_back("warning: no game data folder with world.json found (looked in " + looked +
                    "); set BUSDRIVE_ASSET_DIR to the game's data folder");
    return candidates.empty() ? std::string("data") : candidates.front();
}

DataPathInputs DataPaths::environmentInputs(const std::string& dataDirOverride) {
    DataPathInputs in;
    in.dataDirOverride = dataDirOverride;
    in.busdriveDataDir = env("BUSDRIVE_DATA_DIR");
    in.xdgDataHome = env("XDG_DATA_HOME");
    in.home = env("HOME");
    // The password database is asked only when HOME is unusable; chooseDataDir() does not look at
    // accountHome otherwise.
    if (!isAbsolute(in.home)) in.accountHome = accountHomeFolder();
    std::error_code ec;
    // On failure the path comes back empty, which chooseDataDir() takes as ".".
    in.workingDir = fs::current_path(ec).string();
    return in;
}

AssetDirInputs DataPaths::programInputs() {
    AssetDirInputs in;
    in.assetDirOverride = env("BUSDRIVE_ASSET_DIR");
    std::error_code ec;
    // On Linux this link names the running program's file, whatever folder it was started from. If
    // it cannot be read, executableDir stays empty.
    const fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    if (!ec) in.executableDir = exe.parent_path().string();
    in.fromExecutable = BUSDRIVE_DATA_FROM_BIN;
    in.installedDir = BUSDRIVE_INSTALL_DATA_DIR;
    return in;
}

std::string DataPaths::chooseCacheDir(const std::string& busdriveCacheDir, const std::string& xdgCacheHome,
                                      const std::string& home) {
    if (!busdriveCacheDir.empty()) return busdriveCacheDir;
    if (isAbsolute(xdgCacheHome)) return xdgCacheHome + "/busdrive";
    if (isAbsolute(home)) return home + "/.cache/busdrive";
    // An empty result means no cache folder, so callers must test for it before adding a file
    // name.
    return {};
}

std::string DataPaths::cacheDir() {
    return chooseCacheDir(env("BUSDRIVE_CACHE_DIR"), env("XDG_CACHE_HOME"), env("HOME"));
}

std::string DataPaths::gameDataDir() {
    std::vector<std::string> ignored;
    return chooseAssetDir(programInputs(), ignored);
}

DataPaths DataPaths::resolve(const std::string& dataDirOverride) {
    DataPaths paths;
    paths.dataDir = chooseDataDir(environmentInputs(dataDirOverride), paths.notes);
    std::error_code ec;
    fs::create_directories(paths.dataDir, ec);
    // An existing folder is not an error. A failed creation only adds a note, and dataDir still
    // names the chosen folder.
    if (ec) paths.notes.push_back("warning: cannot create the data folder " + paths.dataDir + ": " + ec.message());
    paths.assetDir = chooseAssetDir(programInputs(), paths.notes);
    return paths;
}

}  // namespace bd
