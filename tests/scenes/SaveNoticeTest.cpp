// The save notice as the player meets it in the real scenes: the banner says why progress cannot be
// saved, a damaged save file's recovery is told, and quitting with unsaved progress (the menu's
// quit button, or closing the window) asks first; the question's buttons are pressed through
// pointer events at their place on the screen.
#include <fstream>
#include <memory>
#include <string>

#include "platform/core/Scene.h"
#include "platform/store/PrefStore.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"
#include "scenes/ui/SaveNotice.h"
#include "tests/scenes/SceneFixture.h"

namespace {

class SaveNoticeTest : public scenetest::SceneTest {
protected:
    static constexpr double kFrame = 1.0 / 60.0;

    void SetUp() override {
        SaveNotice::askWhenHeadless = true;
        SaveNotice::recoveryShownSeconds = 0.0f;
        SceneTest::SetUp();
    }
    void TearDown() override {
        SceneTest::TearDown();
        otherCopy.reset();
        SaveNotice::askWhenHeadless = false;
        SaveNotice::recoveryShownSeconds = 0.0f;
    }
    std::string storePath() const { return (dir.path() / "prefs.sqlite").string(); }
    // Another copy of the game holding the profile, opened before this one (which comes next).
    void openAnotherCopy() {
        engine.reset();
        otherLog.setEcho(false);
        otherCopy = std::make_unique<bd::PrefStore>(storePath(), otherLog);
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) engine->frame(kFrame);
    }
    bool shown(const std::string& name) {
        bd::SceneObject* o = scene->find(name);
        return o && o->activeInHierarchy();
    }
    std::string bannerText() { return scene->find("saveNoticeText")->getComponent<bd::Text>()->text; }
    // Presses and releases at the middle of control `name`, as a finger does, then runs a frame.
    void tap(const std::string& name) {
        bd::SceneObject* o = scene->find(name);
        ASSERT_TRUE(o && o->activeInHierarchy()) << name << " is not on screen";
        const auto c = o->getComponent<bd::RectTransform>()->screenCorners();
        const bd::Vec2 middle = (c[0] + c[2]) * 0.5f;
        auto& events = scene->service<bd::EventSystem>();
        bd::Graphic* hit = events.raycast(middle);
        bool onControl = false;
        for (bd::SceneObject* p = hit ? &hit->object() : nullptr; p; p = p->parent()) onControl = onControl || p == o;
        ASSERT_TRUE(onControl) << name << " is covered by " << (hit ? hit->object().name : "nothing");
        events.pointerDown(0, middle);
        events.pointerUp(0, middle);
        engine->frame(kFrame);
    }

    bd::Log otherLog;
    std::unique_ptr<bd::PrefStore> otherCopy;
};

TEST_F(SaveNoticeTest, QuittingWithUnsavedProgressAsksFirstFromTheQuitButtonAndTheWindow) {
    openAnotherCopy();
    fresh();
    load(scenes::kMenuScene);
    frames(2);
    ASSERT_EQ(engine->prefs().status().problem, bd::SaveProblem::ProfileInUse);
    EXPECT_TRUE(shown("saveNotice"));
    EXPECT_NE(bannerText().find("another copy of the game"), std::string::npos);
    {
        // A lasting notice lets presses through to whatever lies under it.
        const auto c = scene->find("saveNotice")->getComponent<bd::RectTransform>()->screenCorners();
        bd::Graphic* hit = scene->service<bd::EventSystem>().raycast((c[0] + c[2]) * 0.5f);
        EXPECT_TRUE(!hit || &hit->object() != scene->find("saveNotice"));
    }
    engine->prefs().setInt("exprVal", 12);  // progress this copy cannot save

    tap("quitButton");
    EXPECT_TRUE(shown("quitQuestion"));
    EXPECT_FALSE(engine->quitRequested());
    EXPECT_NE(scene->find("quitQuestionText")->getComponent<bd::Text>()->text.find("not saved"), std::string::npos);
    // The shade takes presses meant for the menu behind it.
    EXPECT_TRUE(scene->service<bd::EventSystem>().raycast(bd::Vec2(20.0f, 20.0f)));
    tap("quitCancel");
    EXPECT_FALSE(shown("quitQuestion"));
    EXPECT_FALSE(engine->quitRequested());

    engine->quit();  // what closing the window does
    frames(1);
    EXPECT_TRUE(shown("quitQuestion"));
    EXPECT_FALSE(engine->quitRequested());
    tap("quitConfirm");
    EXPECT_TRUE(engine->quitRequested());
}

TEST_F(SaveNoticeTest, EverythingSavedQuitsAtOnceAndTheDrivingSceneCarriesTheNotice) {
    load(scenes::kMenuScene);
    frames(2);
    EXPECT_FALSE(shown("saveNotice"));
    tap("quitButton");
    EXPECT_FALSE(shown("quitQuestion"));
    EXPECT_TRUE(engine->quitRequested());

    openAnotherCopy();
    fresh();
    load(scenes::kDrivingScene);
    frames(2);
    EXPECT_TRUE(shown("saveNotice"));
    EXPECT_NE(bannerText().find("not saved"), std::string::npos);
}

TEST_F(SaveNoticeTest, RecoveredSaveFileIsToldThenTheNoticeGoes) {
    {
        std::ofstream junk(storePath(), std::ios::binary);
        for (int i = 0; i < 200; ++i) junk << "not a save file at all\n";
    }
    fresh();
    load(scenes::kMenuScene);
    frames(2);
    EXPECT_TRUE(shown("saveNotice"));
    EXPECT_NE(bannerText().find("Your save file was damaged. 0 saved values were recovered"), std::string::npos);
    EXPECT_NE(bannerText().find("prefs.sqlite.corrupt-"), std::string::npos);
    tap("saveNotice");
    frames(1);
    EXPECT_FALSE(shown("saveNotice"));
}

}  // namespace
