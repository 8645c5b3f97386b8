// One writer per profile: an advisory flock() on a lock file beside the store, held for the whole
// run. The kernel drops the lock when the process ends in any way (exit, kill, crash), so a lock is
// never left stale. SQLite's own file locks last one transaction only and cannot say "another copy
// of the game is playing this profile", hence the separate file.
#pragma once

#include <string>

namespace bd {

class ProfileLock {
public:
    enum class State {
        Held,        // this process is the profile's writer
        InUse,       // another process holds the lock
        Unavailable  // the lock file cannot be opened (read-only or missing folder); try again later
    };

    explicit ProfileLock(std::string path) : path_(std::move(path)) {}
    ProfileLock(const ProfileLock&) = delete;
    ProfileLock& operator=(const ProfileLock&) = delete;
    ~ProfileLock();

    // Takes the lock without waiting; a lock already held stays held.
    State acquire();
    State state() const { return state_; }
    // The system's words for the last failure, or empty.
    const std::string& error() const { return error_; }
    // errno of the last failure, or 0.
    int errorCode() const { return errorCode_; }
    const std::string& path() const { return path_; }

private:
    std::string path_;
    int fd_ = -1;
    State state_ = State::Unavailable;
    std::string error_;
    int errorCode_ = 0;
};

}  // namespace bd
