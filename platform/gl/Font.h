// The game's text: lines shaped by FontFaces (Noto Latin, Sinhala and Tamil, HarfBuzz shaping),
// glyphs kept as distance fields in one atlas texture filled as glyphs are first used, and greedy
// line layout that wraps at spaces. The glyph shader turns the distance into a crisp edge at any
// drawn size, so one atlas serves small labels, large titles and boards in the world.
#pragma once

#include <epoxy/gl.h>

#include <chrono>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/gl/FontFaces.h"
#include "platform/gl/GlyphAtlas.h"
#include "platform/gl/GlyphBaker.h"
#include "platform/gl/GlyphCacheFile.h"

namespace bd::gl {

class Font {
public:
    struct Glyph {
        // Quad relative to the pen on the baseline, pixels at the bake size, y up.
        float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
        // Atlas coordinates.
        float u0 = 0, v0 = 0, u1 = 0, v1 = 0;
        // The box of the texels on or inside the outline, in the quad's units: the field fades
        // outward from it, so a glyph drawn small leaves most of its quad's margin clear.
        float inkX0 = 0, inkY0 = 0, inkX1 = 0, inkY1 = 0;
    };
    struct PlacedGlyph {
        const Glyph* glyph;
        // Glyph origin against the line's start and baseline, pixels at the requested size.
        float x;
        float y;
    };
    struct Line {
        std::vector<PlacedGlyph> glyphs;
        float width = 0;
    };

    // Atlas side, texels. The texture holds the atlas's first rows only, `firstTextureRows` at the
    // start, and doubles as glyphs fill it (a run fills a fifth of the atlas or so).
    static constexpr int kAtlasSize = 2048;
    static constexpr int kFirstTextureRows = 640;

    explicit Font(int atlasSize = kAtlasSize, int firstTextureRows = kFirstTextureRows);
    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;
    ~Font();

    // Opens the faces, makes the atlas texture (needs a current GL context) and starts the glyph
    // baker. False with `error` set when the Latin face is
    // missing; `warnings` lists faces that are missing. Glyphs are kept between runs in
    // `glyphFile` when one is given (see GlyphCacheFile; a damaged one adds a warning).
    bool load(const FontFaces::Files& files, std::string& error, std::vector<std::string>& warnings,
              const std::string& glyphFile = {});
    // Writes the glyphs rendered in this run to the glyph file; false with `error` when it cannot.
    bool saveGlyphs(std::string& error);
    // Opens the faces only: layout works, nothing is uploaded (for use without GL).
    bool loadFaces(const FontFaces::Files& files, std::string& error, std::vector<std::string>& warnings);

    GLuint texture() const { return texture_; }
    // Rows of the atlas the texture holds (its height, texels).
    int textureRows() const { return textureRows_; }
    // Pixel height the glyphs were rendered at.
    float bakeSize() const { return float(FontFaces::kBakeSize); }
    // Latin metrics as fractions of the font size: ascent, descent (negative), capital height.
    float ascent() const { return faces_.ascent(); }
    float descent() const { return faces_.descent(); }
    float capHeight() const { return faces_.capHeight(); }
    // True once a glyph found no room in the atlas (it then draws as nothing).
    bool atlasFull() const { return atlasFull_; }

    // Width of one line of UTF-8 text at `size` pixels.
    float measure(std::string_view utf8, float size, bool bold);
    // Lines of text at `size`, broken at newlines and wrapped at spaces to `maxWidth` (0: no wrap).
    // Glyphs met for the first time are rendered into the atlas (and uploaded when it has a texture).
    std::vector<Line> layout(std::string_view utf8, float size, bool bold, float maxWidth);

    const FontFaces& faces() const { return faces_; }

    // Sets the ink box of `g`, whose quad was placed from bitmap `b`.
    static void findInk(Glyph& g, const FontFaces::Bitmap& b);

    // The thread rendering glyphs ahead of need (null without a texture). Shared, so a scene loader's
    // thread that asked it for a scene's texts can finish waiting even as the window closes.
    const std::shared_ptr<GlyphBaker>& baker() const { return baker_; }

    // Starts a frame's glyph work. Glyphs the baker has finished go into the atlas; glyphs still
    // missing are rendered here for at most `kFrameRenderBudget` of the frame, and any beyond that
    // are left to the baker and drawn a frame or two later. `complete` (a scene's first frame, a
    // screenshot) lifts the limit and fills in every glyph still waiting, the baker still rendering
    // alongside. Before the first call there is no limit.
    void beginFrame(bool complete);
    static constexpr std::chrono::microseconds kFrameRenderBudget{4000};

private:
    // A shaped paragraph: glyphs with their atlas entries, pen advances and spaces marked.
    struct ShapedItem {
        const Glyph* glyph;
        float advance, offsetX, offsetY;  // bake pixels
        bool space;
    };
    const std::vector<ShapedItem>& shaped(std::string_view paragraph, bool bold);
    const Glyph* glyph(int face, std::uint32_t index);
    void upload();
    // Makes the texture `rows` high, sends it every row written so far and moves every glyph's
    // texture coordinates to the new height.
    void growTexture(int rows);
    void place(Glyph& g, const FontFaces::Bitmap& b);
    bool renderAllowed() const;
    // A glyph from the glyph file, else rendered here (and kept for the file).
    FontFaces::Bitmap renderGlyph(std::uint64_t key);

    FontFaces faces_;
    GlyphAtlas atlas_;
    GLuint texture_ = 0;
    int textureRows_ = 0;
    bool atlasFull_ = false;
    std::unordered_map<std::uint64_t, Glyph> glyphs_;  // node-based: shaped items keep pointers into it
    std::shared_ptr<GlyphCacheFile> kept_;
    std::shared_ptr<GlyphBaker> baker_;
    std::vector<std::uint64_t> waiting_;  // glyphs shown empty until the baker has them
    bool budgeted_ = false;
    std::chrono::steady_clock::duration renderedThisFrame_{};
    std::unordered_map<std::string, std::vector<ShapedItem>> shapedCache_[2];
};

}  // namespace bd::gl
