// A world that comes after its interface: the phases a scene goes through (blank, hidden while its
// programs are compiled a share a frame, shown fading in), what resets them and what skips them;
// and the menu's garage, which comes that way in the real game.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/core/Engine.h"
#include "platform/gl/ProgramWarmUp.h"
#include "platform/gl/Window.h"
#include "platform/ui/SpriteShapes.h"
#include "scenes/SceneList.h"
#include "tests/render/GameWindowTest.h"

namespace {

using bd::gl::ProgramWarmUp;
using Phase = ProgramWarmUp::Phase;

constexpr float kFrame = 1.0f / 60.0f;

struct WarmUpTest : ::testing::Test {
    double clock = 0;
    ProgramWarmUp warm{[this] { return clock; }};
    const int scene = 0, otherScene = 0;
    const int programs[3] = {};
};

TEST_F(WarmUpTest, AWaitingWorldIsBlankThenHiddenUntilAFrameLacksNothingThenFadesIn) {
    EXPECT_EQ(warm.beginFrame(&scene, true, false, kFrame), Phase::Blank);
    EXPECT_FALSE(warm.admit(&programs[0], 0)) << "the first frame is the interface's alone";
    EXPECT_EQ(warm.fade(), 0.0f);

    // Each hidden frame lets in the first new program, and more while its budget lasts.
    EXPECT_EQ(warm.beginFrame(&scene, true, false, kFrame), Phase::Hidden);
    EXPECT_TRUE(warm.admit(&programs[0], 0));
    clock += ProgramWarmUp::kFrameBudgetMs + 1;  // its compile took the frame's budget
    EXPECT_FALSE(warm.admit(&programs[1], 0));
    EXPECT_TRUE(warm.admit(&programs[0], 0)) << "a program drawn before goes ahead";
    EXPECT_FALSE(warm.admit(&programs[0], 1)) << "the same program in another state is new";

    EXPECT_EQ(warm.beginFrame(&scene, true, false, kFrame), Phase::Hidden) << "the last frame was refused some";
    EXPECT_TRUE(warm.admit(&programs[0], 0));
    EXPECT_TRUE(warm.admit(&programs[1], 0));
    EXPECT_TRUE(warm.admit(&programs[0], 1)) << "cheap ones (found compiled) share a frame";
    EXPECT_TRUE(warm.admit(&programs[2], 0));

    // That frame was refused nothing: the world shows from now on, fading in over kFadeSeconds.
    EXPECT_EQ(warm.beginFrame(&scene, true, false, kFrame), Phase::Shown);
    EXPECT_GT(warm.fade(), 0.0f);
    EXPECT_LT(warm.fade(), 0.1f);
    EXPECT_TRUE(warm.admit(&programs[2], 7)) << "a shown world draws everything";
    int frames = 1;
    while (warm.fade() < 1.0f && frames < 100) {
        EXPECT_EQ(warm.beginFrame(&scene, true, false, kFrame), Phase::Shown);
        ++frames;
    }
    EXPECT_NEAR(frames * kFrame, ProgramWarmUp::kFadeSeconds, 2 * kFrame);
}

TEST_F(WarmUpTest, AWorldThatNeedNotWaitOrAWholeFrameShowsAtOnceAndANewSceneStartsAgain) {
    EXPECT_EQ(warm.beginFrame(&scene, false, false, kFrame), Phase::Shown) << "a drive shows its world at once";
    EXPECT_EQ(warm.fade(), 1.0f);
    EXPECT_TRUE(warm.admit(&programs[0], 0));

    EXPECT_EQ(warm.beginFrame(&otherScene, true, false, kFrame), Phase::Blank) << "another scene waits anew";
    EXPECT_EQ(warm.beginFrame(&otherScene, true, false, kFrame), Phase::Hidden);
    EXPECT_EQ(warm.beginFrame(&otherScene, true, true, kFrame), Phase::Shown) << "a screenshot shows everything";
    EXPECT_EQ(warm.fade(), 1.0f);
    EXPECT_EQ(warm.beginFrame(&otherScene, true, false, kFrame), Phase::Shown);

    EXPECT_EQ(warm.beginFrame(&scene, true, true, kFrame), Phase::Shown) << "even in a scene's first frame";
}

// The garage of the menu: nothing of it in the first frame (the interface shows at once), then it
// comes within a few frames and is whole once it has faded in.
struct MenuBackdrop : rendertest::GameWindowTest {
    void SetUp() override { openGame(320, 180); }
};

TEST_F(MenuBackdrop, TheGarageComesAfterTheInterfaceWithinAFewFrames) {
    ASSERT_TRUE(engine->loadSceneNow(scenes::kMenuScene));
    engine->frame(1.0 / 60.0);
    EXPECT_EQ(window->lastTriangles(), 0u) << "the first frame draws only the interface";
    int frames = 1;
    while (window->lastTriangles() == 0 && frames < 60) {
        engine->frame(1.0 / 60.0);
        ++frames;
    }
    EXPECT_GT(window->lastTriangles(), 1000u) << "the garage shows after " << frames << " frames";
    EXPECT_LT(frames, 30);
}

// While the garage is hidden the renderer compiles the shapes of the menu's scene, among them the
// drive's pedals and wheel (so the drive's first frame need not); a shape that does not compile is
// passed over, and the garage still comes.
TEST_F(MenuBackdrop, TheDrivesShapesAreAmongTheMenusAndABrokenShapeHoldsNothingBack) {
    ASSERT_TRUE(engine->loadSceneNow(scenes::kMenuScene));
    auto& shapes = engine->scene().service<bd::SpriteShapes>();
    EXPECT_NE(shapes.find("wheel"), nullptr);
    EXPECT_NE(shapes.find("pedal"), nullptr);
    shapes.add("broken", "d = undefinedName;");
    int frames = 0;
    do {
        engine->frame(1.0 / 60.0);
        ++frames;
    } while (window->lastTriangles() == 0 && frames < 60);
    EXPECT_GT(window->lastTriangles(), 1000u) << "the garage shows after " << frames << " frames";
}

}  // namespace
