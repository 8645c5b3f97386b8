// Text as the game draws it: HarfBuzz shaping of Sinhala and Tamil (vowel signs reordered and
// split as the scripts need, no missing glyphs or dotted circles for any place name), line layout,
// the glyph atlas, and the route and town boards of the real driving scene.
#include <epoxy/gl.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "platform/app/SceneLoader.h"
#include "platform/core/Engine.h"
#include "platform/core/HeadlessRunner.h"
#include "platform/core/Scene.h"
#include "platform/gl/Font.h"
#include "platform/gl/FontFaces.h"
#include "platform/gl/GlyphAtlas.h"
#include "platform/gl/GlyphBaker.h"
#include "platform/gl/Window.h"
#include "platform/render/Camera.h"
#include "platform/render/TextMesh.h"
#include "progress/ProgressKeys.h"
#include "scenes/SceneList.h"
#include "scenes/island/IslandCache.h"
#include "tests/render/OffscreenWindow.h"
#include "tests/support/TempDir.h"

namespace {

using bd::gl::FontFaces;

class Shaping : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        faces = std::make_unique<FontFaces>();
        std::string error;
        std::vector<std::string> warnings;
        ASSERT_TRUE(faces->load(FontFaces::systemFiles(), error, warnings)) << error;
        ASSERT_TRUE(warnings.empty()) << warnings.front();
    }
    static void TearDownTestSuite() { faces.reset(); }

    static std::vector<std::uint32_t> indices(const std::vector<FontFaces::ShapedGlyph>& glyphs) {
        std::vector<std::uint32_t> out;
        for (const auto& g : glyphs) out.push_back(g.index);
        return out;
    }
    // True when every glyph is a real one: no missing-glyph box, no dotted circle for a broken cluster.
    static ::testing::AssertionResult wellShaped(const std::string& text) {
        for (const auto& g : faces->shape(text, false)) {
            const int face = g.face % FontFaces::kFaceCount;
            if (g.index == 0) return ::testing::AssertionFailure() << text << ": a missing glyph";
            if (g.index == faces->glyphIndex(face, 0x25CC))
                return ::testing::AssertionFailure() << text << ": a dotted circle";
        }
        return ::testing::AssertionSuccess();
    }
    static inline std::unique_ptr<FontFaces> faces;
};

TEST_F(Shaping, VowelSignsAreReorderedAndSplitAsTheScriptsWriteThem) {
    // Sinhala GE: the kombuva is written before the consonant it follows in the text.
    auto ge = faces->shape("\u0D9C\u0DD9", false);
    ASSERT_EQ(ge.size(), 2u);
    EXPECT_EQ(ge[0].face, FontFaces::kSinhala);
    EXPECT_EQ(indices(ge), (std::vector<std::uint32_t>{faces->glyphIndex(FontFaces::kSinhala, 0x0DD9),
                                                       faces->glyphIndex(FontFaces::kSinhala, 0x0D9C)}));
    // Tamil KO: the two-part vowel sign goes round the consonant (e before, aa after).
    auto ko = faces->shape("\u0B95\u0BCA", false);
    ASSERT_EQ(ko.size(), 3u);
    EXPECT_EQ(ko[0].face, FontFaces::kTamil);
    EXPECT_EQ(indices(ko), (std::vector<std::uint32_t>{faces->glyphIndex(FontFaces::kTamil, 0x0BC6),
                                                       faces->glyphIndex(FontFaces::kTamil, 0x0B95),
                                                       faces->glyphIndex(FontFaces::kTamil, 0x0BBE)}));
    // A vowel sign with no consonant is a broken cluster, and the check below would see it.
    EXPECT_FALSE(wellShaped("\u0DCF"));
}

