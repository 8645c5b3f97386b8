// The interface hides the 3D view only behind a shown, plain, nearly opaque image over the whole screen.
#include <gtest/gtest.h>

#include "platform/ui/ScreenCover.h"
#include "tests/ui/UiFixture.h"

namespace {

// Puts elements on the fixture's canvas and asks bd::ScreenCover::hidesScene whether they cover a
// 1280 by 720 screen. The first test reshapes one panel through a table of cases. The second adds
// elements that stay in the scene, so its later checks run with the earlier ones still present.
class ScreenCoverTest : public ::testing::Test, public uitest::UiFixture {
protected:
    void SetUp() override { events(); }  // as every drawn scene has
};

TEST_F(ScreenCoverTest, OnlyAFullScreenNearlyOpaquePlainImageHidesTheScene) {
    auto& panel = scene().createObject("loadingPanel", canvas);
    auto& rect = panel.addComponent<bd::RectTransform>();
    rect.stretch();
    auto& image = panel.addComponent<bd::Image>();
    struct Case {
        const char* what;
        float alpha;
        const char* sprite;
        float inset;
        bool active;
        bool hides;
    } const cases[] = {
        {"the loading panel", 0.97f, "", 0.0f, true, true},
        {"fully opaque", 1.0f, "", 0.0f, true, true},
        {"a dim layer lets the scene through", 0.6f, "", 0.0f, true, false},
        {"rounded corners show the scene", 1.0f, "rounded", 0.0f, true, false},
        {"a margin shows the scene", 1.0f, "", 8.0f, true, false},
        {"hidden", 1.0f, "", 0.0f, false, false},
    };
    // Each pass sets all the properties the table varies, so no case inherits its alpha, sprite,
    // inset or active state from the one before.
    for (const Case& c : cases) {
        image.color = {0.02f, 0.03f, 0.05f, c.alpha};
        image.sprite = c.sprite;
        rect.stretch(c.inset);
        panel.setActive(c.active);
        EXPECT_EQ(bd::ScreenCover::hidesScene(scene(), 1280, 720), c.hides) << c.what;
    }
}

TEST_F(ScreenCoverTest, ANearlyOpaqueButtonOrTurnedPanelDoesNotHideIt) {
    auto& b = button("bigButton", {0.5f, 0.5f}, {0, 0}, {4000, 4000});
    b.getComponent<bd::Image>()->color.a = 1.0f;
    EXPECT_FALSE(bd::ScreenCover::hidesScene(scene(), 1280, 720));
    auto& turned = scene().createObject("turned", canvas);
    auto& rect = turned.addComponent<bd::RectTransform>();
    rect.place({0.5f, 0.5f}, {0, 0}, {4000, 4000});
    // Even turned, the 4000 square reaches at least 2000 from its centre, far beyond the screen's
    // half-diagonal of about 734. The refusal therefore comes from the turn, not from an uncovered
    // corner.
    rect.rotation = 20.0f;
    turned.addComponent<bd::Image>();
    EXPECT_FALSE(bd::ScreenCover::hidesScene(scene(), 1280, 720));
    rect.rotation = 0.0f;
    EXPECT_TRUE(bd::ScreenCover::hidesScene(scene(), 1280, 720));  // square to the screen, it does
}

}  // namespace
