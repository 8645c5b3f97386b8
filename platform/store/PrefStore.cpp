// SQLite-backed preference store: parameterised statements, one transaction per write.
#include "platform/store/PrefStore.h"

#include <sqlite3.h>

#include <chrono>
#include <ctime>
#include <filesystem>
#include <system_error>

#include "platform/core/Log.h"

namespace bd {

namespace {

enum : int { kTypeInt = 0, kTypeFloat = 1, kTypeString = 2 };

// One prepared statement, finalized on scope exit.
class Statement {
public:
    Statement(sqlite3* db, const char* sql) { rc_ = sqlite3_prepare_v2(db, sql, -1, &stmt_, nullptr); }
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

std::string timestamp() {
    std::time_t now = std::time(nullptr);
    std::tm tm{};
    localtime_r(&now, &tm);
    char buf[32];
    std::strftime(buf, sizeof buf, "%Y%m%d-%H%M%S", &tm);
    return buf;
}

}  // namespace

PrefStore::PrefStore(std::string path, Log& log) : path_(std::move(path)), log_(log) { open(); }

PrefStore::~PrefStore() { closeDb(); }

void PrefStore::closeDb() {
    if (db_) sqlite3_close_v2(db_);
    db_ = nullptr;
}

bool PrefStore::openFile(int flags) {
    closeDb();
    if (sqlite3_open_v2(path_.c_str(), &db_, flags, nullptr) != SQLITE_OK) {
        closeDb();
        return false;
    }
    sqlite3_busy_timeout(db_, 2000);
    return true;
}

void PrefStore::open() {
    std::error_code ec;
    bool exists = std::filesystem::exists(path_, ec);
    readOnly_ = false;
    if (!openFile(SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE)) {
        if (exists && openFile(SQLITE_OPEN_READONLY)) {
            readOnly_ = true;
            log_.warn("preference store " + path_ + " cannot be written; playing on, changes are kept in memory");
        } else {
            log_.error("preference store " + path_ + " cannot be opened; playing on, changes are kept in memory");
            return;
        }
    }
    switch (loadAll()) {
        case LoadResult::Ok:
            return;
        case LoadResult::Unreadable:
            // Not a damaged file but a failing environment (I/O error, a blocked journal): keep the
            // file where it is and retry at the next write.
            log_.error("preference store " + path_ + " cannot be read (" + sqlite3_errmsg(db_) +
                       "); playing on with what is in memory");
            closeDb();
            return;
        case LoadResult::Corrupt:
            break;
    }
    moveAsideCorrupt("it is not a readable preference store");
    if (openFile(SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE)) {
        readOnly_ = false;
        if (loadAll() != LoadResult::Ok) {
            log_.error("preference store " + path_ + " cannot be created; changes are kept in memory");
            closeDb();
        }
    }
}

PrefStore::LoadResult PrefStore::loadAll() {
    // Damage to the file itself means it is moved aside; anything else is the environment failing.
    auto failure = [this]() {
        int code = sqlite3_errcode(db_) & 0xFF;
        return (code == SQLITE_NOTADB || code == SQLITE_CORRUPT || code == SQLITE_FORMAT) ? LoadResult::Corrupt
                                                                                          : LoadResult::Unreadable;
    };
    if (!exec(db_, "PRAGMA synchronous=FULL")) return failure();
    {
        Statement check(db_, "PRAGMA quick_check");
        if (!check.ok()) return failure();
        int rc = sqlite3_step(check.get());
        if (rc != SQLITE_ROW) return failure();
        auto* text = reinterpret_cast<const char*>(sqlite3_column_text(check.get(), 0));
        if (!text || std::string_view(text) != "ok") return LoadResult::Corrupt;
    }
    if (!readOnly_ &&
        !exec(db_, "CREATE TABLE IF NOT EXISTS prefs(key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL, value)"))
        return failure();
    Statement select(db_, "SELECT key, type, value FROM prefs");
    if (!select.ok()) return failure();
    std::map<std::string, Value, std::less<>> loaded;
    int rc;
    while ((rc = sqlite3_step(select.get())) == SQLITE_ROW) {
        auto* k = reinterpret_cast<const char*>(sqlite3_column_text(select.get(), 0));
        int keyLen = sqlite3_column_bytes(select.get(), 0);
        if (!k) continue;
        std::string key(k, std::size_t(keyLen));
        switch (sqlite3_column_int(select.get(), 1)) {
            case kTypeInt:
                loaded[key] = std::int32_t(sqlite3_column_int(select.get(), 2));
                break;
            case kTypeFloat:
                loaded[key] = float(sqlite3_column_double(select.get(), 2));
                break;
            case kTypeString: {
                auto* v = reinterpret_cast<const char*>(sqlite3_column_text(select.get(), 2));
                int len = sqlite3_column_bytes(select.get(), 2);
                loaded[key] = v ? std::string(v, std::size_t(len)) : std::string();
                break;
            }
            default:
                break;  // a type this version does not know: ignore the row, keep the file
        }
    }
    if (rc != SQLITE_DONE) return failure();
    values_ = std::move(loaded);
    return LoadResult::Ok;
}

void PrefStore::moveAsideCorrupt(const std::string& why) {
    closeDb();
    std::string aside = path_ + ".corrupt-" + timestamp();
    std::error_code ec;
    for (int n = 1; std::filesystem::exists(aside, ec); ++n) aside = path_ + ".corrupt-" + timestamp() + "-" + std::to_string(n);
    std::filesystem::rename(path_, aside, ec);
    for (const char* suffix : {"-journal", "-wal", "-shm"}) {
        std::filesystem::rename(path_ + suffix, aside + suffix, ec);
    }
    if (std::filesystem::exists(path_)) {
        log_.error("preference store " + path_ + " is corrupt (" + why + ") and could not be moved aside; " +
                   "starting with an empty store in memory");
        return;
    }
    movedAside_ = aside;
    log_.error("preference store " + path_ + " is corrupt (" + why + "); moved it aside to " + aside +
               " and started a fresh store");
}

std::int32_t PrefStore::getInt(std::string_view key) const {
    auto it = values_.find(key);
    if (it == values_.end()) return 0;
    if (auto* v = std::get_if<std::int32_t>(&it->second)) return *v;
    return 0;
}

float PrefStore::getFloat(std::string_view key) const {
    auto it = values_.find(key);
    if (it == values_.end()) return 0.0f;
    if (auto* v = std::get_if<float>(&it->second)) return *v;
    return 0.0f;
}

std::string PrefStore::getString(std::string_view key) const {
    auto it = values_.find(key);
    if (it == values_.end()) return {};
    if (auto* v = std::get_if<std::string>(&it->second)) return *v;
    return {};
}

void PrefStore::setInt(std::string_view key, std::int32_t value) { write(key, value); }
void PrefStore::setFloat(std::string_view key, float value) { write(key, value); }
void PrefStore::setString(std::string_view key, std::string_view value) { write(key, std::string(value)); }

void PrefStore::write(std::string_view key, Value value) {
    auto it = values_.find(key);
    if (it == values_.end()) {
        values_.emplace(std::string(key), std::move(value));
    } else {
        it->second = std::move(value);
    }
    dirty_.emplace(key);
    flush();
}

bool PrefStore::flush() {
    if (!db_ || readOnly_) {
        // Retry opening for writing: the folder may have become writable again.
        if (!openFile(SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE) || !exec(db_, "PRAGMA synchronous=FULL") ||
            !exec(db_, "CREATE TABLE IF NOT EXISTS prefs(key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL, value)")) {
            closeDb();
            if (std::filesystem::exists(path_) && openFile(SQLITE_OPEN_READONLY)) readOnly_ = true;
            if (!failing_) log_.error("preference store " + path_ + " cannot be written; " +
                                      std::to_string(dirty_.size()) + " value(s) kept in memory, retrying at the next write");
            failing_ = true;
            return false;
        }
        readOnly_ = false;
    }
    bool ok = exec(db_, "BEGIN IMMEDIATE");
    if (ok) {
        Statement upsert(db_, "INSERT OR REPLACE INTO prefs(key, type, value) VALUES(?1, ?2, ?3)");
        ok = upsert.ok();
        for (auto it = dirty_.begin(); ok && it != dirty_.end(); ++it) {
            const std::string& key = *it;
            const Value& v = values_.find(key)->second;
            sqlite3_stmt* s = upsert.get();
            sqlite3_reset(s);
            sqlite3_bind_text(s, 1, key.data(), int(key.size()), SQLITE_TRANSIENT);
            if (auto* i = std::get_if<std::int32_t>(&v)) {
                sqlite3_bind_int(s, 2, kTypeInt);
                sqlite3_bind_int(s, 3, *i);
            } else if (auto* f = std::get_if<float>(&v)) {
                sqlite3_bind_int(s, 2, kTypeFloat);
                sqlite3_bind_double(s, 3, double(*f));
            } else {
                const std::string& str = std::get<std::string>(v);
                sqlite3_bind_int(s, 2, kTypeString);
                sqlite3_bind_text(s, 3, str.data(), int(str.size()), SQLITE_TRANSIENT);
            }
            ok = sqlite3_step(s) == SQLITE_DONE;
        }
    }
    ok = ok && exec(db_, "COMMIT");
    if (!ok) {
        std::string why = db_ ? sqlite3_errmsg(db_) : "no database";
        exec(db_, "ROLLBACK");
        // Reopen at the next write: a connection that found the file read-only stays read-only.
        closeDb();
        readOnly_ = true;
        if (!failing_) log_.error("preference store " + path_ + " write failed (" + why + "); " +
                                  std::to_string(dirty_.size()) + " value(s) kept in memory, retrying at the next write");
        failing_ = true;
        return false;
    }
    if (failing_) log_.line("preference store " + path_ + " is writable again; all values saved");
    failing_ = false;
    dirty_.clear();
    return true;
}

}  // namespace bd