TEST_F(Shaping, MixedTextFallsToTheFaceThatHasEachLetter) {
    auto glyphs = faces->shape("Galle \u0D9C\u0DCF\u0DBD\u0DCA\u0DBD \u0B95\u0BBE\u0BB2\u0BBF \u2699", true);
    ASSERT_FALSE(glyphs.empty());
    EXPECT_EQ(glyphs.front().face, FontFaces::kLatin + FontFaces::kFaceCount) << "bold Latin";
    bool sinhala = false, tamil = false;
    for (const auto& g : glyphs) {
        sinhala |= g.face == FontFaces::kSinhala + FontFaces::kFaceCount;
        tamil |= g.face == FontFaces::kTamil + FontFaces::kFaceCount;
    }
    EXPECT_TRUE(sinhala);
    EXPECT_TRUE(tamil);
    EXPECT_EQ(glyphs.back().face % FontFaces::kFaceCount, FontFaces::kSymbols) << "the gear comes from DejaVu";
    EXPECT_NE(glyphs.back().index, 0u);
    // Broken UTF-8 shows as a replacement mark and never stops the line.
    EXPECT_EQ(faces->shape("a\xC3", false).size(), 2u);
}

TEST_F(Shaping, EveryPlaceNameShapesWithRealGlyphs) {
    const scenes::Island* island = scenes::loadedIsland();
    ASSERT_TRUE(island);
    ASSERT_TRUE(island->namesError.empty()) << island->namesError;
    ASSERT_EQ(island->names.all().size(), island->world.places.size());
    for (const world::PlaceName& n : island->names.all()) {
        EXPECT_TRUE(wellShaped(n.sinhala)) << n.id;
        EXPECT_TRUE(wellShaped(n.tamil)) << n.id;
        EXPECT_TRUE(wellShaped(n.english)) << n.id;
    }
}

TEST(FontLayout, WrapsAtSpacesKeepsNewlinesAndMeasuresShapedWidth) {
    bd::gl::Font font;
    std::string error;
    std::vector<std::string> warnings;
    ASSERT_TRUE(font.loadFaces(FontFaces::systemFiles(), error, warnings)) << error;
    const float one = font.measure("Colombo", 20, false);
    EXPECT_GT(one, 40.0f);
    EXPECT_NEAR(font.measure("Colombo", 40, false), one * 2, 0.01f) << "widths scale with the size";
    EXPECT_GT(font.measure("Colombo", 20, true), one) << "bold is wider";

    auto lines = font.layout("Colombo Galle Matara", 20, false, one * 1.05f);
    ASSERT_EQ(lines.size(), 3u);
    for (const auto& l : lines) EXPECT_LE(l.width, one * 1.05f);
    EXPECT_EQ(lines[1].glyphs.front().x, 0.0f) << "the space before a wrapped word is dropped";
    EXPECT_EQ(font.layout("Ella\nBadulla\n", 20, false, 0).size(), 3u);
    // A word longer than the line keeps a line of its own rather than being cut.
    EXPECT_EQ(font.layout("Tissamaharama", 20, false, 10).size(), 1u);
    // Pen positions only grow along a line of mixed scripts.
    auto mixed = font.layout("\u0D9C\u0DCF\u0DBD\u0DCA\u0DBD Galle", 20, false, 0);
    ASSERT_EQ(mixed.size(), 1u);
    EXPECT_GT(mixed[0].glyphs.back().x, mixed[0].glyphs.front().x);
    EXPECT_FALSE(font.atlasFull());
}

