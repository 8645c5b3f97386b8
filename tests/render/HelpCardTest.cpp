// The controls card F1 shows lies wholly on the screen with its title and every line of its text,
// in the usual window and in small ones: its edges stand inside the picture with a margin.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "driving/BusControls.h"
#include "platform/core/Engine.h"
#include "platform/core/Scene.h"
#include "platform/gl/Window.h"
#include "platform/render/RenderSettings.h"
#include "tests/support/TempDir.h"

namespace {

TEST(HelpCard, FitsTheWindowWithItsTitle) {
    const struct { int width, height; } sizes[] = {{1280, 720}, {800, 600}, {640, 360}};
    for (const auto& size : sizes) {
        const int w = size.width, h = size.height;
        SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h));
        testsupport::TempDir dir;
        bd::Engine engine(bd::EngineConfig{.dataDir = dir.str(), .headless = false, .echoLog = false});
        bd::WindowConfig wc;
        wc.width = w;
        wc.height = h;
        wc.offscreen = true;
        wc.controls = busControls();
        std::string error;
        auto opened = bd::Window::open(engine, wc, error);
        ASSERT_TRUE(opened) << error;
        bd::Window& window = engine.installService(std::move(opened));
        auto scene = engine.makeScene("empty");
        scene->service<bd::RenderSettings>().fogColor = {1, 1, 1};  // a white picture behind the card
        engine.setScene(std::move(scene));
        window.setHelpVisible(true);
        engine.frame(1.0 / 60.0);
        std::vector<std::uint8_t> pixels;
        auto at = [&](int x, int y, int c) {
            return int(pixels[(std::size_t(y) * w + std::size_t(x)) * 3 + std::size_t(c)]);
        };
        auto yellow = [&](int x, int y) { return at(x, y, 0) > 200 && at(x, y, 1) > 150 && at(x, y, 2) < 110; };
        // The glyphs are baked on the glyph thread: on a busy machine the title comes a few frames late.
        for (int frame = 0; frame < 30; ++frame) {
            if (frame > 0) engine.frame(1.0 / 60.0);
            pixels = window.capture();
            int found = 0;
            for (int i = 0; i < w * h && found < 20; ++i) found += yellow(i % w, i / w);
            if (found >= 20) break;
        }
        // The dimmed white round the card is light grey; the card itself is near black.
        ASSERT_GT(at(2, 2, 0), 60) << "the screen round the card";
        int top = -1, bottom = -1;
        for (int y = 0; y < h; ++y)
            if (at(w / 2, y, 0) < 45 && at(w / 2, y, 2) < 60) {
                if (top < 0) top = y;
                bottom = y;
            }
        ASSERT_GE(top, 0) << "no card";
        EXPECT_GE(top, h / 50) << "the card runs off the top";
        EXPECT_LE(bottom, h - 1 - h / 50) << "the card runs off the bottom";
        EXPECT_GT(bottom - top, h / 2) << "the card is the size of the list";
        int left = -1, right = -1;
        for (int x = 0; x < w; ++x)
            if (at(x, h / 2, 0) < 45 && at(x, h / 2, 2) < 60) {
                if (left < 0) left = x;
                right = x;
            }
        EXPECT_GE(left, w / 50) << "the card runs off the left";
        EXPECT_LE(right, w - 1 - w / 50) << "the card runs off the right";
        // No text runs out of the card: round it is only the dimmed white (light grey).
        int spilt = 0;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                if ((x < left || x > right || y < top || y > bottom) && at(x, y, 0) > 160 && at(x, y, 1) > 160) ++spilt;
        EXPECT_EQ(spilt, 0) << "pixels of text outside the card";
        // The yellow title lies on the card.
        int titleRows = 0;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                if (yellow(x, y)) {
                    ++titleRows;
                    EXPECT_GT(y, top);
                    EXPECT_LT(y, bottom);
                    x = w;
                }
        EXPECT_GT(titleRows, 5) << "the title is drawn";
    }
}

}  // namespace
