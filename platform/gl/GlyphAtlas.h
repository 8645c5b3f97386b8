// A single-channel glyph atlas in memory: rectangles packed on shelves as glyphs are first used,
// and the band of rows written since the last upload. The pixels start as zeroed pages the system
// hands over untouched, so only the rows glyphs have reached take memory (a run fills a fifth of
// the atlas or so).
#pragma once

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <optional>

namespace bd::gl {

class GlyphAtlas {
public:
    struct Rect {
        int x = 0, y = 0, width = 0, height = 0;  // y counts rows from the top
    };

    GlyphAtlas(int width, int height);

    int width() const { return width_; }
    int height() const { return height_; }
    // Rows from the top that glyphs have reached so far, the shelf being filled included.
    int usedRows() const { return shelfY_ + shelfHeight_; }
    const std::uint8_t* pixels() const { return pixels_.get(); }

    // Copies a `w` x `h` image (rows top to bottom) into a free place with a clear pixel around
    // it; none when the atlas is full.
    std::optional<Rect> add(int w, int h, const std::uint8_t* image);

    // Rows written since the last `takeDirtyRows`, as [first, end), the clear rows round the new
    // glyphs included (a texture filled only from these bands is right wherever a glyph is
    // sampled, its filtered edges too); empty when none.
    struct Rows {
        int first = 0, end = 0;
        bool empty() const { return end <= first; }
    };
    Rows takeDirtyRows();

private:
    static constexpr int kPadding = 1;
    int width_, height_;
    struct Free {
        void operator()(std::uint8_t* p) const { std::free(p); }
    };
    std::unique_ptr<std::uint8_t[], Free> pixels_;
    int shelfY_ = 0, shelfHeight_ = 0, cursorX_ = 0;
    Rows dirty_{};
};

}  // namespace bd::gl