TEST(GlyphAtlas, PacksWithoutOverlapUntilFullAndReportsWrittenRows) {
    bd::gl::GlyphAtlas atlas(64, 32);
    const std::vector<std::uint8_t> image(20 * 10, 200);
    std::vector<bd::gl::GlyphAtlas::Rect> placed;
    while (auto r = atlas.add(20, 10, image.data())) placed.push_back(*r);
    ASSERT_EQ(placed.size(), 4u) << "two shelves of two, each glyph with a clear pixel round it";
    for (std::size_t i = 0; i < placed.size(); ++i)
        for (std::size_t j = i + 1; j < placed.size(); ++j) {
            const auto &a = placed[i], &b = placed[j];
            EXPECT_TRUE(a.x + a.width < b.x || b.x + b.width < a.x || a.y + a.height < b.y || b.y + b.height < a.y);
        }
    EXPECT_EQ(atlas.pixels()[std::size_t(placed[3].y) * 64 + std::size_t(placed[3].x)], 200);
    // The band to upload holds the clear rows round the glyphs too: the texture starts empty, and
    // a glyph's filtered edge reads them.
    auto rows = atlas.takeDirtyRows();
    EXPECT_EQ(rows.first, 0);
    EXPECT_EQ(rows.end, placed[3].y + 10 + 1);
    EXPECT_TRUE(atlas.takeDirtyRows().empty());
    EXPECT_FALSE(atlas.add(100, 4, image.data())) << "wider than the atlas";
}

TEST(FontLayout, GlyphsKeepTheirRowsAsTheTextureGrows) {
    // A 512-texel atlas whose texture starts one shelf high: the alphabet fills four shelves.
    bd::gl::Font font(512, 64);
    std::string error;
    std::vector<std::string> warnings;
    ASSERT_TRUE(font.loadFaces(FontFaces::systemFiles(), error, warnings)) << error;
    const auto a = font.layout("A", 20, false, 0);
    ASSERT_EQ(a.size(), 1u);
    const bd::gl::Font::Glyph* first = a[0].glyphs[0].glyph;
    const bd::gl::Font::Glyph before = *first;
    EXPECT_EQ(font.textureRows(), 64);

    const auto alphabet = font.layout("BCDEFGHIJKLMNOPQRSTUVWXYZ", 20, false, 0);
    font.beginFrame(false);
    EXPECT_GE(font.textureRows(), 256) << "doubled until the used rows fit with room to spare";
    EXPECT_FALSE(font.atlasFull());
    // The first glyph is where it was in the atlas: the same rows over the new height.
    EXPECT_FLOAT_EQ(first->v0 * float(font.textureRows()), before.v0 * 64.0f);
    EXPECT_FLOAT_EQ(first->v1 * float(font.textureRows()), before.v1 * 64.0f);
    EXPECT_EQ(first->u0, before.u0);
    // Every glyph lies inside the texture, on whole rows.
    for (const auto& placed : alphabet[0].glyphs) {
        const float rows = float(font.textureRows());
        EXPECT_GT(placed.glyph->v0, placed.glyph->v1);
        EXPECT_LE(placed.glyph->v0, 1.0f);
        EXPECT_FLOAT_EQ(placed.glyph->v0 * rows, std::round(placed.glyph->v0 * rows));
    }
}

TEST_F(Shaping, BakerRendersEachGlyphOfATextOnceAndAsTheFacesDo) {
    using bd::gl::GlyphBaker;
    GlyphBaker baker(FontFaces::systemFiles());
    const std::string board = "\u0D9C\u0DCF\u0DBD\u0DCA\u0DBD\n\u0B95\u0BBE\u0BB2\u0BBF\nGalle";
    // Claimed glyphs are rendered elsewhere and left alone.
    const auto galle = faces->shape("Galle", true);
    baker.claim(GlyphBaker::key(galle[0].face, galle[0].index));
    baker.prepareText(board, true);
    baker.prepareText(board, true);  // asked twice, rendered once
    baker.waitIdle();
    std::size_t inked = 0;
    for (const char* line : {"\u0D9C\u0DCF\u0DBD\u0DCA\u0DBD", "\u0B95\u0BBE\u0BB2\u0BBF", "alle"})
        for (const auto& g : faces->shape(line, true)) {
            const auto key = GlyphBaker::key(g.face, g.index);
            const FontFaces::Bitmap expected = faces->render(g.face, g.index);
            auto got = baker.take(key);
            if (!got) {
                // Taken already: the same glyph came earlier in the board.
                continue;
            }
            EXPECT_EQ(got->width, expected.width);
            EXPECT_EQ(got->left, expected.left);
            EXPECT_EQ(got->top, expected.top);
            EXPECT_EQ(got->pixels, expected.pixels) << "glyph " << g.index << " of face " << g.face;
            inked += expected.pixels.empty() ? 0 : 1;
            EXPECT_FALSE(baker.take(key)) << "handed over once";
        }
    EXPECT_GE(inked, 8u);
    EXPECT_FALSE(baker.take(GlyphBaker::key(galle[0].face, galle[0].index))) << "the claimed G is not rendered";
}

