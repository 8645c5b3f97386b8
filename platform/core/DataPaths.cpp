// Data folder resolution following the XDG base directory convention.
#include "platform/core/DataPaths.h"

#include <cstdlib>
#include <filesystem>
#include <system_error>

#ifndef BUSDRIVE_ASSET_DIR
#define BUSDRIVE_ASSET_DIR "data"
#endif

namespace bd {

namespace {
std::string env(const char* name) {
    const char* v = std::getenv(name);
    return v ? std::string(v) : std::string();
}
}  // namespace

DataPaths DataPaths::resolve(const std::string& dataDirOverride) {
    DataPaths paths;
    if (!dataDirOverride.empty()) {
        paths.dataDir = dataDirOverride;
    } else if (auto d = env("BUSDRIVE_DATA_DIR"); !d.empty()) {
        paths.dataDir = d;
    } else if (auto x = env("XDG_DATA_HOME"); !x.empty()) {
        paths.dataDir = x + "/busdrive";
    } else if (auto h = env("HOME"); !h.empty()) {
        paths.dataDir = h + "/.local/share/busdrive";
    } else {
        paths.dataDir = "./busdrive-data";
    }
    std::error_code ec;
    std::filesystem::create_directories(paths.dataDir, ec);

    auto a = env("BUSDRIVE_ASSET_DIR");
    paths.assetDir = a.empty() ? std::string(BUSDRIVE_ASSET_DIR) : a;
    return paths;
}

}  // namespace bd
