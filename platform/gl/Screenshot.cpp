// Pixel read-back and PNG writing with stb_image_write.
#include "platform/gl/Screenshot.h"

#include <epoxy/gl.h>
#include <stb/stb_image_write.h>

#include <cstring>

namespace bd::gl {

std::vector<std::uint8_t> ScreenshotWriter::readPixels(int width, int height) {
    std::vector<std::uint8_t> rows(std::size_t(width) * std::size_t(height) * 3);
    // Rows are packed at width * 3 bytes. With GL's default alignment of 4, a 5-pixel row would
    // take 16 bytes instead of 15, shifting later rows past the buffer's end.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGB, GL_UNSIGNED_BYTE, rows.data());
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
    // GL gives the bottom row first; files want the top row first.
    std::vector<std::uint8_t> flipped(rows.size());
    std::size_t stride = std::size_t(width) * 3;
    for (int y = 0; y < height; ++y)
        std::memcpy(&flipped[std::size_t(y) * stride], &rows[std::size_t(height - 1 - y) * stride], stride);
    return flipped;
}

bool writePng(const std::string& path, const std::vector<std::uint8_t>& rgb, int width, int height) {
    // The size is multiplied as size_t so that large dimensions do not overflow int.
    if (width <= 0 || height <= 0 || rgb.size() < std::size_t(width) * std::size_t(height) * 3) return false;
    return stbi_write_png(path.c_str(), width, height, 3, rgb.data(), width * 3) != 0;
}

void ScreenshotWriter::save(std::string path, std::vector<std::uint8_t> rgb, int width, int height) {
    // The thread owns the moved path and pixels but uses `this`, so the destructor joins it
    // through wait().
    workers_.emplace_back([this, path = std::move(path), rgb = std::move(rgb), width, height] {
        bool ok = writePng(path, rgb, width, height);
        // Locked only after the write, so several files can be encoded at once.
        std::lock_guard lock(mutex_);
        if (!ok) failed_ = true;
    });
}

bool ScreenshotWriter::wait() {
    // Joined before locking, since a worker needs the mutex to finish.
    for (auto& t : workers_) t.join();
    workers_.clear();
    std::lock_guard lock(mutex_);
    bool ok = !failed_;
    // Cleared so the next wait() reports only later saves.
    failed_ = false;
    return ok;
}

}  // namespace bd::gl
