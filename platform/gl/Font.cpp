// Shaped text layout over a distance-field glyph atlas, uploaded as it grows.
#include "platform/gl/Font.h"

#include <algorithm>
#include <cmath>
#include <unordered_set>

#include "platform/app/ProgramBuild.h"
#include "platform/gl/WorkCounters.h"

namespace bd::gl {

namespace {
// Shaped paragraphs kept per weight; the whole cache starts over past this many.
constexpr std::size_t kShapedCacheLimit = 4096;
}  // namespace

Font::Font(int atlasSize, int firstTextureRows)
    : atlas_(atlasSize, atlasSize), textureRows_(std::clamp(firstTextureRows, 1, std::max(1, atlasSize))) {}

Font::~Font() {
    if (texture_) glDeleteTextures(1, &texture_);
}

bool Font::loadFaces(const FontFaces::Files& files, std::string& error, std::vector<std::string>& warnings) {
    return faces_.load(files, error, warnings);
}

bool Font::load(const FontFaces::Files& files, std::string& error, std::vector<std::string>& warnings,
                const std::string& glyphFile) {
    if (!loadFaces(files, error, warnings)) return false;
    kept_ = std::make_shared<GlyphCacheFile>(
        glyphFile, glyphFile.empty() ? std::string() : GlyphCacheFile::identityOf(files, ProgramBuild::id()));
    if (!kept_->problem().empty()) warnings.push_back(kept_->problem());
    glGenTextures(1, &texture_);
    glBindTexture(GL_TEXTURE_2D, texture_);
    // Made empty: only the bands of rows glyphs are written to are ever sent (and sampled).
    glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, atlas_.width(), textureRows_, 0, GL_RED, GL_UNSIGNED_BYTE, nullptr);
    // Distance fields filter well linearly; no mipmaps, so the atlas can grow without rebuilding them.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    upload();
    baker_ = std::make_shared<GlyphBaker>(files, kept_);
    return true;
}

bool Font::saveGlyphs(std::string& error) { return !kept_ || kept_->save(error); }

FontFaces::Bitmap Font::renderGlyph(std::uint64_t key) {
    ++workCounters().glyphsRendered;
    if (kept_)
        if (auto b = kept_->find(key)) return std::move(*b);
    FontFaces::Bitmap b = faces_.render(int(key >> 32), std::uint32_t(key));
    if (kept_) kept_->add(key, b);
    return b;
}

void Font::beginFrame(bool complete) {
    budgeted_ = !complete;
    renderedThisFrame_ = {};
    // Everything the baker has finished goes into the atlas now, before anything is drawn: placed
    // in the middle of the frame, its upload would have to wait until the driver had finished
    // drawing what was sent before (the atlas is in use by it), a stall of a whole scene's drawing.
    std::unordered_set<std::uint64_t> arrived;
    if (baker_)
        for (auto& [key, bitmap] : baker_->takeAll()) {
            auto [it, added] = glyphs_.try_emplace(key);
            const bool waiting = !added && std::find(waiting_.begin(), waiting_.end(), key) != waiting_.end();
            if (!added && !waiting) continue;  // rendered here meanwhile
            place(it->second, bitmap);
            if (waiting) arrived.insert(key);
        }
    std::size_t kept = 0;
    for (std::uint64_t key : waiting_) {
        if (arrived.count(key)) continue;
        if (complete) {
            baker_->claim(key);
            place(glyphs_[key], renderGlyph(key));
        } else {
            waiting_[kept++] = key;
        }
    }
    waiting_.resize(kept);
    // Room made before anything is drawn: glyphs placed later in the frame then fit as they are.
    // (Grown in the middle of a frame, quads already sent with the old coordinates would read
    // the wrong rows for that frame.)
    if (textureRows_ < atlas_.height() && atlas_.usedRows() > textureRows_ * 3 / 4)
        growTexture(std::min(atlas_.height(), textureRows_ * 2));
    upload();
}

void Font::findInk(Glyph& g, const FontFaces::Bitmap& b) {
    // Rows run top to bottom; 128 is the outline.
    int c0 = b.width, c1 = -1, r0 = b.height, r1 = -1;
    for (int y = 0; y < b.height; ++y)
        for (int x = 0; x < b.width; ++x)
            if (b.pixels[std::size_t(y) * std::size_t(b.width) + std::size_t(x)] >= 128) {
                c0 = std::min(c0, x);
                c1 = std::max(c1, x);
                r0 = std::min(r0, y);
                r1 = std::max(r1, y);
            }
    if (c1 < 0) {
        g.inkX0 = g.x0, g.inkX1 = g.x1, g.inkY0 = g.y0, g.inkY1 = g.y1;
        return;
    }
    g.inkX0 = float(b.left + c0);
    g.inkX1 = float(b.left + c1 + 1);
    g.inkY0 = float(b.top - r1 - 1);
    g.inkY1 = float(b.top - r0);
}

bool Font::renderAllowed() const { return !budgeted_ || !baker_ || renderedThisFrame_ < kFrameRenderBudget; }

void Font::place(Glyph& g, const FontFaces::Bitmap& b) {
    if (b.width <= 0 || b.height <= 0) return;
    if (auto r = atlas_.add(b.width, b.height, b.pixels.data())) {
        const float w = float(atlas_.width()), h = float(textureRows_);
        g.x0 = float(b.left);
        g.x1 = float(b.left + b.width);
        g.y1 = float(b.top);
        g.y0 = float(b.top - b.height);
        g.u0 = float(r->x) / w;
        g.u1 = float(r->x + r->width) / w;
        g.v0 = float(r->y + r->height) / h;
        g.v1 = float(r->y) / h;
        findInk(g, b);
    } else {
        atlasFull_ = true;  // drawn as nothing, and not tried again
    }
}

