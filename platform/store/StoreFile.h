// The store's SQLite file: one connection, reading every row, writing a batch of values in one
// transaction, and reading back what still reads from a damaged file. Each call says how it went in
// a small outcome the store turns into a save status.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <variant>

struct sqlite3;

namespace bd {

using PrefValue = std::variant<std::int32_t, float, std::string>;
using PrefValues = std::map<std::string, PrefValue, std::less<>>;

enum class FileOutcome { Ok, Busy, ReadOnly, Full, CannotOpen, Corrupt, IoError };

struct StoreFileSettings {
    // SQLite VFS to open the file through; empty for the system's (tests put a fault layer here).
    std::string vfs;
    // PRAGMA synchronous level. EXTRA (3) also syncs the folder after the rollback journal is
    // deleted, which is what makes a commit survive a power cut (FULL leaves a deleted journal
    // able to come back and undo the last commit).
    int synchronous = 3;
};

class StoreFile {
public:
    StoreFile(std::string path, StoreFileSettings settings);
    StoreFile(const StoreFile&) = delete;
    StoreFile& operator=(const StoreFile&) = delete;
    ~StoreFile();

    // Reads every row into `out` (a missing or empty file reads as no rows). Writes nothing; a
    // file that fails its integrity check or whose schema does not parse is Corrupt.
    FileOutcome readAll(PrefValues& out, int busyMs, bool readOnly);
    // Writes `values` in one transaction, committed to disk before returning Ok.
    FileOutcome write(const PrefValues& values, int busyMs);
    // Every row a plain read of a damaged file still returns (schema errors ignored), up to the
    // first unreadable page; the file is not changed.
    static std::size_t recoverRows(const std::string& path, const std::string& vfs, PrefValues& out);
    void close();

    // SQLite's words for the last failure.
    const std::string& lastError() const { return error_; }

private:
    bool openConnection(bool readOnly);
    FileOutcome fail(int code);

    std::string path_;
    StoreFileSettings settings_;
    sqlite3* db_ = nullptr;
    bool connectionReadOnly_ = false;
    std::string error_;
};

}  // namespace bd
