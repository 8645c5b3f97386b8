// The preference store: a persistent flat map from case-sensitive key to one int, float or string.
//
// Reads are served from memory. Every write is committed to an SQLite file with synchronous=FULL
// before the call returns, so it survives the process being killed right after. A corrupt file is
// moved aside and reported; a store that cannot be written keeps working from memory and retries
// the unwritten values at every later write.
#pragma once

#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <variant>

struct sqlite3;

namespace bd {

class Log;

class PrefStore {
public:
    // Opens the store at `path`, creating it if missing.
    PrefStore(std::string path, Log& log);
    PrefStore(const PrefStore&) = delete;
    PrefStore& operator=(const PrefStore&) = delete;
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
    // Values written in memory but not yet on disk (the file could not be written).
    std::size_t unsavedCount() const { return dirty_.size(); }
    // Name the corrupt file was moved to at opening, or empty.
    const std::string& movedAsidePath() const { return movedAside_; }

private:
    using Value = std::variant<std::int32_t, float, std::string>;

    enum class LoadResult { Ok, Corrupt, Unreadable };

    void open();
    bool openFile(int flags);
    LoadResult loadAll();
    void moveAsideCorrupt(const std::string& why);
    void closeDb();
    void write(std::string_view key, Value value);
    bool flush();

    std::string path_;
    Log& log_;
    sqlite3* db_ = nullptr;
    bool readOnly_ = false;
    bool failing_ = false;  // the last flush failed; logged once until it works again
    std::string movedAside_;
    std::map<std::string, Value, std::less<>> values_;
    std::set<std::string, std::less<>> dirty_;
};

}  // namespace bd
