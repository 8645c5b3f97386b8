// A sound file opened for reading: only a regular file is accepted, and opening never waits (a
// named pipe, a device or a socket is refused at once instead of blocking the caller). Readers
// read at their own offsets, so one open file serves every playback of a song.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

namespace bd {

class AudioFile {
public:
    // Opens `path`; null with the reason in `error` when it is missing, not a regular file or
    // cannot be read.
    static std::shared_ptr<const AudioFile> open(const std::string& path, std::string& error);
    ~AudioFile();
    AudioFile(const AudioFile&) = delete;
    AudioFile& operator=(const AudioFile&) = delete;

    const std::string& path() const { return path_; }
    // Size in bytes when opened.
    std::int64_t size() const { return size_; }
    // Reads up to `bytes` at `offset` into `out`; the number read, 0 at the end, -1 on an error.
    std::int64_t readAt(void* out, std::int64_t bytes, std::int64_t offset) const;

private:
    AudioFile(int fd, std::string path, std::int64_t size) : fd_(fd), path_(std::move(path)), size_(size) {}
    int fd_;
    std::string path_;
    std::int64_t size_;
};

}  // namespace bd
