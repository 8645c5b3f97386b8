// SQLite access of the preference store: parameterised statements, one transaction per batch.
#include "platform/store/StoreFile.h"

#include <sqlite3.h>

namespace bd {

namespace {

// Loads and saves typed values as rows of one SQLite table, over a connection opened on demand.
// readAll and write both start with openConnection, and a failing SQLite call in them ends in
// fail, which rolls back, closes the connection and picks the outcome, so the next call starts on
// a fresh one. After a success the connection stays open for reuse. recoverRows works on a
// connection of its own and shares only readRows. The type numbers are stored in the file, so
// changing one would misread existing rows.
enum : int { kTypeInt = 0, kTypeFloat = 1, kTypeString = 2 };

// The value column has no declared type, so SQLite keeps an integer, real or text as write binds
// it. The primary key is what lets INSERT OR REPLACE overwrite a row instead of adding a second
// one.
constexpr const char* kCreateTable =
    "CREATE TABLE IF NOT EXISTS prefs(key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL, value)";

// One prepared statement, finalized on scope exit.
class Statement {
public:
    Statement(sqlite3* db, const char* sql) { rc_ = sqlite3_prepare_v2(db, sql, -1, &stmt_, nullptr); }
    // A failed prepare leaves stmt_ null, and finalizing null does nothing.
    ~Statement() { sqlite3_finalize(stmt_); }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;
    bool ok() const { return rc_ == SQLITE_OK && stmt_; }
    sqlite3_stmt* get() const { return stmt_; }

private:
    sqlite3_stmt* stmt_ = nullptr;
    int rc_;
};

bool exec(sqlite3* db, const char* sql) { return sqlite3_exec(db, sql, nullptr, nullptr, nullptr) == SQLITE_OK; }

// Reads rows of `SELECT key, type, value` into `out` until the statement ends or fails; returns
// SQLITE_DONE or the failing code. Rows of a type this version does not know are skipped.
int readRows(sqlite3_stmt* s, PrefValues& out) {
    int rc;
    while ((rc = sqlite3_step(s)) == SQLITE_ROW) {
        auto* k = reinterpret_cast<const char*>(sqlite3_column_text(s, 0));
        if (!k) continue;
        // column_bytes is asked after column_text, so it counts the UTF-8 bytes that k points to.
        std::string key(k, std::size_t(sqlite3_column_bytes(s, 0)));
        switch (sqlite3_column_int(s, 1)) {
            case kTypeInt: out[key] = std::int32_t(sqlite3_column_int(s, 2)); break;
            case kTypeFloat: out[key] = float(sqlite3_column_double(s, 2)); break;
            case kTypeString: {
                auto* v = reinterpret_cast<const char*>(sqlite3_column_text(s, 2));
                out[key] = v ? std::string(v, std::size_t(sqlite3_column_bytes(s, 2))) : std::string();
                break;
            }
            default: break;
        }
    }
    return rc;
}

}  // namespace

StoreFile::StoreFile(std::string path, StoreFileSettings settings)
    : path_(std::move(path)), settings_(std::move(settings)) {}

StoreFile::~StoreFile() { close(); }

// fail calls this while its caller's Statement objects are still alive. sqlite3_close_v2 allows
// that: it puts off freeing the connection until the last statement is finalized, where plain
// sqlite3_close would refuse with SQLITE_BUSY.
void StoreFile::close() {
    if (db_) sqlite3_close_v2(db_);
    db_ = nullptr;
}

// Passing SQLITE_OK means "ask the connection for its last error", for callers that have no result
// code at hand. Code and message are both taken before the ROLLBACK, which would replace them.
FileOutcome StoreFile::fail(int code) {
    if (db_ && code == SQLITE_OK) code = sqlite3_errcode(db_);
    error_ = db_ ? sqlite3_errmsg(db_) : sqlite3_errstr(code);
    if (db_ && sqlite3_get_autocommit(db_) == 0) exec(db_, "ROLLBACK");
    FileOutcome outcome;
    // The low byte of an extended code is its primary code: 517 (SQLITE_BUSY_SNAPSHOT) & 0xFF is
    // 5, SQLITE_BUSY, so it maps to Busy.
    switch (code & 0xFF) {
        case SQLITE_BUSY:
        case SQLITE_LOCKED: outcome = FileOutcome::Busy; break;
        case SQLITE_READONLY:
        case SQLITE_PERM:
        case SQLITE_AUTH: outcome = FileOutcome::ReadOnly; break;
        case SQLITE_FULL: outcome = FileOutcome::Full; break;
        case SQLITE_CANTOPEN: outcome = FileOutcome::CannotOpen; break;
        case SQLITE_NOTADB:
        case SQLITE_CORRUPT:
        case SQLITE_FORMAT: outcome = FileOutcome::Corrupt; break;
        default: outcome = FileOutcome::IoError; break;
    }
    // A connection that met a failure may have found the file read-only or kept a lock: the next
    // call opens a fresh one.
    close();
    return outcome;
}

bool StoreFile::openConnection(bool readOnly) {
    // A writable connection also serves reads, but a read-only one is replaced as soon as writing
    // is asked for.
    if (db_ && (readOnly || !connectionReadOnly_)) return true;
    close();
    int flags = readOnly ? SQLITE_OPEN_READONLY : SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE;
    const char* vfs = settings_.vfs.empty() ? nullptr : settings_.vfs.c_str();
    if (sqlite3_open_v2(path_.c_str(), &db_, flags, vfs) != SQLITE_OK) {
        // SQLite usually hands back a connection even when opening fails; it carries the message
        // and must still be closed.
        error_ = db_ ? sqlite3_errmsg(db_) : "out of memory";
        close();
        return false;
    }
    // SQLite may open a write-protected file read-only although writing was asked for, so the
    // connection itself is queried.
    connectionReadOnly_ = readOnly || sqlite3_db_readonly(db_, "main") == 1;
    // The synchronous level belongs to the connection, not to the file, so it is set after each
    // open.
    std::string sync = "PRAGMA synchronous=" + std::to_string(settings_.synchronous);
    exec(db_, sync.c_str());
    return true;
}

FileOutcome StoreFile::readAll(PrefValues& out, int busyMs, bool readOnly) {
    // When a writable open fails, one more try is made read-only. The recursion ends there,
    // because that call passes readOnly as true.
    if (!openConnection(readOnly)) return readOnly ? FileOutcome::CannotOpen : readAll(out, busyMs, true);
    sqlite3_busy_timeout(db_, busyMs);
    {
        Statement check(db_, "PRAGMA quick_check");
        if (!check.ok()) return fail(SQLITE_OK);
        int rc = sqlite3_step(check.get());
        if (rc != SQLITE_ROW) return fail(rc);
        auto* text = reinterpret_cast<const char*>(sqlite3_column_text(check.get(), 0));
        if (!text || std::string_view(text) != "ok") {
            error_ = text ? text : "integrity check failed";
            close();
            return FileOutcome::Corrupt;
        }
    }
    Statement hasTable(db_, "SELECT count(*) FROM sqlite_master WHERE type='table' AND name='prefs'");
    if (!hasTable.ok()) return fail(SQLITE_OK);
    int rc = sqlite3_step(hasTable.get());
    if (rc != SQLITE_ROW) return fail(rc);
    // Rows gather here first, so a read that fails halfway leaves out untouched. Without a prefs
    // table this stays empty and the result is still Ok.
    PrefValues loaded;
    if (sqlite3_column_int(hasTable.get(), 0) > 0) {
        Statement select(db_, "SELECT key, type, value FROM prefs");
        if (!select.ok()) return fail(SQLITE_OK);
        rc = readRows(select.get(), loaded);
        if (rc != SQLITE_DONE) return fail(rc);
    }
    out = std::move(loaded);
    return FileOutcome::Ok;
}

FileOutcome StoreFile::write(const PrefValues& values, int busyMs) {
    if (!openConnection(false)) return FileOutcome::CannotOpen;
    if (connectionReadOnly_) {
        error_ = "the file or its folder is read-only";
        close();
        return FileOutcome::ReadOnly;
    }
    sqlite3_busy_timeout(db_, busyMs);
    // IMMEDIATE takes the write lock at once, so a file locked by another writer fails here,
    // before any row is written. From here on a failure goes through fail, whose rollback drops
    // the whole batch.
    if (!exec(db_, "BEGIN IMMEDIATE")) return fail(SQLITE_OK);
    if (!exec(db_, kCreateTable)) return fail(SQLITE_OK);
    Statement upsert(db_, "INSERT OR REPLACE INTO prefs(key, type, value) VALUES(?1, ?2, ?3)");
    if (!upsert.ok()) return fail(SQLITE_OK);
    sqlite3_stmt* s = upsert.get();
    for (const auto& [key, v] : values) {
        // A statement that has been stepped refuses new bindings until it is reset.
        sqlite3_reset(s);
        sqlite3_bind_text(s, 1, key.data(), int(key.size()), SQLITE_TRANSIENT);
        if (auto* i = std::get_if<std::int32_t>(&v)) {
            sqlite3_bind_int(s, 2, kTypeInt);
            sqlite3_bind_int(s, 3, *i);
        } else if (auto* f = std::get_if<float>(&v)) {
            sqlite3_bind_int(s, 2, kTypeFloat);
            // A finite float widens to double exactly, so the cast back in readRows gives the same
            // value.
            sqlite3_bind_double(s, 3, double(*f));
        } else {
            const std::string& str = std::get<std::string>(v);
            sqlite3_bind_int(s, 2, kTypeString);
            sqlite3_bind_text(s, 3, str.data(), int(str.size()), SQLITE_TRANSIENT);
        }
        int rc = sqlite3_step(s);
        if (rc != SQLITE_DONE) return fail(rc);
    }
    sqlite3_reset(s);
    if (!exec(db_, "COMMIT")) return fail(SQLITE_OK);
    return FileOutcome::Ok;
}

// Returns how many keys were added, not how many rows were read: if out holds a and b and the file
// yields b and c, b is overwritten and the result is 3 - 2 = 1.
std::size_t StoreFile::recoverRows(const std::string& path, const std::string& vfs, PrefValues& out) {
    sqlite3* db = nullptr;
    std::size_t before = out.size();
    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, vfs.empty() ? nullptr : vfs.c_str()) == SQLITE_OK) {
        // Schema entries this version cannot parse (made by a newer SQLite, or damaged) are
        // skipped instead of failing every statement.
        exec(db, "PRAGMA writable_schema=ON");
        Statement select(db, "SELECT key, type, value FROM prefs");
        // The result code is ignored on purpose: rows read before a failure are already in out and
        // are kept.
        if (select.ok()) readRows(select.get(), out);
    }
    sqlite3_close_v2(db);
    return out.size() - before;
}

}  // namespace bd
