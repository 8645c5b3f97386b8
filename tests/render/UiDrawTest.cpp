// How the interface is drawn: elements show in their own order though the quads of a screen share
// one draw per kind, an opaque plain panel hides what lies under it (and nothing beyond its edge),
// the built-in shapes keep their outlines in their shared programs, a picture from a file shows
// (its program built when first needed), the first frame drawn with one program shows what the
// frames after it show with their own, and a glyph's quad is cut to the part its letter's edge
// can reach.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/Scene.h"
#include "platform/gl/Font.h"
#include "platform/gl/FontFaces.h"
#include "platform/gl/Screenshot.h"
#include "platform/gl/UiRenderer.h"
#include "platform/gl/Window.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"
#include "tests/render/OffscreenWindow.h"
#include "tests/support/TempDir.h"

namespace {

constexpr int kWidth = 640;
constexpr int kHeight = 360;

struct Rgb {
    float r, g, b;
};

// A scene with nothing but one canvas laid out in window pixels, no camera: every draw is the
// interface's.
class UiDrawTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine = std::make_unique<bd::Engine>(rendertest::drawingEngineConfig(dir.str()));
        std::string error;
        window = rendertest::openOffscreenWindow(*engine, kWidth, kHeight, error);
        ASSERT_TRUE(window) << error;
        auto made = engine->makeScene("interface");
        scene = made.get();
        scene->service<bd::EventSystem>();
        canvas = &scene->createObject("canvas");
        canvas->addComponent<bd::Canvas>().referenceResolution = {float(kWidth), float(kHeight)};
        engine->setScene(std::move(made));
    }

    // An element from its bottom-left corner, window pixels.
    bd::SceneObject& element(const std::string& name, bd::Vec2 at, bd::Vec2 size) {
        auto& o = scene->createObject(name, canvas);
        o.addComponent<bd::RectTransform>().place({0, 0}, at, size, {0, 0});
        return o;
    }
    bd::Image& image(const std::string& name, bd::Vec2 at, bd::Vec2 size, const char* sprite, bd::Vec4 color) {
        auto& i = element(name, at, size).addComponent<bd::Image>();
        i.sprite = sprite;
        i.color = color;
        return i;
    }
    bd::Text& text(const std::string& name, bd::Vec2 at, bd::Vec2 size, const std::string& words, float fontSize) {
        auto& t = element(name, at, size).addComponent<bd::Text>();
        t.text = words;
        t.fontSize = fontSize;
        t.alignment = bd::TextAnchor::MiddleLeft;
        return t;
    }

    void capture() {
        // The first frame renders the glyphs; the picture is the frame after it.
        engine->frame(1.0 / 60.0);
        pixels = window->capture();
    }
    // Window pixel, origin bottom-left.
    Rgb at(int x, int y) const {
        const std::size_t i = (std::size_t(kHeight - 1 - y) * kWidth + std::size_t(x)) * 3;
        return {pixels[i] / 255.0f, pixels[i + 1] / 255.0f, pixels[i + 2] / 255.0f};
    }
    // The brightest pixel of a window rectangle.
    float brightest(int x0, int y0, int x1, int y1) const {
        float most = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x) {
                const Rgb p = at(x, y);
                most = std::max(most, (p.r + p.g + p.b) / 3.0f);
            }
        return most;
    }

    testsupport::TempDir dir;
    std::unique_ptr<bd::Engine> engine;
    bd::Window* window = nullptr;
    bd::Scene* scene = nullptr;
    bd::SceneObject* canvas = nullptr;
    std::vector<std::uint8_t> pixels;
};

