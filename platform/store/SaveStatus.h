// What the preference store can tell the game about saving: whether writes reach the file, why
// not, how many values wait in memory, and what was recovered from a damaged file. Plain data:
// the scenes decide how to show it.
#pragma once

#include <cstddef>
#include <string>

namespace bd {

// Why values are not reaching the store file right now.
enum class SaveProblem {
    None,          // every write reaches the file
    Locked,        // another program holds the file locked
    ReadOnly,      // the file or its folder cannot be written
    DiskFull,      // no space left on the disk
    CannotOpen,    // the file or its folder cannot be opened (missing folder, bad path)
    DiskError,     // the disk reported an input/output error
    ProfileInUse,  // another copy of the game writes this profile; this one plays from a read-only copy
};

struct SaveStatus {
    SaveProblem problem = SaveProblem::None;
    // The file's values were read (until then nothing is written, so nothing on disk is replaced).
    bool loaded = true;
    // Values written in memory that are not in the file yet.
    std::size_t unsaved = 0;
    // The system's or SQLite's own words for the problem (for the log and the curious player).
    std::string detail;
    // A damaged file was moved here at opening (empty when none was).
    std::string movedAsidePath;
    // Values read back from the damaged file into the new store.
    std::size_t recoveredValues = 0;
};

}  // namespace bd
