// The game's font: DejaVu Sans (regular and bold) baked by stb_truetype into one single-channel
// atlas texture, Latin-1 plus the symbols the game shows, with text measuring and line layout.
#pragma once

#include <epoxy/gl.h>

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace bd::gl {

class Font {
public:
    struct Glyph {
        // Quad relative to the pen on the baseline, pixels at the bake size, y up.
        float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
        // Atlas coordinates.
        float u0 = 0, v0 = 0, u1 = 0, v1 = 0;
        float advance = 0;
    };
    struct PlacedGlyph {
        const Glyph* glyph;
        // Pen position on the line, pixels at the requested size.
        float x;
    };
    struct Line {
        std::vector<PlacedGlyph> glyphs;
        float width = 0;
    };

    Font() = default;
    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;
    ~Font();

    // Loads the two faces and uploads the atlas; false with `error` set when a file is missing.
    bool load(const std::string& regularPath, const std::string& boldPath, std::string& error);
    GLuint texture() const { return texture_; }
    // Pixel height the glyphs were baked at.
    float bakeSize() const { return kBakeSize; }
    // Ascent and descent (negative) as fractions of the font size.
    float ascent() const { return ascent_; }
    float descent() const { return descent_; }

    // Glyph of a code point; unknown code points give '?'.
    const Glyph& glyph(std::uint32_t codePoint, bool bold) const;
    // Width of one line of UTF-8 text at `size` pixels.
    float measure(std::string_view utf8, float size, bool bold) const;
    // Lines of text at `size`, broken at newlines and wrapped at spaces to `maxWidth` (0: no wrap).
    std::vector<Line> layout(std::string_view utf8, float size, bool bold, float maxWidth) const;

    // Code points of a UTF-8 string; broken sequences become U+FFFD.
    static std::vector<std::uint32_t> decode(std::string_view utf8);

private:
    static constexpr float kBakeSize = 48.0f;
    static constexpr int kAtlasWidth = 2048;
    static constexpr int kAtlasHeight = 1024;
    GLuint texture_ = 0;
    float ascent_ = 0.8f;
    float descent_ = -0.2f;
    std::unordered_map<std::uint32_t, Glyph> glyphs_[2];
};

}  // namespace bd::gl
