// Font atlas baking with stb_truetype and simple greedy line layout.
#include "platform/gl/Font.h"

#include <stb/stb_truetype.h>

#include <fstream>
#include <iterator>
#include <memory>

namespace bd::gl {

namespace {
bool readFile(const std::string& path, std::vector<unsigned char>& out) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    out.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return !out.empty();
}

// Symbols beyond Latin-1 the game's labels use: dashes, quotes, bullet, ellipsis, currency,
// arrows and a few shapes and marks.
const std::uint32_t kSymbols[] = {0x2013, 0x2014, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2026, 0x20AC, 0x20B9,
                                  0x2190, 0x2191, 0x2192, 0x2193, 0x21BA, 0x25A0, 0x25B2, 0x25B6, 0x25BC, 0x25C0,
                                  0x25CF, 0x2605, 0x2606, 0x2699, 0x26A0, 0x2713, 0x2717, 0x23F8, 0xFFFD};
}  // namespace

Font::~Font() {
    if (texture_) glDeleteTextures(1, &texture_);
}

bool Font::load(const std::string& regularPath, const std::string& boldPath, std::string& error) {
    std::vector<unsigned char> faces[2];
    if (!readFile(regularPath, faces[0])) {
        error = "cannot read font " + regularPath;
        return false;
    }
    if (!readFile(boldPath, faces[1])) faces[1] = faces[0];  // bold falls back to regular

    std::vector<unsigned char> pixels(std::size_t(kAtlasWidth) * kAtlasHeight, 0);
    stbtt_pack_context pack;
    if (!stbtt_PackBegin(&pack, pixels.data(), kAtlasWidth, kAtlasHeight, 0, 2, nullptr)) {
        error = "cannot start the font atlas";
        return false;
    }
    std::vector<int> codePoints;
    for (int c = 32; c < 127; ++c) codePoints.push_back(c);
    for (int c = 160; c < 256; ++c) codePoints.push_back(c);
    for (std::uint32_t c : kSymbols) codePoints.push_back(int(c));

    for (int face = 0; face < 2; ++face) {
        stbtt_fontinfo info;
        if (!stbtt_InitFont(&info, faces[face].data(), stbtt_GetFontOffsetForIndex(faces[face].data(), 0))) {
            error = "cannot parse font " + (face ? boldPath : regularPath);
            stbtt_PackEnd(&pack);
            return false;
        }
        if (face == 0) {
            int a, d, gap;
            stbtt_GetFontVMetrics(&info, &a, &d, &gap);
            float scale = stbtt_ScaleForPixelHeight(&info, 1.0f);
            ascent_ = float(a) * scale;
            descent_ = float(d) * scale;
        }
        std::vector<stbtt_packedchar> packed(codePoints.size());
        stbtt_pack_range range{};
        range.font_size = kBakeSize;
        range.array_of_unicode_codepoints = codePoints.data();
        range.num_chars = int(codePoints.size());
        range.chardata_for_range = packed.data();
        stbtt_PackFontRanges(&pack, faces[face].data(), 0, &range, 1);
        for (std::size_t i = 0; i < codePoints.size(); ++i) {
            auto cp = std::uint32_t(codePoints[i]);
            if (cp > 255 && !stbtt_FindGlyphIndex(&info, int(cp))) continue;  // not in this face
            const stbtt_packedchar& p = packed[i];
            Glyph g;
            g.x0 = p.xoff;
            g.x1 = p.xoff2;
            g.y0 = -p.yoff2;
            g.y1 = -p.yoff;
            g.u0 = float(p.x0) / kAtlasWidth;
            g.u1 = float(p.x1) / kAtlasWidth;
            g.v0 = float(p.y1) / kAtlasHeight;
            g.v1 = float(p.y0) / kAtlasHeight;
            g.advance = p.xadvance;
            glyphs_[face][cp] = g;
        }
    }
    stbtt_PackEnd(&pack);

    glGenTextures(1, &texture_);
    glBindTexture(GL_TEXTURE_2D, texture_);
    // One byte per texel: rows are not 4-byte aligned.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, kAtlasWidth, kAtlasHeight, 0, GL_RED, GL_UNSIGNED_BYTE, pixels.data());
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    glGenerateMipmap(GL_TEXTURE_2D);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glTexParameterf(GL_TEXTURE_2D, GL_TEXTURE_LOD_BIAS, -0.4f);
    return true;
}

