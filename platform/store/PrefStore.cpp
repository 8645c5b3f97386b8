// The preference store: values in memory, the file written at once when it can be, a background
// writer for the writes it cannot take now, merging with the file's values, recovery of damaged
// files, and the save status the game shows.
#include "platform/store/PrefStore.h"

#include <cerrno>
#include <chrono>
#include <ctime>
#include <filesystem>
#include <system_error>
#include <vector>

#include "platform/core/Log.h"

namespace bd {

namespace {

// How long a write made during a frame may wait for another program's lock, milliseconds.
constexpr int kFrameBusyMs = 2;
// How long opening waits for the file before the background writer takes over.
constexpr int kOpeningBusyMs = 200;
// How long each background attempt waits for a lock.
constexpr int kBackgroundBusyMs = 250;
// The last attempt at exit.
constexpr int kLastAttemptBusyMs = 1500;
// Pause between background attempts: doubles from the first to the longest.
constexpr int kFirstRetryMs = 50;
constexpr int kLongestRetryMs = 1000;
// While saving keeps failing, the log repeats how many values wait this often.
constexpr auto kStillFailingLogInterval = std::chrono::seconds(60);

std::string timestamp() {
    std::time_t now = std::time(nullptr);
    std::tm tm{};
    localtime_r(&now, &tm);
    char buf[32];
    std::strftime(buf, sizeof buf, "%Y%m%d-%H%M%S", &tm);
    return buf;
}

// Moves a damaged store and its journal files aside under one timestamped name; returns that name,
// or empty with `why` set (nothing is left half moved: side files go first and come back on failure).
std::string moveAside(const std::string& path, std::string& why) {
    namespace fs = std::filesystem;
    std::error_code ec;
    const std::string base = path + ".corrupt-" + timestamp();
    std::string aside = base;
    for (int n = 1; n < 1000 && fs::exists(aside, ec); ++n) aside = base + "-" + std::to_string(n);
    std::vector<const char*> moved;
    for (const char* suffix : {"-journal", "-wal", "-shm"}) {
        fs::rename(path + suffix, aside + suffix, ec);
        if (!ec) {
            moved.push_back(suffix);
        } else if (ec != std::errc::no_such_file_or_directory) {
            why = ec.message();
            break;
        }
    }
    if (why.empty()) {
        fs::rename(path, aside, ec);
        if (!ec) return aside;
        why = ec.message();
    }
    for (const char* suffix : moved) fs::rename(aside + suffix, path + suffix, ec);
    return {};
}

SaveProblem problemOf(FileOutcome outcome) {
    switch (outcome) {
        case FileOutcome::Ok: return SaveProblem::None;
        case FileOutcome::Busy: return SaveProblem::Locked;
        case FileOutcome::ReadOnly: return SaveProblem::ReadOnly;
        case FileOutcome::Full: return SaveProblem::DiskFull;
        case FileOutcome::CannotOpen: return SaveProblem::CannotOpen;
        case FileOutcome::Corrupt:
        case FileOutcome::IoError: return SaveProblem::DiskError;
    }
    return SaveProblem::DiskError;
}

SaveProblem problemOfErrno(int err) {
    switch (err) {
        case EACCES:
        case EPERM:
        case EROFS: return SaveProblem::ReadOnly;
        case ENOSPC:
        case EDQUOT: return SaveProblem::DiskFull;
        case EIO: return SaveProblem::DiskError;
        default: return SaveProblem::CannotOpen;
    }
}

StoreFileSettings fileSettings(const PrefStoreOptions& o) {
    StoreFileSettings s;
    s.vfs = o.vfs;
    if (o.testSyncFull) s.synchronous = 2;
    if (o.testSyncOff) s.synchronous = 0;
    return s;
}

}  // namespace

PrefStore::PrefStore(std::string path, Log& log, PrefStoreOptions options)
    : path_(std::move(path)),
      log_(log),
      options_(std::move(options)),
      file_(path_, fileSettings(options_)),
      profileLock_(path_ + ".lock") {
    Lock lock(mutex_);
    if (profileLock_.acquire() == ProfileLock::State::InUse) becomeReadOnlyCopy();
    bool ok = loadAndMerge(lock, kOpeningBusyMs);
    // Rows recovered from a damaged file go into the new store straight away.
    if (ok && !readOnlyCopy_ && !pending_.empty()) ok = savePending(lock, kOpeningBusyMs);
    if (!ok) handToBackground();
}

PrefStore::~PrefStore() {
    {
        Lock lock(mutex_);
        stop_ = true;
    }
    changed_.notify_all();
    if (background_.joinable()) background_.join();
    Lock lock(mutex_);
    if (pending_.empty()) return;
    std::string keys;
    for (const auto& [key, p] : pending_) {
        if (keys.size() > 200) {
            keys += ", ...";
            break;
        }
        keys += (keys.empty() ? "" : ", ") + ("\"" + key + "\"");
    }
    if (readOnlyCopy_) {
        log_.warn("preference store " + path_ + ": this copy played from a read-only copy of the profile; " +
                  std::to_string(pending_.size()) + " value(s) were not saved: " + keys);
    } else {
        log_.error("preference store " + path_ + ": " + std::to_string(pending_.size()) +
                   " value(s) could not be saved and are lost (" + status_.detail + "): " + keys);
    }
}

void PrefStore::becomeReadOnlyCopy() {
    readOnlyCopy_ = true;
    log_.warn("preference store " + path_ + " is in use by another copy of the game (lock file " + profileLock_.path() +
              "); this copy plays from a read-only copy of the profile and saves nothing");
    noteProblem(SaveProblem::ProfileInUse, "another copy of the game is using this profile");
}

bool PrefStore::holdProfileLock() {
    if (readOnlyCopy_) return false;
    switch (profileLock_.acquire()) {
        case ProfileLock::State::Held: return true;
        case ProfileLock::State::InUse: becomeReadOnlyCopy(); return false;
        case ProfileLock::State::Unavailable: break;
    }
    noteProblem(problemOfErrno(profileLock_.errorCode()),
                "the lock file " + profileLock_.path() + " cannot be made: " + profileLock_.error());
    return false;
}

void PrefStore::mergeFileValues(const PrefValues& fileValues) {
    // Everything written before the file could be read was worked out from absent values (a start
    // grant on a "new" profile, a fuel top-up of an "empty" tank), so the file's value wins for
    // every key it holds; a key the file lacks keeps this run's value. A write still waiting for
    // such a key carries the file's value instead, so it lands (and is acknowledged) as the file has it.
    for (const auto& [key, value] : fileValues) {
        values_[key] = value;
        auto p = pending_.find(key);
        if (p != pending_.end()) p->second.value = value;
    }
}

bool PrefStore::loadAndMerge(Lock& lock, int busyMs) {
    if (!readOnlyCopy_ && profileLock_.state() != ProfileLock::State::Held &&
        profileLock_.acquire() == ProfileLock::State::InUse)
        becomeReadOnlyCopy();
    const bool readOnly = readOnlyCopy_;
    PrefValues fileValues, rescued;
    std::size_t rescuedCount = 0;
    lock.unlock();
    FileOutcome outcome = file_.readAll(fileValues, busyMs, readOnly);
    std::string detail = file_.lastError();
    if (outcome == FileOutcome::Corrupt) rescuedCount = StoreFile::recoverRows(path_, options_.vfs, rescued);
    lock.lock();

    if (outcome == FileOutcome::Ok) {
        mergeFileValues(fileValues);
        loaded_ = true;
        if (!readOnlyCopy_ && status_.problem != SaveProblem::None && pending_.empty()) cleared();
        changed_.notify_all();
        return true;
    }
    if (outcome != FileOutcome::Corrupt) {
        noteProblem(problemOf(outcome), detail);
        return false;
    }
    // Damaged: show what still reads at once; the new store gets it once the old file is aside.
    mergeFileValues(rescued);
    if (readOnly) {
        loaded_ = true;
        log_.error("preference store " + path_ + " is damaged (" + detail + "); this read-only copy kept " +
                   std::to_string(rescuedCount) + " value(s) that still read");
        return true;
    }
    if (!holdProfileLock()) return false;
    std::string why;
    std::string aside = moveAside(path_, why);
    if (aside.empty()) {
        noteProblem(SaveProblem::CannotOpen, "the damaged save file " + path_ + " cannot be moved aside: " + why);
        return false;
    }
    for (const auto& [key, value] : rescued) {
        if (!pending_.count(key)) pending_[key] = Pending{value, 0};
    }
    status_.movedAsidePath = aside;
    status_.recoveredValues = rescuedCount;
    log_.error("preference store " + path_ + " is damaged (" + detail + "); moved it aside to " + aside + " and kept " +
               std::to_string(rescuedCount) + " value(s) that still read in a new store");
    loaded_ = true;
    changed_.notify_all();
    return true;
}

bool PrefStore::savePending(Lock& lock, int busyMs) {
    if (!loaded_ || !holdProfileLock()) return false;
    if (pending_.empty()) return true;
    PrefValues batch;
    for (const auto& [key, p] : pending_) batch.emplace(key, p.value);
    const std::uint64_t through = writeSeq_;
    lock.unlock();
    FileOutcome outcome = file_.write(batch, busyMs);
    std::string detail = file_.lastError();
    lock.lock();
    if (outcome != FileOutcome::Ok) {
        noteProblem(problemOf(outcome), detail);
        return false;
    }
    for (auto it = pending_.begin(); it != pending_.end();) {
        it = it->second.seq <= through ? pending_.erase(it) : std::next(it);
    }
    if (through > savedThrough_) savedThrough_ = through;
    if (status_.problem != SaveProblem::None && pending_.empty()) cleared();
    changed_.notify_all();
    return true;
}

void PrefStore::cleared() {
    log_.line("preference store " + path_ + " is writable again; all values saved");
    status_.problem = SaveProblem::None;
    status_.detail.clear();
}

void PrefStore::noteProblem(SaveProblem problem, const std::string& detail) {
    if (problem == status_.problem && detail == status_.detail) return;
    bool sameProblem = problem == status_.problem;
    status_.problem = problem;
    status_.detail = detail;
    if (problem == SaveProblem::ProfileInUse || sameProblem) return;
    if (!loaded_) {
        log_.error("preference store " + path_ + " cannot be read (" + detail +
                   "); nothing is saved until it can be read, " + std::to_string(pending_.size()) +
                   " value(s) wait in memory, retrying in the background");
    } else {
        log_.error("preference store " + path_ + " cannot be written (" + detail + "); " +
                   std::to_string(pending_.size()) + " value(s) wait in memory, retrying in the background");
    }
}

bool PrefStore::backgroundHasWork() const {
    if (readOnlyCopy_) return !loaded_;
    return !loaded_ || !pending_.empty();
}

void PrefStore::handToBackground() {
    backgroundOwnsFile_ = true;
    if (!background_.joinable()) {
        try {
            background_ = std::thread(&PrefStore::backgroundLoop, this);
        } catch (const std::system_error& e) {
            // No thread: the next writes try again on the frame, with its short wait.
            backgroundOwnsFile_ = false;
            log_.error(std::string("preference store cannot start its background writer: ") + e.what());
            return;
        }
    }
    changed_.notify_all();
}

void PrefStore::backgroundLoop() {
    Lock lock(mutex_);
    int pauseMs = kFirstRetryMs;
    auto lastCountLog = std::chrono::steady_clock::now();
    while (true) {
        const bool last = stop_;
        const int busyMs = last ? kLastAttemptBusyMs : kBackgroundBusyMs;
        bool ok = loaded_ || loadAndMerge(lock, busyMs);
        if (ok && !readOnlyCopy_) ok = savePending(lock, busyMs);
        if (ok && !backgroundHasWork()) {
            // Everything landed: the frame writes directly again until the next failure.
            backgroundOwnsFile_ = false;
            pauseMs = kFirstRetryMs;
            changed_.wait(lock, [this] { return stop_ || backgroundOwnsFile_; });
            if (!backgroundOwnsFile_) break;
            continue;
        }
        if (ok && !last) {
            pauseMs = kFirstRetryMs;
            continue;  // landed, and newer writes came meanwhile: write them at once
        }
        if (last || (readOnlyCopy_ && loaded_)) break;
        if (!readOnlyCopy_ && std::chrono::steady_clock::now() - lastCountLog >= kStillFailingLogInterval) {
            lastCountLog = std::chrono::steady_clock::now();
            log_.error("preference store " + path_ + " still cannot be " + (loaded_ ? "written" : "read") + " (" +
                       status_.detail + "); " + std::to_string(pending_.size()) + " value(s) wait in memory");
        }
        changed_.wait_for(lock, std::chrono::milliseconds(pauseMs), [this] { return stop_; });
        pauseMs = std::min(pauseMs * 2, kLongestRetryMs);
    }
    backgroundOwnsFile_ = false;
}

void PrefStore::write(std::string_view key, PrefValue value) {
    Lock lock(mutex_);
    auto it = values_.find(key);
    // The value the file already holds (read from it, or saved, with every write so far saved):
    // writing it again changes nothing, and would only hold up the frame while the file is synced.
    // It still counts as a write, saved at once, so that write n is acknowledged by savedThrough() >=
    // n as for any other. While an earlier write is still on its way it goes the usual way.
    if (loaded_ && it != values_.end() && it->second == value && !pending_.count(key) && savedThrough_ == writeSeq_) {
        savedThrough_ = ++writeSeq_;
        return;
    }
    const std::uint64_t seq = ++writeSeq_;
    if (it == values_.end()) {
        values_.emplace(std::string(key), value);
    } else {
        it->second = value;
    }
    auto p = pending_.find(key);
    if (p == pending_.end()) {
        pending_.emplace(std::string(key), Pending{std::move(value), seq});
    } else {
        p->second = Pending{std::move(value), seq};
    }
    if (options_.testSaveEverySecondWrite && ++knobWrites_ % 2 == 1) {
        savedThrough_ = seq;  // a lie on purpose: acknowledged, left for the next write to save
        return;
    }
    if (readOnlyCopy_) return;
    if (backgroundOwnsFile_) {
        changed_.notify_all();
        return;
    }
    if (!savePending(lock, kFrameBusyMs)) handToBackground();
}

std::int32_t PrefStore::getInt(std::string_view key) const {
    Lock lock(mutex_);
    auto it = values_.find(key);
    if (it == values_.end()) return 0;
    if (auto* v = std::get_if<std::int32_t>(&it->second)) return *v;
    return 0;
}

float PrefStore::getFloat(std::string_view key) const {
    Lock lock(mutex_);
    auto it = values_.find(key);
    if (it == values_.end()) return 0.0f;
    if (auto* v = std::get_if<float>(&it->second)) return *v;
    return 0.0f;
}

std::string PrefStore::getString(std::string_view key) const {
    Lock lock(mutex_);
    auto it = values_.find(key);
    if (it == values_.end()) return {};
    if (auto* v = std::get_if<std::string>(&it->second)) return *v;
    return {};
}

void PrefStore::setInt(std::string_view key, std::int32_t value) { write(key, value); }
void PrefStore::setFloat(std::string_view key, float value) { write(key, value); }
void PrefStore::setString(std::string_view key, std::string_view value) { write(key, std::string(value)); }

std::size_t PrefStore::unsavedCount() const {
    Lock lock(mutex_);
    return pending_.size();
}

std::string PrefStore::movedAsidePath() const {
    Lock lock(mutex_);
    return status_.movedAsidePath;
}

SaveStatus PrefStore::status() const {
    Lock lock(mutex_);
    SaveStatus s = status_;
    s.loaded = loaded_;
    s.unsaved = pending_.size();
    return s;
}

std::uint64_t PrefStore::writeCount() const {
    Lock lock(mutex_);
    return writeSeq_;
}

std::uint64_t PrefStore::savedThrough() const {
    Lock lock(mutex_);
    return savedThrough_;
}

bool PrefStore::waitUntilSaved(int ms) const {
    Lock lock(mutex_);
    return changed_.wait_for(lock, std::chrono::milliseconds(ms),
                             [this] { return loaded_ && pending_.empty() && savedThrough_ >= writeSeq_; });
}

}  // namespace bd