// What a scene shows first goes ahead of what was asked for before it, and waiting for it does not
// wait for the rest.
TEST_F(Shaping, BakerRendersTextsAskedFirstBeforeTheRest) {
    using bd::gl::GlyphBaker;
    GlyphBaker baker(FontFaces::systemFiles());
    // Much to do before it: every letter of the Sinhala block, bold and regular, one text each.
    for (char32_t c = 0x0D85; c <= 0x0DF4; ++c) {
        std::string letter;
        letter += char(0xE0 | (c >> 12));
        letter += char(0x80 | ((c >> 6) & 0x3F));
        letter += char(0x80 | (c & 0x3F));
        baker.prepareText(letter, false);
        baker.prepareText(letter, true);
    }
    const std::string first = "Kandy 42";
    baker.prepareTextFirst(first, true);
    baker.waitFirst();
    for (const auto& g : faces->shape(first, true)) {
        if (faces->render(g.face, g.index).pixels.empty()) continue;  // the space
        EXPECT_TRUE(baker.take(GlyphBaker::key(g.face, g.index))) << "glyph " << g.index << " of the first text";
    }
    baker.waitIdle();
    const auto last = faces->shape("\u0DF4", false);
    ASSERT_FALSE(last.empty());
    EXPECT_TRUE(baker.take(GlyphBaker::key(last[0].face, last[0].index))) << "the rest is rendered too";
}

// Letters the baker has finished are in the atlas texture from the start of the next frame, before
// any text asks for them: put there in the middle of a frame, the upload would wait for the
// drawing already sent.
TEST(FontFrames, FinishedLettersAreInTheAtlasWhenTheFrameBegins) {
    testsupport::TempDir dir;
    bd::Engine engine(rendertest::drawingEngineConfig(dir.str()));
    std::string error;
    ASSERT_TRUE(rendertest::openOffscreenWindow(engine, 64, 64, error)) << error;
    bd::gl::Font font(256);
    std::vector<std::string> warnings;
    ASSERT_TRUE(font.load(FontFaces::systemFiles(), error, warnings)) << error;
    auto inked = [&] {
        std::vector<std::uint8_t> texels(256 * 256);
        glBindTexture(GL_TEXTURE_2D, font.texture());
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glGetTexImage(GL_TEXTURE_2D, 0, GL_RED, GL_UNSIGNED_BYTE, texels.data());
        return std::count_if(texels.begin(), texels.end(), [](std::uint8_t t) { return t > 128; });
    };
    ASSERT_EQ(inked(), 0);
    font.baker()->prepareText("Galle", true);
    font.baker()->waitIdle();
    font.beginFrame(false);
    EXPECT_GT(inked(), 100) << "the letters of Galle, inside their outlines";
    // Laid out afterwards, they are the ones placed (not empty, not placed again).
    const auto lines = font.layout("Galle", 48.0f, true, 0.0f);
    ASSERT_EQ(lines.size(), 1u);
    ASSERT_EQ(lines[0].glyphs.size(), 5u);
    for (const auto& g : lines[0].glyphs) EXPECT_GT(g.glyph->x1, g.glyph->x0);
}

