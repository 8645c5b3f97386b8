// Shelf packing of glyph images into the atlas.
#include "platform/gl/GlyphAtlas.h"

#include <algorithm>
#include <cstring>
#include <new>

namespace bd::gl {

GlyphAtlas::GlyphAtlas(int width, int height) : width_(width), height_(height) {
    // calloc rather than a zero-filled vector: a large block comes zeroed from the system and is
    // left untouched, where filling it would make all of it resident at once.
    pixels_.reset(static_cast<std::uint8_t*>(std::calloc(std::size_t(width) * std::size_t(height), 1)));
    if (!pixels_) throw std::bad_alloc();
}

std::optional<GlyphAtlas::Rect> GlyphAtlas::add(int w, int h, const std::uint8_t* image) {
    if (w <= 0 || h <= 0) return std::nullopt;
    const int cellW = w + 2 * kPadding, cellH = h + 2 * kPadding;
    if (cellW > width_ || cellH > height_) return std::nullopt;
    if (cursorX_ + cellW > width_) {
        // Next shelf under this one.
        shelfY_ += shelfHeight_;
        shelfHeight_ = 0;
        cursorX_ = 0;
    }
    if (shelfY_ + cellH > height_) return std::nullopt;
    Rect r{cursorX_ + kPadding, shelfY_ + kPadding, w, h};
    for (int y = 0; y < h; ++y)
        std::memcpy(&pixels_[std::size_t(r.y + y) * std::size_t(width_) + std::size_t(r.x)],
                    image + std::size_t(y) * std::size_t(w), std::size_t(w));
    cursorX_ += cellW;
    shelfHeight_ = std::max(shelfHeight_, cellH);
    const Rows cellRows{r.y - kPadding, r.y + h + kPadding};
    if (dirty_.empty()) dirty_ = cellRows;
    dirty_.first = std::min(dirty_.first, cellRows.first);
    dirty_.end = std::max(dirty_.end, cellRows.end);
    return r;
}

GlyphAtlas::Rows GlyphAtlas::takeDirtyRows() {
    Rows rows = dirty_;
    dirty_ = {};
    return rows;
}

}  // namespace bd::gl