TEST_F(UiDrawTest, ElementsShowInTheirOrderWhileAScreenTakesOneDrawPerKind) {
    // Three layers that overlap, the last of the same kind as the first: it must not be drawn
    // with the first, under the middle one.
    image("red", {20, 20}, {200, 100}, "", {1, 0, 0, 0.8f});
    image("green", {120, 40}, {150, 60}, "rounded", {0, 1, 0, 1});
    image("blue", {200, 50}, {100, 40}, "", {0, 0, 1, 0.9f});
    // A row of buttons with captions away from them: one draw for the faces, one for the letters.
    for (int i = 0; i < 10; ++i) {
        const bd::Vec2 at{20.0f + 60.0f * float(i), 200.0f};
        image("face", at, {50, 40}, "rounded", {0.3f, 0.3f, 0.3f, 1});
        text("caption", at + bd::Vec2(14, 0), {36, 40}, "B", 24.0f);
    }
    capture();

    const Rgb greenOverRed = at(150, 70), blueOverGreen = at(240, 70), redAlone = at(60, 70);
    EXPECT_GT(greenOverRed.g, 0.95f);
    EXPECT_LT(greenOverRed.r, 0.05f);
    EXPECT_GT(blueOverGreen.b, 0.85f);
    EXPECT_LT(blueOverGreen.g, 0.15f);
    EXPECT_GT(redAlone.r, 0.75f);
    for (int i = 0; i < 10; ++i) {
        const int x = 20 + 60 * i;
        EXPECT_GT(brightest(x + 14, 205, x + 40, 235), 0.8f) << "the caption on button " << i;
        EXPECT_NEAR(at(x + 4, 220).r, 0.3f, 0.01f) << "the face of button " << i;
    }
    // Red; the green and every button face; blue; the letters.
    EXPECT_EQ(window->lastDrawCalls(), 4);
}

TEST_F(UiDrawTest, AnOpaquePanelHidesWhatIsUnderItAndNothingBeyondItsEdge) {
    const bd::Vec4 coverColor{0.2f, 0.4f, 0.6f, 1.0f};
    image("under", {320, 120}, {60, 40}, "rounded", {1, 1, 0, 1});
    // Text whose rectangle lies on the panel but whose one long word runs on past its right edge.
    text("overflowing", {420, 200}, {60, 30}, "WWWWWWWWWW", 24.0f);
    image("cover", {300, 100}, {200, 150}, "", coverColor);
    image("over", {450, 110}, {100, 30}, "", {1, 1, 1, 0.5f});
    capture();

    for (const auto& [x, y] : std::vector<std::pair<int, int>>{{350, 140}, {310, 240}, {400, 180}}) {
        const Rgb p = at(x, y);
        EXPECT_NEAR(p.r, coverColor.r, 1.5f / 255) << x << "," << y;
        EXPECT_NEAR(p.g, coverColor.g, 1.5f / 255) << x << "," << y;
        EXPECT_NEAR(p.b, coverColor.b, 1.5f / 255) << x << "," << y;
    }
    EXPECT_LT(brightest(420, 200, 495, 230), 0.5f) << "the letters on the panel are under it";
    EXPECT_GT(brightest(505, 200, 600, 230), 0.8f) << "the letters past its edge show";
    const Rgb halfOver = at(470, 125);
    EXPECT_NEAR(halfOver.r, (coverColor.r + 1.0f) / 2, 2.0f / 255) << "what comes after the panel blends over it";
    EXPECT_NEAR(halfOver.b, (coverColor.b + 1.0f) / 2, 2.0f / 255);
}

