// FreeType faces, HarfBuzz shaping by runs of one face, and distance-field glyph rendering.
#include "platform/gl/FontFaces.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_MODULE_H
#include FT_TRUETYPE_TABLES_H
#include <hb-ft.h>
#include <hb.h>

#include <cstring>

namespace bd::gl {

namespace {

// Turns UTF-8 text into positioned glyphs, and glyphs into distance-field bitmaps, on top of
// FreeType and HarfBuzz. Loading fills eight slots, four regular faces and then their bold
// partners, and a slot number names a face from there on. Shaping decodes the text, cuts it into
// runs of one face and passes each run through one HarfBuzz buffer; the slot and glyph index it
// returns are what rendering takes. The buffer and the faces are reused, so calls on one object
// must not overlap across threads.
constexpr const char* kNoto = "/usr/share/fonts/truetype/noto/";
constexpr const char* kDejaVu = "/usr/share/fonts/truetype/dejavu/";
constexpr const char* kFaceNames[FontFaces::kFaceCount] = {"Latin", "Sinhala", "Tamil", "symbol"};

// One code point of a UTF-8 string and the bytes it takes.
struct CodePoint {
    std::uint32_t value;
    std::uint32_t offset, length;
};

// Code points of a UTF-8 string; each broken byte becomes U+FFFD (as HarfBuzz reads it too).
std::vector<CodePoint> decode(std::string_view s) {
    std::vector<CodePoint> out;
    for (std::size_t i = 0; i < s.size();) {
        const auto c = (unsigned char)s[i];
        // The lead byte's high bits give the number of continuation bytes: 0xE0 >> 4 is 14, so two
        // follow. A stray continuation byte or 0xFF fits no pattern and gives -1, which fails the
        // test below before the size arithmetic uses it.
        const int extra = c < 0x80 ? 0 : (c >> 5) == 6 ? 1 : (c >> 4) == 14 ? 2 : (c >> 3) == 30 ? 3 : -1;
        std::uint32_t cp = extra == 0 ? c : extra == 1 ? (c & 0x1Fu) : extra == 2 ? (c & 0x0Fu) : (c & 0x07u);
        bool ok = extra >= 0 && i + std::size_t(extra) < s.size();
        for (int k = 1; ok && k <= extra; ++k) {
            const auto cc = (unsigned char)s[i + std::size_t(k)];
            if ((cc & 0xC0) != 0x80) ok = false;
            // Each continuation byte adds six bits: for C3 A9 the lead leaves 3, and (3 << 6) |
            // 0x29 is 0xE9.
            cp = (cp << 6) | (cc & 0x3Fu);
        }
        if (!ok) {
            // One byte is skipped, not the whole expected sequence, so the bytes C3 41 become
            // U+FFFD and then A.
            out.push_back({0xFFFD, std::uint32_t(i), 1});
            ++i;
            continue;
        }
        out.push_back({cp, std::uint32_t(i), std::uint32_t(extra + 1)});
        i += std::size_t(extra) + 1;
    }
    return out;
}

bool inRange(std::uint32_t cp, std::uint32_t lo, std::uint32_t hi) { return cp >= lo && cp <= hi; }

// Marks, joiners and variation selectors belong to the face of the letter before them.
bool followsPrevious(std::uint32_t cp) {
    // U+200D can sit between the letters of a Sinhala conjunct; given to another face it would
    // split the run, and HarfBuzz cannot join letters it shapes apart.
    return inRange(cp, 0x0300, 0x036F) || cp == 0x200C || cp == 0x200D || inRange(cp, 0xFE00, 0xFE0F);
}

}  // namespace

struct FontFaces::Impl {
    FT_Library library = nullptr;
    FT_Face faces[kFaceCount * 2] = {};
    hb_font_t* fonts[kFaceCount * 2] = {};
    hb_buffer_t* buffer = nullptr;

