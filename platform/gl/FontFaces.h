// The game's type faces: Noto Sans for Latin, Noto Sans Sinhala and Noto Sans Tamil for the island's
// own scripts, DejaVu Sans for symbols Noto Sans lacks; each in regular and bold, loaded with
// FreeType. Text is split into runs by the face that covers it and shaped by HarfBuzz (so Sinhala
// and Tamil vowel signs and conjuncts come out as the fonts mean them); glyphs are rendered by
// FreeType as signed distance fields, which stay sharp at any drawn size.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace bd::gl {

class FontFaces {
public:
    // The faces a script falls to, in the order of `Files::paths`.
    enum Face { kLatin = 0, kSinhala = 1, kTamil = 2, kSymbols = 3, kFaceCount = 4 };

    // Font files: [face][0 regular, 1 bold]. A missing bold file falls back to the regular one.
    struct Files {
        std::string paths[kFaceCount][2];
    };
    // The Debian font files (fonts-noto-core, fonts-dejavu-core).
    static Files systemFiles();

    // One shaped glyph of a line, in pixels at the bake size, y up.
    struct ShapedGlyph {
        int face = 0;                    // Face, plus kFaceCount for bold
        std::uint32_t index = 0;         // glyph index in that face (0 is the face's "missing" glyph)
        float advance = 0;               // pen advance
        float offsetX = 0, offsetY = 0;  // position against the pen
        std::uint32_t cluster = 0;       // byte offset of the text this glyph comes from
    };

    // A glyph rendered as a distance field: 8-bit, 128 on the outline, rising inward by
    // 128 / kSpread per pixel. `left`/`top` place its top-left corner against the pen, y up.
    struct Bitmap {
        int width = 0, height = 0, left = 0, top = 0;
        std::vector<std::uint8_t> pixels;  // rows top to bottom
    };

    // Pixel height the faces are shaped and rendered at.
    static constexpr int kBakeSize = 48;
    // Pixels of distance the field spans on each side of the outline.
    static constexpr int kSpread = 6;

    FontFaces();
    ~FontFaces();
    FontFaces(const FontFaces&) = delete;
    FontFaces& operator=(const FontFaces&) = delete;

    // Opens the faces. False with `error` set when the Latin face cannot be opened; a missing
    // Sinhala, Tamil or symbol face only adds a line to `warnings` (its text then shows the
    // Latin face's missing-glyph box).
    bool load(const Files& files, std::string& error, std::vector<std::string>& warnings);

    // Shapes one line of UTF-8 text (no line breaks in it). Broken UTF-8 shows as U+FFFD.
    std::vector<ShapedGlyph> shape(std::string_view utf8, bool bold) const;
    // Renders a glyph; an empty bitmap for glyphs with no ink (spaces).
    Bitmap render(int face, std::uint32_t index) const;
    // Glyph index of a code point in a face, 0 when the face lacks it or is not loaded.
    std::uint32_t glyphIndex(int face, std::uint32_t codePoint) const;
    // The face whose glyphs a code point is drawn with (before bold is applied).
    Face faceFor(std::uint32_t codePoint) const;

    // Latin face metrics as fractions of the font size: ascent, descent (negative), capital height.
    float ascent() const { return ascent_; }
    float descent() const { return descent_; }
    float capHeight() const { return capHeight_; }

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
    float ascent_ = 0.8f, descent_ = -0.2f, capHeight_ = 0.7f;
};

}  // namespace bd::gl