TEST_F(UiDrawTest, BuiltInShapesKeepTheirOutlinesWhileSharingTwoDraws) {
    // Each shape red on the window's plain background, 80 pixels square (the bar 120 by 40); the points are
    // offsets from the shape's centre, up and right, and whether the shape covers them.
    struct Point {
        int dx, dy;
        bool covered;
    };
    struct Shape {
        const char* sprite;
        bd::Vec2 size;
        std::vector<Point> points;
    };
    const std::vector<Shape> shapes = {
        {"rounded", {80, 80}, {{0, 0, true}, {-38, 0, true}, {-39, -39, false}, {36, 36, false}}},
        // A circle fills its disc, a little darker towards its foot, and leaves the corners clear.
        {"circle", {80, 80}, {{0, 0, true}, {0, -37, true}, {0, 37, true}, {-33, -33, false}, {38, 38, false}}},
        // A ring is a band round the circle of 0.84 of its radius, clear in the middle.
        {"ring", {80, 80}, {{0, 0, false}, {34, 0, true}, {0, -34, true}, {-20, 0, false}, {39, 0, false}}},
        // An arrow: its broad head to the left (the right arrow mirrored), its narrow shaft behind.
        {"arrow_left", {80, 80}, {{-6, 22, true}, {6, 22, false}, {-24, 0, true}, {20, 0, true}, {-36, 0, false}}},
        {"arrow_right", {80, 80}, {{6, 22, true}, {-6, 22, false}, {24, 0, true}, {-20, 0, true}, {36, 0, false}}},
        // A bar is rounded as far as its height allows: its ends are half circles.
        {"bar", {120, 40}, {{0, 0, true}, {-58, 0, true}, {-58, 18, false}, {58, -18, false}, {40, 18, true}}},
    };
    std::vector<bd::Vec2> centres;
    for (std::size_t i = 0; i < shapes.size(); ++i) {
        const bd::Vec2 at{10.0f + 100.0f * float(i % 5), 20.0f + 140.0f * float(i / 5)};
        image(shapes[i].sprite, at, shapes[i].size, shapes[i].sprite, {1, 0, 0, 1});
        centres.push_back(at + shapes[i].size * 0.5f);
    }
    capture();

    const Rgb background = at(kWidth - 5, kHeight - 5);
    ASSERT_GT(background.g, 0.3f);
    for (std::size_t i = 0; i < shapes.size(); ++i)
        for (const Point& p : shapes[i].points) {
            const Rgb c = at(int(centres[i].x) + p.dx, int(centres[i].y) + p.dy);
            if (p.covered)
                EXPECT_TRUE(c.r > 0.75f && c.g < 0.05f) << shapes[i].sprite << " at " << p.dx << "," << p.dy;
            else
                EXPECT_NEAR(c.g, background.g, 0.02f) << shapes[i].sprite << " at " << p.dx << "," << p.dy;
        }
    // The circle's foot is darker than its head.
    const Rgb foot = at(int(centres[1].x), int(centres[1].y) - 37), head = at(int(centres[1].x), int(centres[1].y) + 37);
    EXPECT_LT(foot.r, head.r - 0.1f);
    // Rounded boxes and bars in one draw, circles, rings and arrows in another.
    EXPECT_EQ(window->lastDrawCalls(), 2);
}

TEST_F(UiDrawTest, TheFirstFrameShowsWhatEveryFrameAfterItShows) {
    // The first frame draws panels, text, rounded boxes and bars with one program and the frames
    // after it move them to their own a kind at a time: every frame must show the same pixels.
    // Edges off the pixel grid and half-clear colours show any step done differently.
    image("opaque", {10.5f, 10.25f}, {200.3f, 120.6f}, "", {0.2f, 0.4f, 0.6f, 1});
    image("clear", {150.7f, 60.2f}, {180, 90.5f}, "", {0.9f, 0.5f, 0.1f, 0.45f});
    image("box", {260.3f, 150.6f}, {121.5f, 61.3f}, "rounded", {0.1f, 0.8f, 0.3f, 0.7f});
    image("bar", {400.4f, 40.7f}, {200.2f, 33.3f}, "bar", {0.8f, 0.8f, 0.9f, 1});
    text("words", {30.3f, 200.6f}, {400, 60}, "Colombo Fort 27000", 31.0f);
    text("small", {420.6f, 250.2f}, {200, 30}, "Galle", 13.0f);
    capture();
    const std::vector<std::uint8_t> first = pixels;
    for (int frame = 0; frame < 6; ++frame) {
        engine->frame(1.0 / 60.0);
        EXPECT_EQ(window->capture(), first) << "frame " << frame + 3;
    }
}

