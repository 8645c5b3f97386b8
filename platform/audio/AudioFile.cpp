// Opening without blocking (O_NONBLOCK, then a check of what was opened) and positioned reads.
#include "platform/audio/AudioFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace bd {

namespace {

const char* kindOf(mode_t mode) {
    if (S_ISFIFO(mode)) return "a named pipe";
    if (S_ISCHR(mode) || S_ISBLK(mode)) return "a device";
    if (S_ISSOCK(mode)) return "a socket";
    return "not a plain file";
}

}  // namespace

std::shared_ptr<const AudioFile> AudioFile::open(const std::string& path, std::string& error) {
    // O_NONBLOCK makes opening a named pipe return at once instead of waiting for a writer.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) {
        const int e = errno;
        if (e == ENOENT || e == ENOTDIR)
            error = "no such file: '" + path + "'";
        else if (e == EACCES || e == EPERM)
            error = "cannot read '" + path + "': permission denied";
        else
            error = "cannot open '" + path + "': " + std::strerror(e);
        return nullptr;
    }
    struct stat st {};
    if (fstat(fd, &st) != 0) {
        error = "cannot open '" + path + "': " + std::strerror(errno);
        ::close(fd);
        return nullptr;
    }
    if (S_ISDIR(st.st_mode)) {
        error = "'" + path + "' is a folder, not an audio file";
        ::close(fd);
        return nullptr;
    }
    if (!S_ISREG(st.st_mode)) {
        error = "'" + path + "' is " + kindOf(st.st_mode) + ", not a regular file; only sound files are played";
        ::close(fd);
        return nullptr;
    }
    // Reads of a regular file block as usual from here on (they run on the loader's threads).
    const int flags = fcntl(fd, F_GETFL);
    if (flags >= 0) fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
    return std::shared_ptr<const AudioFile>(new AudioFile(fd, path, std::int64_t(st.st_size)));
}

AudioFile::~AudioFile() { ::close(fd_); }

std::int64_t AudioFile::readAt(void* out, std::int64_t bytes, std::int64_t offset) const {
    for (;;) {
        const ssize_t got = ::pread(fd_, out, std::size_t(bytes), off_t(offset));
        if (got >= 0) return got;
        if (errno != EINTR) return -1;
    }
}

}  // namespace bd
