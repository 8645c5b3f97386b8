// The frame-rate readout: off at start, F3 shows it at the bottom centre of the picture and F3
// again hides it.
#include <gtest/gtest.h>

#include <SDL2/SDL.h>

#include <cstdint>
#include <memory>
#include <string>

#include "platform/core/Engine.h"
#include "platform/core/FrameClock.h"
#include "platform/core/HeadlessRunner.h"
#include "platform/gl/Window.h"
#include "scenes/SceneList.h"
#include "tests/support/TempDir.h"

namespace {

void pressKey(SDL_Keycode key) {
    for (Uint32 type : {SDL_KEYDOWN, SDL_KEYUP}) {
        SDL_Event e{};
        e.type = type;
        e.key.keysym.sym = key;
        e.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
        SDL_PushEvent(&e);
    }
}

TEST(FrameRateReadout, F3ShowsAndHidesItAtTheBottomCentre) {
    constexpr int w = 640, h = 360;
    testsupport::TempDir dir;
    bd::Engine engine(bd::EngineConfig{.dataDir = dir.str(), .headless = false, .echoLog = false});
    bd::WindowConfig wc;
    wc.width = w;
    wc.height = h;
    wc.offscreen = true;
    std::string error;
    auto opened = bd::Window::open(engine, wc, error);
    ASSERT_TRUE(opened) << error;
    bd::Window& window = engine.installService(std::move(opened));
    scenes::registerScenes(engine.scenes());
    ASSERT_TRUE(engine.loadSceneNow(scenes::kTestTrackScene));
    bd::HeadlessRunner(engine).run(5);
    EXPECT_FALSE(window.frameRateVisible());
    EXPECT_GT(engine.service<bd::FrameClock>().frames(), 3u) << "the window's frames are timed";

    // The strip along the bottom centre where the readout goes.
    auto strip = [&] {
        const auto pixels = window.capture();
        std::vector<std::uint8_t> out;
        for (int y = h - 14; y < h - 4; ++y)
            for (int x = w / 2 - 60; x < w / 2 + 60; ++x)
                for (int c = 0; c < 3; ++c)
                    out.push_back(pixels[(std::size_t(y) * w + std::size_t(x)) * 3 + std::size_t(c)]);
        return out;
    };
    const auto off = strip();
    pressKey(SDLK_F3);
    engine.frame(1.0 / 60.0);
    EXPECT_TRUE(window.frameRateVisible());
    // The readout's glyphs are baked on the glyph thread behind the scene's own texts; on a busy
    // machine they reach the atlas a few frames after the box. Its dark backing alone darkens the
    // strip by a third of what lies under it (dark asphalt here), so a change of 15 counts.
    int changed = 0;
    for (int frame = 0; frame < 30 && changed <= 100; ++frame) {
        if (frame > 0) engine.frame(1.0 / 60.0);
        const auto on = strip();
        changed = 0;
        for (std::size_t i = 0; i < on.size(); ++i) changed += std::abs(int(on[i]) - int(off[i])) > 15;
    }
    EXPECT_GT(changed, 100) << "the readout is drawn there";
    pressKey(SDLK_F3);
    engine.frame(1.0 / 60.0);
    EXPECT_FALSE(window.frameRateVisible());
}

}  // namespace
