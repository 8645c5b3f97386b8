// The profile's lock file.
#include "platform/store/ProfileLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace bd {

ProfileLock::~ProfileLock() {
    if (fd_ >= 0) close(fd_);  // closing the last descriptor releases the lock
}

ProfileLock::State ProfileLock::acquire() {
    if (state_ == State::Held) return state_;
    if (fd_ < 0) {
        fd_ = open(path_.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0644);
        // A lock file left in a folder that turned read-only still locks when opened for reading.
        if (fd_ < 0) fd_ = open(path_.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
        if (fd_ < 0) {
            errorCode_ = errno;
            error_ = std::strerror(errorCode_);
            return state_ = State::Unavailable;
        }
    }
    if (flock(fd_, LOCK_EX | LOCK_NB) == 0) {
        error_.clear();
        errorCode_ = 0;
        return state_ = State::Held;
    }
    int err = errno;
    errorCode_ = err;
    error_ = std::strerror(err);
    if (err == EWOULDBLOCK) return state_ = State::InUse;
    close(fd_);
    fd_ = -1;
    return state_ = State::Unavailable;
}

}  // namespace bd
