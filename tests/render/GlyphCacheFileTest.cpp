// Glyphs kept on disk: what comes back is what was rendered, a file for other fonts or damaged is
// not used, and the baker takes kept glyphs instead of rendering them.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/gl/GlyphBaker.h"
#include "platform/gl/GlyphCacheFile.h"
#include "tests/support/TempDir.h"

namespace {

using bd::gl::FontFaces;
using bd::gl::GlyphCacheFile;

FontFaces::Bitmap bitmap(int w, int h, std::uint8_t fill) {
    return {w, h, -2, h - 3, std::vector<std::uint8_t>(std::size_t(w * h), fill)};
}

std::vector<char> bytesOf(const std::string& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void putBytes(const std::string& p, const std::vector<char>& b) {
    std::ofstream(p, std::ios::binary | std::ios::trunc).write(b.data(), std::streamsize(b.size()));
}

TEST(GlyphCacheFile, KeptGlyphsComeBackInTheNextRun) {
    testsupport::TempDir dir;
    const std::string path = dir.str() + "/cache/glyphs.bin";
    std::string error;
    {
        GlyphCacheFile first(path, "fonts A");
        EXPECT_EQ(first.size(), 0u);
        EXPECT_TRUE(first.problem().empty());  // no file yet is no problem
        first.add(bd::gl::GlyphBaker::key(1, 42), bitmap(5, 7, 200));
        first.add(bd::gl::GlyphBaker::key(0, 3), FontFaces::Bitmap{});  // a space: no ink
        ASSERT_TRUE(first.save(error)) << error;
    }
    GlyphCacheFile second(path, "fonts A");
    EXPECT_TRUE(second.problem().empty()) << second.problem();
    ASSERT_EQ(second.size(), 2u);
    const auto g = second.find(bd::gl::GlyphBaker::key(1, 42));
    ASSERT_TRUE(g);
    EXPECT_EQ(g->width, 5);
    EXPECT_EQ(g->height, 7);
    EXPECT_EQ(g->left, -2);
    EXPECT_EQ(g->top, 4);
    EXPECT_EQ(g->pixels, std::vector<std::uint8_t>(35, 200));
    EXPECT_TRUE(second.find(bd::gl::GlyphBaker::key(0, 3)));
    EXPECT_FALSE(second.find(bd::gl::GlyphBaker::key(1, 43)));
    // Nothing new: the file is left as it is.
    const auto before = std::filesystem::last_write_time(path);
    ASSERT_TRUE(second.save(error));
    EXPECT_EQ(std::filesystem::last_write_time(path), before);
    // The file stops growing at its limit.
    for (std::uint32_t i = 0; i < GlyphCacheFile::kMaxGlyphs + 10; ++i)
        second.add(bd::gl::GlyphBaker::key(2, i), bitmap(1, 1, 1));
    EXPECT_EQ(second.size(), GlyphCacheFile::kMaxGlyphs);
    EXPECT_TRUE(second.find(bd::gl::GlyphBaker::key(1, 42)));
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path() / "cache"), {}), 1);
}

TEST(GlyphCacheFile, AFileForOtherFontsOrDamagedIsNotUsed) {
    testsupport::TempDir dir;
    const std::string path = dir.str() + "/glyphs.bin";
    std::string error;
    {
        GlyphCacheFile f(path, "fonts A");
        for (std::uint32_t i = 0; i < 20; ++i) f.add(i, bitmap(4, 4, std::uint8_t(i)));
        ASSERT_TRUE(f.save(error)) << error;
    }
    const std::vector<char> good = bytesOf(path);
    EXPECT_EQ(GlyphCacheFile(path, "fonts B").size(), 0u);  // other fonts: quietly rendered again
    EXPECT_TRUE(GlyphCacheFile(path, "fonts B").problem().empty());
    struct Case {
        const char* what;
        void (*damage)(std::vector<char>&);
        const char* problem;
    } const cases[] = {
        {"cut short", [](std::vector<char>& b) { b.resize(b.size() - 5); }, "cut short"},
        {"cut in the header", [](std::vector<char>& b) { b.resize(12); }, "cut short"},
        {"a byte changed", [](std::vector<char>& b) { b[b.size() - 9] ^= 0x10; }, "damaged"},
        {"not a glyph file", [](std::vector<char>& b) { b.assign(100, 'z'); }, "not a glyph file"},
    };
    for (const Case& c : cases) {
        std::vector<char> bytes = good;
        c.damage(bytes);
        putBytes(path, bytes);
        GlyphCacheFile f(path, "fonts A");
        EXPECT_EQ(f.size(), 0u) << c.what;
        EXPECT_NE(f.problem().find(c.problem), std::string::npos) << c.what << ": " << f.problem();
        // Rendered again and written anew: the next run reads it.
        f.add(7, bitmap(2, 2, 9));
        ASSERT_TRUE(f.save(error)) << error;
        EXPECT_EQ(GlyphCacheFile(path, "fonts A").size(), 1u) << c.what;
    }
}

TEST(GlyphCacheFile, TheBakerTakesKeptGlyphsAndKeepsWhatItRenders) {
    testsupport::TempDir dir;
    const FontFaces::Files files = FontFaces::systemFiles();
    auto kept = std::make_shared<GlyphCacheFile>(dir.str() + "/glyphs.bin", "test");
    // A made-up image under the key of the Latin face's glyph 1: the baker hands it over as it is.
    const auto planted = bd::gl::GlyphBaker::key(FontFaces::kLatin, 1);
    kept->add(planted, bitmap(3, 3, 77));
    bd::gl::GlyphBaker baker(files, kept);
    baker.prepareGlyph(FontFaces::kLatin, 1);
    baker.prepareText("Galle", false);
    baker.waitIdle();
    const auto b = baker.take(planted);
    ASSERT_TRUE(b);
    EXPECT_EQ(b->pixels, std::vector<std::uint8_t>(9, 77));
    EXPECT_GT(kept->size(), 3u);  // the letters of "Galle" went into the file's glyphs
}

}  // namespace
