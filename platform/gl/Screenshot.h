// Screenshots: reads the frame's pixels before the swap and writes them to a PNG file on a worker
// thread, so the frame does not wait for the disk.
#pragma once

#include <cstdint>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace bd::gl {

class ScreenshotWriter {
public:
    ScreenshotWriter() = default;
    ScreenshotWriter(const ScreenshotWriter&) = delete;
    ScreenshotWriter& operator=(const ScreenshotWriter&) = delete;
    ~ScreenshotWriter() { wait(); }

    // Reads the bound framebuffer's `width` x `height` pixels (top row first, RGB).
    static std::vector<std::uint8_t> readPixels(int width, int height);
    // Writes pixels read by readPixels to `path` in the background.
    void save(std::string path, std::vector<std::uint8_t> rgb, int width, int height);
    // Waits for every pending file; true when all were written.
    bool wait();

private:
    std::vector<std::thread> workers_;
    std::mutex mutex_;
    bool failed_ = false;
};

// Writes an RGB image (top row first) to a PNG file; false when the file cannot be written.
bool writePng(const std::string& path, const std::vector<std::uint8_t>& rgb, int width, int height);

}  // namespace bd::gl