// The driving scene with its boards, drawn offscreen.
class BoardTest : public ::testing::Test {
protected:
    static constexpr int kWidth = 640, kHeight = 360;
    void SetUp() override {
        engine = std::make_unique<bd::Engine>(rendertest::drawingEngineConfig(dir.str()));
        std::string error;
        window = rendertest::openOffscreenWindow(*engine, kWidth, kHeight, error);
        ASSERT_TRUE(window) << error;
        scenes::registerScenes(engine->scenes());
    }
    // A camera of its own, `back` metres in front of `object` and `down` below it, looking at it.
    void lookAt(const bd::SceneObject& object, bd::Vec3 forward, float back, float down) {
        auto& cam = engine->scene().createObject("boardCamera");
        const bd::Vec3 p = object.transform().position();
        cam.transform().setPosition(p + forward * back - bd::Vec3(0, down, 0));
        cam.transform().lookAt(p);
        cam.addComponent<bd::Camera>().depth = 100;
    }
    void keep(const std::string& name) {
        if (const char* out = std::getenv("BUSDRIVE_SHOT_DIR")) {
            window->requestScreenshot(std::string(out) + "/" + name + ".png");
            engine->frame(1.0 / 60.0);
            window->finishScreenshots();
        }
    }
    testsupport::TempDir dir;
    std::unique_ptr<bd::Engine> engine;
    bd::Window* window = nullptr;
};

TEST_F(BoardTest, FrontRouteBoardShowsTheRouteInSinhalaAboveTheEnglishLine) {
    progress::set(engine->prefs(), progress::keys::routeName, "r32k");
    ASSERT_TRUE(engine->loadSceneNow(scenes::kDrivingScene));
    bd::HeadlessRunner(*engine).run(5);
    bd::SceneObject* english = engine->scene().find("routeBoardFront");
    bd::SceneObject* sinhala = engine->scene().find("routeBoardFrontSinhala");
    ASSERT_TRUE(english && sinhala);
    EXPECT_EQ(english->getComponent<bd::TextMesh>()->text, "Colombo Katharagama")
        << "the English line as the game gives it";
    EXPECT_EQ(sinhala->getComponent<bd::TextMesh>()->text, "\u0D9A\u0DDC\u0DC5\u0DB9 - \u0D9A\u0DAD\u0DBB\u0D9C\u0DB8");
    EXPECT_GT(sinhala->transform().position().y, english->transform().position().y);

    const bd::Vec3 ahead = english->transform().rotation() * bd::Vec3(0, 0, -1);
    lookAt(*english, ahead, 1.6f, 0.3f);
    bd::HeadlessRunner(*engine).run(2);
    keep("route-board-sinhala");
}

TEST_F(BoardTest, TownBoardsReadSinhalaTamilAndEnglish) {
    ASSERT_TRUE(engine->loadSceneNow(scenes::kDrivingScene));
    bd::HeadlessRunner(*engine).run(2);
    bd::SceneObject* board = nullptr;
    for (bd::TextMesh* t : engine->scene().findAll<bd::TextMesh>())
        if (t->text.size() > 6 && t->text.substr(t->text.size() - 6) == "\nGalle") board = &t->object();
    ASSERT_TRUE(board) << "a town board for Galle";
    EXPECT_EQ(board->getComponent<bd::TextMesh>()->text,
              "\u0D9C\u0DCF\u0DBD\u0DCA\u0DBD\n\u0B95\u0BBE\u0BB2\u0BBF\nGalle");
    const bd::Vec3 facing = board->transform().rotation() * bd::Vec3(0, 0, -1);
    lookAt(*board, facing, 3.5f, 0.3f);
    bd::HeadlessRunner(*engine).run(2);
    keep("town-board");
}

// The loader's thread waits for the glyphs of the scene it built; the window (and its font) may
// go first when the game quits during a load, and that wait must still end cleanly.
TEST_F(BoardTest, QuittingWhileADriveLoadsLetsTheLoaderFinish) {
    ASSERT_TRUE(engine->loadSceneNow(scenes::kMenuScene));
    ASSERT_TRUE(engine->service<bd::SceneLoader>().loadAsync(scenes::kDrivingScene));
    engine.reset();
    SUCCEED();
}

}  // namespace
