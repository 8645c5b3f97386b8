// Test helpers that reach the store file without the store: reading its rows independently (the
// way a reboot would find them, rolling back a leftover journal), writing rows into a file, and
// holding the file locked as another program would.
#pragma once

#include <sqlite3.h>

#include <cstdint>
#include <map>
#include <string>
#include <variant>

namespace testsupport {

// The store's table, for tests that fill a file in one transaction.
inline constexpr const char* kCreatePrefsTable =
    "CREATE TABLE prefs(key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL, value)";

using StoredValue = std::variant<std::int32_t, double, std::string>;
using StoredRows = std::map<std::string, StoredValue>;

// Every row of the store file at `path`, read through the system's VFS; `ok` says the read worked.
inline StoredRows readStoreFile(const std::string& path, bool* ok = nullptr) {
    StoredRows rows;
    sqlite3* db = nullptr;
    bool good = sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK;
    sqlite3_stmt* s = nullptr;
    good = good && sqlite3_prepare_v2(db, "SELECT key, type, value FROM prefs", -1, &s, nullptr) == SQLITE_OK;
    int rc = SQLITE_DONE;
    while (good && (rc = sqlite3_step(s)) == SQLITE_ROW) {
        std::string key(reinterpret_cast<const char*>(sqlite3_column_text(s, 0)),
                        std::size_t(sqlite3_column_bytes(s, 0)));
        switch (sqlite3_column_int(s, 1)) {
            case 0: rows[key] = std::int32_t(sqlite3_column_int(s, 2)); break;
            case 1: rows[key] = sqlite3_column_double(s, 2); break;
            default:
                rows[key] = std::string(reinterpret_cast<const char*>(sqlite3_column_text(s, 2)),
                                        std::size_t(sqlite3_column_bytes(s, 2)));
        }
    }
    good = good && rc == SQLITE_DONE;
    sqlite3_finalize(s);
    sqlite3_close_v2(db);
    if (ok) *ok = good;
    return rows;
}

// Runs SQL on the file at `path` with a plain connection; true when it worked.
inline bool execOnFile(const std::string& path, const std::string& sql) {
    sqlite3* db = nullptr;
    bool good = sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) == SQLITE_OK &&
                sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr) == SQLITE_OK;
    sqlite3_close_v2(db);
    return good;
}

// Another program holding the store file exclusively locked until release() or destruction.
class FileLocker {
public:
    explicit FileLocker(const std::string& path) {
        sqlite3_open_v2(path.c_str(), &db_, SQLITE_OPEN_READWRITE, nullptr);
        locked_ = sqlite3_exec(db_, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr) == SQLITE_OK;
    }
    ~FileLocker() {
        release();
        sqlite3_close_v2(db_);
    }
    FileLocker(const FileLocker&) = delete;
    FileLocker& operator=(const FileLocker&) = delete;
    bool locked() const { return locked_; }
    // The rows as the locking program sees them (the store cannot have changed them).
    StoredRows rows() const {
        StoredRows rows;
        sqlite3_stmt* s = nullptr;
        sqlite3_prepare_v2(db_, "SELECT key, type, value FROM prefs", -1, &s, nullptr);
        while (s && sqlite3_step(s) == SQLITE_ROW) {
            std::string key(reinterpret_cast<const char*>(sqlite3_column_text(s, 0)));
            if (sqlite3_column_int(s, 1) == 0)
                rows[key] = std::int32_t(sqlite3_column_int(s, 2));
            else if (sqlite3_column_int(s, 1) == 1)
                rows[key] = sqlite3_column_double(s, 2);
            else
                rows[key] = std::string(reinterpret_cast<const char*>(sqlite3_column_text(s, 2)));
        }
        sqlite3_finalize(s);
        return rows;
    }
    void release() {
        if (locked_) sqlite3_exec(db_, "COMMIT", nullptr, nullptr, nullptr);
        locked_ = false;
    }

private:
    sqlite3* db_ = nullptr;
    bool locked_ = false;
};

}  // namespace testsupport
