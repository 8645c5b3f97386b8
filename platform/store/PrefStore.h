// The preference store: a persistent flat map from case-sensitive key to one int, float or string.
//
// Reads are served from memory. A write is committed to the SQLite file (synchronous, one
// transaction) before the call returns whenever the file takes it at once; that write is then
// acknowledged: it survives the process being killed or the power being cut right after. A write
// the file cannot take now (locked by another program, read-only folder, full disk) waits in memory
// and is retried off the frame by a background writer, in order, and acknowledged when it lands;
// no write holds up a frame for more than a few milliseconds.
//
// Nothing is written before the file's values were read; then the file's value wins for every key
// it holds (what was written meanwhile was worked out from absent values), and keys it lacks keep
// this run's value. One process writes a profile: a second copy plays from a read-only
// copy. A damaged file is moved aside and every row that still reads goes into the new store.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>

#include "platform/store/ProfileLock.h"
#include "platform/store/SaveStatus.h"
#include "platform/store/StoreFile.h"

namespace bd {

class Log;

struct PrefStoreOptions {
    // SQLite VFS for the file (tests put a fault or power-cut layer here); empty for the system's.
    std::string vfs;
    // Test knobs that break durability on purpose, so the power-cut trial can show it notices.
    // Never set by the game.
    bool testSyncOff = false;               // PRAGMA synchronous=OFF
    bool testSyncFull = false;              // PRAGMA synchronous=FULL (no folder sync after a commit)
    bool testSaveEverySecondWrite = false;  // acknowledge every other write without saving it
};

class PrefStore {
public:
    // Opens the store at `path`, creating it if missing.
    PrefStore(std::string path, Log& log, PrefStoreOptions options = {});
    PrefStore(const PrefStore&) = delete;
    PrefStore& operator=(const PrefStore&) = delete;
    // Makes a last attempt to save what waits in memory and logs what could not be saved.
    ~PrefStore();

    // True when a value of any type is stored under `key`.
    bool contains(std::string_view key) const { return values_.find(key) != values_.end(); }
    // The value under `key`, or 0 when absent or stored with another type.
    std::int32_t getInt(std::string_view key) const;
    // The value under `key`, or 0.0 when absent or stored with another type.
    float getFloat(std::string_view key) const;
    // The value under `key`, or "" when absent or stored with another type.
    std::string getString(std::string_view key) const;

    void setInt(std::string_view key, std::int32_t value);
    void setFloat(std::string_view key, float value);
    void setString(std::string_view key, std::string_view value);

    // Where the store lives.
    const std::string& path() const { return path_; }
    // Values written in memory but not yet on disk.
    std::size_t unsavedCount() const;
    // Name the damaged file was moved to at opening, or empty.
    std::string movedAsidePath() const;
    // Whether writes reach the file, why not, and what was recovered.
    SaveStatus status() const;
    // Number of writes made so far; write n (1-based) is acknowledged once savedThrough() >= n.
    std::uint64_t writeCount() const;
    std::uint64_t savedThrough() const;
    // Waits up to `ms` for every write to be acknowledged (tests, and the last moment at exit).
    bool waitUntilSaved(int ms) const;

private:
    struct Pending {
        PrefValue value;
        std::uint64_t seq;  // the write that set it; recovered rows carry 0
    };
    using Lock = std::unique_lock<std::mutex>;

    void write(std::string_view key, PrefValue value);
    // Reads the file (recovering a damaged one) and merges it under this run's writes. Called with
    // the mutex held by whoever owns the file; returns false when the file could not be read.
    bool loadAndMerge(Lock& lock, int busyMs);
    // Writes everything pending in one transaction; called by whoever owns the file.
    bool savePending(Lock& lock, int busyMs);
    // Takes the profile's lock if not yet held; false (with the problem noted) when it cannot.
    bool holdProfileLock();
    void becomeReadOnlyCopy();
    // Takes in the values read from the file once it could be read: they win over this run's.
    void mergeFileValues(const PrefValues& fileValues);
    // Records why saving fails (one log line per new problem) and its clearing.
    void noteProblem(SaveProblem problem, const std::string& detail);
    void cleared();
    bool backgroundHasWork() const;
    void handToBackground();
    void backgroundLoop();

    std::string path_;
    Log& log_;
    PrefStoreOptions options_;
    StoreFile file_;
    ProfileLock profileLock_;

    mutable std::mutex mutex_;
    mutable std::condition_variable changed_;
    PrefValues values_;
    std::map<std::string, Pending, std::less<>> pending_;
    std::uint64_t writeSeq_ = 0;
    std::uint64_t savedThrough_ = 0;
    bool loaded_ = false;
    bool readOnlyCopy_ = false;
    bool backgroundOwnsFile_ = false;  // the background writer has the file; the frame stays off it
    bool stop_ = false;
    std::uint64_t knobWrites_ = 0;
    SaveStatus status_;
    std::thread background_;
};

}  // namespace bd