    ~Impl() {
        if (buffer) hb_buffer_destroy(buffer);
        // Each HarfBuzz font holds its own reference to a FreeType face, so fonts and faces both
        // let go before the library is closed.
        for (hb_font_t* f : fonts)
            if (f) hb_font_destroy(f);
        for (FT_Face f : faces)
            if (f) FT_Done_Face(f);
        if (library) FT_Done_FreeType(library);
    }
};

FontFaces::Files FontFaces::systemFiles() {
    Files f;
    const std::string noto = kNoto, dejavu = kDejaVu;
    f.paths[kLatin][0] = noto + "NotoSans-Regular.ttf";
    f.paths[kLatin][1] = noto + "NotoSans-Bold.ttf";
    f.paths[kSinhala][0] = noto + "NotoSansSinhala-Regular.ttf";
    f.paths[kSinhala][1] = noto + "NotoSansSinhala-Bold.ttf";
    f.paths[kTamil][0] = noto + "NotoSansTamil-Regular.ttf";
    f.paths[kTamil][1] = noto + "NotoSansTamil-Bold.ttf";
    f.paths[kSymbols][0] = dejavu + "DejaVuSans.ttf";
    f.paths[kSymbols][1] = dejavu + "DejaVuSans-Bold.ttf";
    return f;
}

FontFaces::FontFaces() : impl_(std::make_unique<Impl>()) {}
FontFaces::~FontFaces() = default;

bool FontFaces::load(const Files& files, std::string& error, std::vector<std::string>& warnings) {
    // A fresh Impl releases whatever an earlier load opened. Its buffer stays null until the faces
    // are in, so shape returns nothing after a failed load.
    impl_ = std::make_unique<Impl>();
    if (FT_Init_FreeType(&impl_->library) != 0) {
        error = "cannot start FreeType";
        return false;
    }
    FT_Int spread = kSpread;
    // The bitmap distance renderer, module bsdf, has its own spread setting; without this its
    // margin and slope would not follow kSpread.
    FT_Property_Set(impl_->library, "bsdf", "spread", &spread);
    auto open = [&](const std::string& path, FT_Face& face) {
        if (path.empty() || FT_New_Face(impl_->library, path.c_str(), 0, &face) != 0) {
            face = nullptr;
            return false;
        }
        // The size has to be set before the HarfBuzz font is made, since that font takes its scale
        // from the face.
        FT_Set_Pixel_Sizes(face, 0, kBakeSize);
        return true;
    };
    for (int f = 0; f < kFaceCount; ++f) {
        FT_Face& regular = impl_->faces[f];
        FT_Face& bold = impl_->faces[f + kFaceCount];
        if (!open(files.paths[f][0], regular)) {
            if (f == kLatin) {
                error = "cannot open font " + files.paths[f][0];
                return false;
            }
            warnings.push_back(std::string("font: no ") + kFaceNames[f] + " face at " + files.paths[f][0] +
                               "; that text shows as boxes");
            // Both slots stay null, even if a bold file exists, and faceFor then passes over this
            // face.
            continue;
        }
        if (!open(files.paths[f][1], bold)) open(files.paths[f][0], bold);  // bold falls back to regular
        for (int b = 0; b < 2; ++b) {
            const int i = f + b * kFaceCount;
            impl_->fonts[i] = hb_ft_font_create_referenced(impl_->faces[i]);
            hb_ft_font_set_load_flags(impl_->fonts[i], FT_LOAD_NO_HINTING);
        }
    }
    impl_->buffer = hb_buffer_create();

    const FT_Face latin = impl_->faces[kLatin];
    const float em = float(latin->units_per_EM);
    ascent_ = float(latin->ascender) / em;
    descent_ = float(latin->descender) / em;
    if (auto* os2 = static_cast<TT_OS2*>(FT_Get_Sfnt_Table(latin, FT_SFNT_OS2)); os2 && os2->sCapHeight > 0)
        capHeight_ = float(os2->sCapHeight) / em;
    return true;
}

std::uint32_t FontFaces::glyphIndex(int face, std::uint32_t cp) const {
    if (face < 0 || face >= kFaceCount * 2 || !impl_->faces[face]) return 0;
    return FT_Get_Char_Index(impl_->faces[face], cp);
}

FontFaces::Face FontFaces::faceFor(std::uint32_t cp) const {
    auto loaded = [&](Face f) { return impl_->faces[f] != nullptr; };
    // The script blocks are tested first, so a Sinhala or Tamil code point goes to its own face
    // even when that face lacks the glyph. If the face is not loaded, the Latin and symbol lookups
    // decide. Bold plays no part, so both weights split into the same runs.
    if ((inRange(cp, 0x0D80, 0x0DFF) || inRange(cp, 0x111E0, 0x111FF)) && loaded(kSinhala)) return kSinhala;
    if ((inRange(cp, 0x0B80, 0x0BFF) || inRange(cp, 0x11FC0, 0x11FFF)) && loaded(kTamil)) return kTamil;
    if (glyphIndex(kLatin, cp) != 0) return kLatin;
    if (glyphIndex(kSymbols, cp) != 0) return kSymbols;
    return kLatin;
}

std::vector<FontFaces::ShapedGlyph> FontFaces::shape(std::string_view text, bool bold) const {
    std::vector<ShapedGlyph> out;
    if (text.empty() || !impl_->buffer) return out;
    const std::vector<CodePoint> cps = decode(text);
    hb_buffer_t* buf = impl_->buffer;
    std::size_t i = 0;
    int previous = kLatin;
    while (i < cps.size()) {
        // One run: the longest stretch drawn from one face.
        const int face = followsPrevious(cps[i].value) ? previous : faceFor(cps[i].value);
        std::size_t j = i + 1;
        while (j < cps.size() && (followsPrevious(cps[j].value) || faceFor(cps[j].value) == face)) ++j;
        const std::uint32_t from = cps[i].offset;
        const std::uint32_t to = j < cps.size() ? cps[j].offset : std::uint32_t(text.size());
        const int font = face + (bold ? kFaceCount : 0);

        hb_buffer_clear_contents(buf);
        // The whole text goes in with the run's byte range, so HarfBuzz sees the neighbouring
        // letters as context and clusters count from the start of the text, not of the run.
        hb_buffer_add_utf8(buf, text.data(), int(text.size()), from, int(to - from));
        // Clearing the buffer also resets these properties, so each run sets them again; the guess
        // fills in only what is still unset, here script and language.
        hb_buffer_set_direction(buf, HB_DIRECTION_LTR);
        hb_buffer_guess_segment_properties(buf);
        hb_shape(impl_->fonts[font], buf, nullptr, 0);
        unsigned count = 0;
        const hb_glyph_info_t* info = hb_buffer_get_glyph_infos(buf, &count);
        const hb_glyph_position_t* pos = hb_buffer_get_glyph_positions(buf, &count);
        for (unsigned k = 0; k < count; ++k) {
            ShapedGlyph g;
            g.face = font;
            g.index = info[k].codepoint;
            g.cluster = info[k].cluster;
            // Positions come in 64ths of a pixel: an x_advance of 1632 is 25.5 pixels.
            g.advance = float(pos[k].x_advance) / 64.0f;
            g.offsetX = float(pos[k].x_offset) / 64.0f;
            g.offsetY = float(pos[k].y_offset) / 64.0f;
            out.push_back(g);
        }
        previous = face;
        i = j;
    }
    return out;
}

FontFaces::Bitmap FontFaces::render(int face, std::uint32_t index) const {
    Bitmap out;
    if (face < 0 || face >= kFaceCount * 2 || !impl_->faces[face]) return out;
    FT_Face f = impl_->faces[face];
    if (FT_Load_Glyph(f, index, FT_LOAD_NO_HINTING) != 0) return out;
    if (f->glyph->format != FT_GLYPH_FORMAT_OUTLINE || f->glyph->outline.n_points == 0) return out;
    // Coverage first, then the distance field from it (FreeType's bitmap distance renderer): the
    // same edges as the field worked out from the outline, two to four times quicker (most for
    // the Sinhala and Tamil letters, whose outlines have the most curves).
    if (FT_Render_Glyph(f->glyph, FT_RENDER_MODE_NORMAL) != 0) return out;
    // The slot now holds a coverage bitmap, so this call converts that instead of the outline.
    // Size, left and top must be read after it, because the field adds a margin around the glyph.
    if (FT_Render_Glyph(f->glyph, FT_RENDER_MODE_SDF) != 0) return out;
    const FT_Bitmap& b = f->glyph->bitmap;
    out.width = int(b.width);
    out.height = int(b.rows);
    out.left = f->glyph->bitmap_left;
    out.top = f->glyph->bitmap_top;
    out.pixels.resize(std::size_t(out.width) * std::size_t(out.height));
    // Rows are copied one by one because FreeType's pitch, the step between rows in bytes, may
    // differ from the width.
    for (int y = 0; y < out.height; ++y)
        std::memcpy(out.pixels.data() + std::size_t(y) * std::size_t(out.width), b.buffer + std::ptrdiff_t(y) * b.pitch,
                    std::size_t(out.width));
    return out;
}

}  // namespace bd::gl