TEST_F(UiDrawTest, APictureFromAFileShowsTintedByItsColour) {
    // Blue on the left, yellow on the right; drawn half bright, and next to a plain panel.
    const std::string file = dir.str() + "/picture.png";
    std::vector<std::uint8_t> rgb;
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 4; ++x)
            for (std::uint8_t part : x < 2 ? std::vector<std::uint8_t>{0, 0, 255} : std::vector<std::uint8_t>{255, 255, 0})
                rgb.push_back(part);
    ASSERT_TRUE(bd::gl::writePng(file, rgb, 4, 2));
    image("panel", {20, 20}, {100, 100}, "", {0, 1, 0, 1});
    image("picture", {200, 100}, {200, 100}, "", {0.5f, 0.5f, 0.5f, 1}).imageFile = file;
    capture();

    const Rgb left = at(230, 150), right = at(370, 150), panel = at(70, 70);
    EXPECT_NEAR(left.b, 0.5f, 0.02f);
    EXPECT_LT(left.r + left.g, 0.05f);
    EXPECT_NEAR(right.r, 0.5f, 0.02f);
    EXPECT_NEAR(right.g, 0.5f, 0.02f);
    EXPECT_LT(right.b, 0.02f);
    EXPECT_GT(panel.g, 0.95f);
}

// The distance field at (x, y) texels from the bitmap's top-left corner, filtered as the driver
// filters it (linear, clamped at the edges); 0..1.
float fieldAt(const bd::gl::FontFaces::Bitmap& b, float x, float y) {
    auto texel = [&](int tx, int ty) {
        tx = std::clamp(tx, 0, b.width - 1);
        ty = std::clamp(ty, 0, b.height - 1);
        return float(b.pixels[std::size_t(ty) * std::size_t(b.width) + std::size_t(tx)]) / 255.0f;
    };
    const float fx = x - 0.5f, fy = y - 0.5f;
    const int x0 = int(std::floor(fx)), y0 = int(std::floor(fy));
    const float ax = fx - float(x0), ay = fy - float(y0);
    const float top = texel(x0, y0) * (1 - ax) + texel(x0 + 1, y0) * ax;
    const float bottom = texel(x0, y0 + 1) * (1 - ax) + texel(x0 + 1, y0 + 1) * ax;
    return top * (1 - ay) + bottom * ay;
}

TEST(GlyphReach, CutsOnlyTheClearMarginOfAGlyphAtAnySize) {
    using bd::gl::FontFaces;
    FontFaces faces;
    std::string error;
    std::vector<std::string> warnings;
    ASSERT_TRUE(faces.load(FontFaces::systemFiles(), error, warnings)) << error;
    for (bool bold : {false, true})
        for (const FontFaces::ShapedGlyph& s : faces.shape("Wgo.|_@\u0D9A\u0B95", bold)) {
            const FontFaces::Bitmap b = faces.render(s.face, s.index);
            ASSERT_GT(b.width, 0);
            bd::gl::Font::Glyph g;
            g.x0 = float(b.left);
            g.x1 = float(b.left + b.width);
            g.y1 = float(b.top);
            g.y0 = float(b.top - b.height);
            g.u0 = 0, g.u1 = 1, g.v0 = 0, g.v1 = 1;
            bd::gl::Font::findInk(g, b);
            // From 8-pixel captions to a letter drawn at twice the bake size.
            for (float pixelsPerTexel : {1.0f / 6, 0.3f, 0.5f, 1.0f, 2.0f}) {
                const auto reach = bd::gl::UiRenderer::glyphReach(g, pixelsPerTexel);
                int leftOut = 0;
                for (float y = 0; y <= float(b.height); y += 0.25f)
                    for (float x = 0; x <= float(b.width); x += 0.25f) {
                        const float alpha = std::clamp(
                            (fieldAt(b, x, y) - 0.5f) * 12.0f * pixelsPerTexel + 0.5f, 0.0f, 1.0f);
                        const float px = float(b.left) + x, py = float(b.top) - y;
                        const bool inside =
                            px >= reach.lo.x && px <= reach.hi.x && py >= reach.lo.y && py <= reach.hi.y;
                        if (alpha > 0.0f && !inside) ++leftOut;
                    }
                EXPECT_EQ(leftOut, 0) << "glyph " << s.index << " at " << pixelsPerTexel << " pixels per texel";
            }
            // The field's margin is six texels a side: a caption's quad leaves a good part of it out.
            const auto small = bd::gl::UiRenderer::glyphReach(g, 0.4f);
            const float full = (g.x1 - g.x0) * (g.y1 - g.y0);
            EXPECT_LT((small.hi.x - small.lo.x) * (small.hi.y - small.lo.y), 0.85f * full) << "glyph " << s.index;
        }
}

}  // namespace
