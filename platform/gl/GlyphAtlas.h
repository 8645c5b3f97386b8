// A single-channel glyph atlas in memory: rectangles packed on shelves as glyphs are first used,
// and the band of rows written since the last upload.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

namespace bd::gl {

class GlyphAtlas {
public:
    struct Rect {
        int x = 0, y = 0, width = 0, height = 0;  // y counts rows from the top
    };

    GlyphAtlas(int width, int height);

    int width() const { return width_; }
    int height() const { return height_; }
    const std::uint8_t* pixels() const { return pixels_.data(); }

    // Copies a `w` x `h` image (rows top to bottom) into a free place with a clear pixel around
    // it; none when the atlas is full.
    std::optional<Rect> add(int w, int h, const std::uint8_t* image);

    // Rows written since the last `takeDirtyRows`, as [first, end); empty when none.
    struct Rows {
        int first = 0, end = 0;
        bool empty() const { return end <= first; }
    };
    Rows takeDirtyRows();

private:
    static constexpr int kPadding = 1;
    int width_, height_;
    std::vector<std::uint8_t> pixels_;
    int shelfY_ = 0, shelfHeight_ = 0, cursorX_ = 0;
    Rows dirty_{};
};

}  // namespace bd::gl