const Font::Glyph& Font::glyph(std::uint32_t cp, bool bold) const {
    const auto& table = glyphs_[bold ? 1 : 0];
    if (auto it = table.find(cp); it != table.end()) return it->second;
    if (bold) return glyph(cp, false);
    static const Glyph empty{};
    if (auto it = table.find(cp == '?' ? 0xFFFD : std::uint32_t('?')); it != table.end()) return it->second;
    return empty;
}

std::vector<std::uint32_t> Font::decode(std::string_view s) {
    std::vector<std::uint32_t> out;
    for (std::size_t i = 0; i < s.size();) {
        auto c = (unsigned char)s[i];
        int extra = c < 0x80 ? 0 : (c >> 5) == 6 ? 1 : (c >> 4) == 14 ? 2 : (c >> 3) == 30 ? 3 : -1;
        if (extra < 0 || (extra > 0 && i + std::size_t(extra) >= s.size())) {
            out.push_back(0xFFFD);
            ++i;
            continue;
        }
        std::uint32_t cp = extra == 0 ? c : extra == 1 ? (c & 0x1F) : extra == 2 ? (c & 0x0F) : (c & 0x07);
        bool ok = true;
        for (int k = 1; k <= extra; ++k) {
            auto cc = (unsigned char)s[i + std::size_t(k)];
            if ((cc & 0xC0) != 0x80) {
                ok = false;
                break;
            }
            cp = (cp << 6) | (cc & 0x3F);
        }
        if (!ok) {
            out.push_back(0xFFFD);
            ++i;
            continue;
        }
        out.push_back(cp);
        i += std::size_t(extra) + 1;
    }
    return out;
}

float Font::measure(std::string_view utf8, float size, bool bold) const {
    float k = size / kBakeSize, w = 0;
    for (std::uint32_t cp : decode(utf8)) w += glyph(cp, bold).advance * k;
    return w;
}

std::vector<Font::Line> Font::layout(std::string_view utf8, float size, bool bold, float maxWidth) const {
    float k = size / kBakeSize;
    std::vector<Line> lines(1);
    std::vector<std::uint32_t> cps = decode(utf8);
    std::size_t lastSpace = 0;      // glyph count of the line up to its last space, 0 for none
    std::size_t lastSpaceCp = 0;
    for (std::size_t i = 0; i < cps.size(); ++i) {
        std::uint32_t cp = cps[i];
        if (cp == '\n') {
            lines.emplace_back();
            lastSpace = 0;
            continue;
        }
        if (cp == '\r') continue;
        const Glyph& g = glyph(cp, bold);
        Line& line = lines.back();
        float advance = g.advance * k;
        if (maxWidth > 0 && cp != ' ' && line.width + advance > maxWidth && lastSpace > 0) {
            // Wrap: move the word after the last space to a new line.
            Line next;
            std::size_t from = lastSpaceCp + 1;
            line.glyphs.resize(lastSpace - 1);
            line.width = line.glyphs.empty() ? 0 : line.glyphs.back().x + line.glyphs.back().glyph->advance * k;
            lines.push_back(std::move(next));
            lastSpace = 0;
            for (std::size_t j = from; j < i; ++j) {
                const Glyph& gj = glyph(cps[j], bold);
                lines.back().glyphs.push_back({&gj, lines.back().width});
                lines.back().width += gj.advance * k;
            }
        }
        Line& cur = lines.back();
        cur.glyphs.push_back({&g, cur.width});
        cur.width += advance;
        if (cp == ' ') {
            lastSpace = cur.glyphs.size();
            lastSpaceCp = i;
        }
    }
    return lines;
}

}  // namespace bd::gl