const Font::Glyph* Font::glyph(int face, std::uint32_t index) {
    const std::uint64_t key = GlyphBaker::key(face, index);
    if (auto it = glyphs_.find(key); it != glyphs_.end()) return &it->second;
    Glyph& g = glyphs_[key];
    if (baker_) {
        if (auto b = baker_->take(key)) {
            place(g, *b);
            return &g;
        }
    }
    if (renderAllowed()) {
        const auto t0 = std::chrono::steady_clock::now();
        if (baker_) baker_->claim(key);
        place(g, renderGlyph(key));
        renderedThisFrame_ += std::chrono::steady_clock::now() - t0;
    } else {
        // Over this frame's share: empty until the baker has it (beginFrame fills it in place).
        baker_->prepareGlyph(face, index);
        waiting_.push_back(key);
    }
    return &g;
}

const std::vector<Font::ShapedItem>& Font::shaped(std::string_view paragraph, bool bold) {
    auto& cache = shapedCache_[bold ? 1 : 0];
    const std::string key(paragraph);
    if (auto it = cache.find(key); it != cache.end()) return it->second;
    if (cache.size() >= kShapedCacheLimit) cache.clear();
    std::vector<ShapedItem> items;
    for (const FontFaces::ShapedGlyph& s : faces_.shape(paragraph, bold)) {
        const bool space = s.cluster < paragraph.size() && paragraph[s.cluster] == ' ';
        items.push_back({glyph(s.face, s.index), s.advance, s.offsetX, s.offsetY, space});
    }
    return cache.emplace(key, std::move(items)).first->second;
}

void Font::growTexture(int rows) {
    const int before = textureRows_;
    textureRows_ = rows;
    for (auto& [key, g] : glyphs_) {
        // Coordinates are whole rows over the height: back to rows, then over the new height.
        g.v0 = std::round(g.v0 * float(before)) / float(rows);
        g.v1 = std::round(g.v1 * float(before)) / float(rows);
    }
    if (!texture_) return;
    GLint bound = 0;
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
    glBindTexture(GL_TEXTURE_2D, texture_);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, atlas_.width(), rows, 0, GL_RED, GL_UNSIGNED_BYTE, nullptr);
    glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, atlas_.width(), std::min(rows, atlas_.usedRows()), GL_RED,
                    GL_UNSIGNED_BYTE, atlas_.pixels());
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    glBindTexture(GL_TEXTURE_2D, GLuint(bound));
}

void Font::upload() {
    const GlyphAtlas::Rows rows = atlas_.takeDirtyRows();
    if (rows.empty()) return;
    if (rows.end > textureRows_) {
        // More in one frame than the room kept ahead: grown now, every row sent again.
        int grown = textureRows_;
        while (grown < rows.end) grown = std::min(atlas_.height(), grown * 2);  // rows.end <= the height
        growTexture(grown);
        return;
    }
    if (!texture_) return;
    GLint bound = 0;
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
    glBindTexture(GL_TEXTURE_2D, texture_);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexSubImage2D(GL_TEXTURE_2D, 0, 0, rows.first, atlas_.width(), rows.end - rows.first, GL_RED, GL_UNSIGNED_BYTE,
                    atlas_.pixels() + std::size_t(rows.first) * std::size_t(atlas_.width()));
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    glBindTexture(GL_TEXTURE_2D, GLuint(bound));
}

float Font::measure(std::string_view utf8, float size, bool bold) {
    float width = 0;
    for (const Line& line : layout(utf8, size, bold, 0.0f)) width = std::max(width, line.width);
    return width;
}

std::vector<Font::Line> Font::layout(std::string_view utf8, float size, bool bold, float maxWidth) {
    const float k = size / bakeSize();
    std::vector<Line> lines;
    std::size_t start = 0;
    while (start <= utf8.size()) {
        std::size_t end = utf8.find('\n', start);
        if (end == std::string_view::npos) end = utf8.size();
        std::string_view paragraph = utf8.substr(start, end - start);
        if (!paragraph.empty() && paragraph.back() == '\r') paragraph.remove_suffix(1);
        const std::vector<ShapedItem>& items = shaped(paragraph, bold);

        lines.emplace_back();
        // Words (runs of non-space glyphs) go on the line whole; the spaces before a word that
        // starts a new line are dropped. A word wider than the line stays on a line of its own.
        std::size_t i = 0;
        while (i < items.size()) {
            std::size_t spaceEnd = i;
            float spaces = 0;
            while (spaceEnd < items.size() && items[spaceEnd].space) spaces += items[spaceEnd++].advance * k;
            std::size_t wordEnd = spaceEnd;
            float word = 0;
            while (wordEnd < items.size() && !items[wordEnd].space) word += items[wordEnd++].advance * k;
            Line* line = &lines.back();
            std::size_t from = i;
            if (maxWidth > 0 && !line->glyphs.empty() && wordEnd > spaceEnd && line->width + spaces + word > maxWidth) {
                lines.emplace_back();
                line = &lines.back();
                from = spaceEnd;
            }
            for (std::size_t j = from; j < wordEnd; ++j) {
                const ShapedItem& it = items[j];
                line->glyphs.push_back({it.glyph, line->width + it.offsetX * k, it.offsetY * k});
                line->width += it.advance * k;
            }
            i = wordEnd;
        }
        start = end + 1;
    }
    upload();
    return lines;
}

}  // namespace bd::gl
