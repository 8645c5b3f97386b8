// Pointer routing as the drawn ui needs it: the topmost element under a press takes it, hidden and
// non-interactable elements take nothing, two fingers hold two controls at once, and the layout
// scales with the window.
#include <gtest/gtest.h>

#include "tests/ui/UiFixture.h"

namespace {

using bd::Vec2;

class EventRoutingTest : public ::testing::Test, public uitest::UiFixture {};

TEST_F(EventRoutingTest, TopmostShownInteractableElementTakesThePress) {
    int back = 0, front = 0;
    auto& lower = button("lower", {0.5f, 0.5f}, {0, 0}, {200, 200});
    auto& upper = button("upper", {0.5f, 0.5f}, {50, 0}, {200, 200});
    lower.getComponent<bd::Button>()->onClick.push_back([&] { ++back; });
    upper.getComponent<bd::Button>()->onClick.push_back([&] { ++front; });
    auto tap = [&](Vec2 p) {
        events().pointerDown(0, p);
        events().pointerUp(0, p);
        engine->frame(1.0 / 60.0);
    };
    tap({640, 360});  // both overlap here: the later one is on top
    EXPECT_EQ(front, 1);
    EXPECT_EQ(back, 0);
    tap({560, 360});  // only the lower one
    EXPECT_EQ(back, 1);

    upper.setActive(false);  // hidden: the press falls through to what lies under it
    tap({640, 360});
    EXPECT_EQ(back, 2);
    EXPECT_EQ(front, 1);

    upper.setActive(true);
    upper.getComponent<bd::Button>()->interactable = false;  // disabled: swallows, gets nothing
    tap({640, 360});
    EXPECT_EQ(front, 1);
    EXPECT_EQ(back, 2);
    EXPECT_EQ(events().raycast({640, 360})->object().name, "upper");
}

TEST_F(EventRoutingTest, HiddenParentHidesItsChildrenFromPointers) {
    auto& panel = scene().createObject("panel", canvas);
    panel.addComponent<bd::RectTransform>().stretch();
    auto& child = button("child", {0.5f, 0.5f}, {0, 0}, {100, 100}, &panel);
    int clicks = 0;
    child.getComponent<bd::Button>()->onClick.push_back([&] { ++clicks; });
    panel.setActive(false);
    events().pointerDown(0, {640, 360});
    events().pointerUp(0, {640, 360});
    engine->frame(1.0 / 60.0);
    EXPECT_EQ(clicks, 0);
    EXPECT_EQ(events().raycast({640, 360}), nullptr);
}

TEST_F(EventRoutingTest, TwoFingersHoldTwoControlsAndReleaseEachOnItsOwn) {
    Counts pedal, wheel;
    counted("accelerator", {1, 0}, {-100, 120}, {100, 180}, pedal);
    counted("steerwheel", {0, 0}, {160, 160}, {240, 240}, wheel);
    events().pointerDown(1, {1180, 120});
    events().pointerDown(2, {160, 160});
    events().pointerMove(2, {200, 220});
    events().pointerMove(1, {1185, 125});
    engine->frame(1.0 / 60.0);
    EXPECT_EQ(pedal.down, 1);
    EXPECT_EQ(wheel.down, 1);
    EXPECT_EQ(wheel.drag, 1);
    EXPECT_EQ(pedal.drag, 1);
    // A drag off the wheel still belongs to the wheel; lifting finger 2 leaves the pedal held.
    events().pointerMove(2, {700, 500});
    events().pointerUp(2, {700, 500});
    engine->frame(1.0 / 60.0);
    EXPECT_EQ(wheel.drag, 2);
    EXPECT_EQ(wheel.up, 1);
    EXPECT_EQ(pedal.up, 0);
    EXPECT_EQ(events().pressedObject(1)->name, "accelerator");
    events().pointerUp(1, {1185, 125});
    engine->frame(1.0 / 60.0);
    EXPECT_EQ(pedal.up, 1);
}

struct ScaleCase {
    int width, height;
};

TEST_F(EventRoutingTest, LayoutScalesWithTheWindow) {
    const ScaleCase cases[] = {{1280, 720}, {1920, 1080}, {640, 360}, {1024, 768}, {2560, 1080}, {720, 1280}};
    auto& corner = button("pedal", {1, 0}, {-100, 120}, {100, 180});
    auto& centre = button("title", {0.5f, 1.0f}, {0, -50}, {300, 60});
    auto* cornerRect = corner.getComponent<bd::RectTransform>();
    auto* centreRect = centre.getComponent<bd::RectTransform>();
    for (const ScaleCase& c : cases) {
        engine->setScreenSize(c.width, c.height);
        float k = canvas->getComponent<bd::Canvas>()->scaleFactor();
        float expectedK = std::min(float(c.width) / 1280.0f, float(c.height) / 720.0f);
        EXPECT_NEAR(k, expectedK, 1e-4f) << c.width << "x" << c.height;
        // Anchored to the bottom-right corner: the same reference distance from it, scaled.
        Vec2 pivot = cornerRect->screenPivot();
        EXPECT_NEAR(pivot.x, float(c.width) - 100.0f * k, 0.01f);
        EXPECT_NEAR(pivot.y, 120.0f * k, 0.01f);
        auto corners = cornerRect->screenCorners();
        EXPECT_NEAR(corners[2].x - corners[0].x, 100.0f * k, 0.01f);
        EXPECT_NEAR(corners[2].y - corners[0].y, 180.0f * k, 0.01f);
        // Anchored at the top centre.
        EXPECT_NEAR(centreRect->screenPivot().x, float(c.width) * 0.5f, 0.01f);
        EXPECT_NEAR(centreRect->screenPivot().y, float(c.height) - 50.0f * k, 0.01f);
        // A press at the scaled position reaches the element.
        EXPECT_EQ(events().raycast(pivot), corner.getComponent<bd::Image>());
    }
}

}  // namespace
