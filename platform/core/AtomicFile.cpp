// The whole-or-nothing file write behind the game's own cache files.
#include "platform/core/AtomicFile.h"

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <system_error>

namespace bd {

namespace fs = std::filesystem;

// Writes the parts to a temporary file in the target's own folder, then renames it over the
// target, which POSIX does in one step. A failure in either stage removes the temporary. The
// temporary's name differs between processes but not between threads, so calls for one path must
// not overlap within a process.
bool writeFileAtomically(const std::string& path, std::initializer_list<std::string_view> parts, std::string_view what,
                         std::string& error) {
    std::error_code ec;
    const fs::path target(path);
    if (target.has_parent_path()) fs::create_directories(target.parent_path(), ec);
    if (ec) {
        error = "cannot make the folder " + target.parent_path().string() + ": " + ec.message();
        return false;
    }
    // A name of this process's own, renamed over the real one once complete.
    const fs::path temporary = path + ".tmp" + std::to_string(getpid());
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        for (std::string_view part : parts) out.write(part.data(), std::streamsize(part.size()));
        // Pushes buffered bytes out now, so that a full disk shows in the test below.
        out.flush();
        if (!out) {
            out.close();
            fs::remove(temporary, ec);
            error = "cannot write " + temporary.string();
            return false;
        }
    }
    fs::rename(temporary, target, ec);
    if (ec) {
        error = "cannot put the " + std::string(what) + " in place at " + path + ": " + ec.message();
        // The message is built before this call, which overwrites ec.
        fs::remove(temporary, ec);
        return false;
    }
    return true;
}

}  // namespace bd
