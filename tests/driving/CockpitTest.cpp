// The cockpit component: creation and start-up, the camera table, steering panels and gears, the
// pause menu with its pages and game time, and the accessories fitted on the driving bus.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "driving/VELK_CarController.h"
#include "driving/gamecontrolerh.h"
#include "platform/core/Engine.h"
#include "platform/ui/Graphic.h"
#include "progress/ProgressKeys.h"
#include "tests/support/TempDir.h"

namespace {

using namespace progress;

// Drives a cockpit component through its creation and start steps and checks which scene objects
// end up shown, what the labels say and how fast game time runs. A test first writes stored values
// where it needs them, then build() assembles a scene in `pending`, activate() hands that scene to
// the engine, and frame() lets start run. That order matters, because creation already reads the
// stored accessories. `gc` points into the scene built last, and the steering mode is a static
// shared between tests, so it is reset around each one.
class CockpitTest : public ::testing::Test {
protected:
    testsupport::TempDir dir;
    std::unique_ptr<bd::Engine> engine;
    std::unique_ptr<bd::Scene> pending;
    gamecontrolerh* gc = nullptr;

    void SetUp() override {
        // Creation switches the mode to 1, so starting from 0 makes that change visible and keeps
        // a previous test's mode out.
        VELK_CarController::steerRoun = 0;
        engine = std::make_unique<bd::Engine>(bd::EngineConfig{.dataDir = dir.str(), .echoLog = false});
    }
    void TearDown() override { VELK_CarController::steerRoun = 0; }

    // Needs a scene in `pending`, so it works between build()'s makeScene and activate(), which
    // moves the scene away.
    bd::SceneObject* obj(const std::string& name, bool shown = true) {
        auto& o = pending->createObject(name);
        o.setActive(shown);
        return &o;
    }
    // Names the entries by index from 0 and creates them hidden, so whatever is shown later was
    // switched on by the cockpit.
    std::vector<bd::SceneObject*> objs(const std::string& name, int n) {
        std::vector<bd::SceneObject*> out;
        for (int i = 0; i < n; ++i) out.push_back(obj(name + std::to_string(i), false));
        return out;
    }
    // Builds a cockpit with every reference wired, accessory objects hidden as the scene has them.
    // `ladders` lets a test give the ladder list fewer entries than the garage's five.
    void build(int ladders = 5) {
        pending = engine->makeScene("cockpit");
        // The component is owned by the scene. The pointer stays good after activate(), since
        // moving the unique_ptr does not move the scene itself, but the next build() replaces it.
        gc = &pending->createObject("cockpit").addComponent<gamecontrolerh>();
        gc->cameraButton = objs("cameraButton", 3);
        gc->camera = objs("camera", 3);
        // Panels, gears and pedals start in the opposite state to the one creation selects. A
        // creation step that did nothing would therefore fail the test instead of passing by luck.
        gc->steerPanelRoun = obj("steerPanelRoun", false);
        gc->steerPanelComn = obj("steerPanelComn");
        gc->gearFast = obj("gearFast", false);
        gc->gearReverse = obj("gearReverse");
        gc->pressFast = obj("pressFast", false);
        gc->pressReverse = obj("pressReverse");
        gc->pauseMenu = obj("pauseMenu", false);
        gc->pauseControlMenu = obj("pauseControlMenu");
        gc->pauseHowtoMenu = obj("pauseHowtoMenu", false);
        gc->pauseOtherMenu = obj("pauseOtherMenu", false);
        gc->ladderMat = objs("ladderMat", ladders);
        gc->backBuffe = objs("backBuffe", 1);
        gc->sideBuffe = objs("sideBuffe", 3);
        gc->sideHandl = objs("sideHandl", 1);
        gc->frontBuffe = objs("frontBuffe", 1);
        gc->frontRod = objs("frontRod", 1);
        gc->sideRod = objs("sideRod", 1);
        gc->backWings = objs("backWings", 4);
        gc->innerHandle = objs("innerHandle", 2);
        gc->innerRoun = objs("innerRoun", 2);
        gc->mirrorSideFront = obj("mirrorSideFront", false);
        gc->Routext = &pending->createObject("routeLabel").addComponent<bd::Text>();
        gc->nameRou = &pending->createObject("nameLabel").addComponent<bd::Text>();
    }
    // Activates the scene (the wake step) without running a frame.
    void activate() { engine->setScene(std::move(pending)); }
    void frame() { engine->frame(1.0 / 60.0); }

    // Index of the one shown entry of a list, -1 for none, -2 for more than one.
    static int shownEntry(const std::vector<bd::SceneObject*>& list) {
        // A second shown entry turns an index into -2, and further ones keep it there: entries 0,
        // 1 and 2 all shown give 0, then -2, then -2.
        int found = -1;
        for (std::size_t i = 0; i < list.size(); ++i)
            if (list[i]->activeSelf()) found = found == -1 ? int(i) : -2;
        return found;
    }
    // The ten lists plus the single mirror object, so a test can count what is shown across
    // categories and notice an object lit in the wrong one.
    static std::vector<bd::SceneObject*> allAccessoryObjects(const gamecontrolerh& g) {
        std::vector<bd::SceneObject*> all;
        for (const auto* list : {&g.ladderMat, &g.backBuffe, &g.sideBuffe, &g.sideHandl, &g.frontBuffe, &g.frontRod,
                                 &g.sideRod, &g.backWings, &g.innerHandle, &g.innerRoun})
            all.insert(all.end(), list->begin(), list->end());
        all.push_back(g.mirrorSideFront);
        return all;
    }
};

TEST_F(CockpitTest, CreationSelectsWheelAndForwardGearBeforeStartWhichShowsCameraZeroAndTheTexts) {
    set(engine->prefs(), keys::routeName, "r12");
    set(engine->prefs(), keys::nametype, "Kasun");
    build();
    // Set before activation, so the scale of 1 checked at the end must come from the cockpit and
    // not from the engine's default.
    engine->time().setTimeScale(0.0f);  // left paused by the scene before
    activate();
    // Wake step only: panels and gear are set, start has not run yet.
    EXPECT_EQ(VELK_CarController::steerRoun, 1);
    EXPECT_TRUE(gc->steerPanelRoun->activeSelf());
    EXPECT_FALSE(gc->steerPanelComn->activeSelf());
    EXPECT_TRUE(gc->pressFast->activeSelf() && gc->gearFast->activeSelf());
    EXPECT_FALSE(gc->pressReverse->activeSelf() || gc->gearReverse->activeSelf());
    // The stored texts are in place by now, but they are copied to the labels at start, so the
    // label is still empty.
    EXPECT_EQ(gc->Routext->text, "");
    EXPECT_EQ(shownEntry(gc->camera), -1);

    frame();
    EXPECT_EQ(shownEntry(gc->camera), 0);
    EXPECT_EQ(shownEntry(gc->cameraButton), 1);
    EXPECT_EQ(gc->Routext->text, "r12");
    EXPECT_EQ(gc->nameRou->text, "Kasun");
    EXPECT_EQ(engine->time().timeScale(), 1.0f);
}

TEST_F(CockpitTest, EmptyStoreShowsEmptyTextsAndMissingLabelsAreSkipped) {
    build();
    // Cleared before activation, so start meets the null label. The camera check below shows that
    // start still did the rest of its work.
    gc->nameRou = nullptr;
    activate();
    frame();
    EXPECT_EQ(gc->Routext->text, "");
    EXPECT_EQ(shownEntry(gc->camera), 0);
}

TEST_F(CockpitTest, CameraTableFromEveryCameraAndTheSameCameraTwice) {
    // The shown button always selects the next camera in the cycle 0, 1, 2, 0.
    const std::array<int, 3> nextButton{1, 2, 0};
    build();
    activate();
    frame();
    for (int from = 0; from < 3; ++from) {
        for (int to = 0; to < 3; ++to) {
            // Puts the table in a known state first, so the nine pairs cover each change of camera
            // as well as selecting the same one twice.
            gc->cam(from);
            gc->cam(to);
            EXPECT_EQ(shownEntry(gc->camera), to) << from << " -> " << to;
            EXPECT_EQ(shownEntry(gc->cameraButton), nextButton[std::size_t(to)]) << from << " -> " << to;
        }
    }
}

TEST_F(CockpitTest, CameraOutsideTheTableChangesNothingAndSaysSo) {
    build();
    activate();
    frame();
    // Camera 2 differs from the starting camera 0, so a bad index that fell back to the default
    // would be caught.
    gc->cam(2);
    for (int bad : {-1, 3}) {
        gc->cam(bad);
        EXPECT_EQ(shownEntry(gc->camera), 2) << bad;
        EXPECT_EQ(shownEntry(gc->cameraButton), 0) << bad;
        EXPECT_NE(engine->log().lastLine().find("camera " + std::to_string(bad)), std::string::npos);
    }
}

TEST_F(CockpitTest, SteeringPanelsSetTheControllerModeAndGearsSwapTheirControls) {
    build();
    activate();
    frame();
    // Creation chose the round panel, so going to the other one first makes both calls real
    // changes. The gears below follow the same pattern, with reverse first.
    gc->showComnSteer();
    EXPECT_EQ(VELK_CarController::steerRoun, 0);
    EXPECT_TRUE(gc->steerPanelComn->activeSelf());
    EXPECT_FALSE(gc->steerPanelRoun->activeSelf());
    gc->showRounSteer();
    EXPECT_EQ(VELK_CarController::steerRoun, 1);
    EXPECT_TRUE(gc->steerPanelRoun->activeSelf());
    EXPECT_FALSE(gc->steerPanelComn->activeSelf());

    gc->moveReverse();
    EXPECT_TRUE(gc->pressReverse->activeSelf() && gc->gearReverse->activeSelf());
    EXPECT_FALSE(gc->pressFast->activeSelf() || gc->gearFast->activeSelf());
    gc->moveFast();
    EXPECT_TRUE(gc->pressFast->activeSelf() && gc->gearFast->activeSelf());
    EXPECT_FALSE(gc->pressReverse->activeSelf() || gc->gearReverse->activeSelf());
}

TEST_F(CockpitTest, PauseStopsGameTimeAndThePageStaysAsLastSetWhenReopened) {
    build();
    activate();
    frame();
    gc->pressStop();
    EXPECT_EQ(engine->time().timeScale(), 0.0f);
    EXPECT_TRUE(gc->pauseMenu->activeSelf());
    // Exact equality is right here: at scale 0 each frame adds nothing, so there is no rounding to
    // allow for.
    const double frozen = engine->time().time();
    for (int i = 0; i < 30; ++i) frame();
    EXPECT_EQ(engine->time().time(), frozen);

    struct Page {
        std::function<void()> press;
        bd::SceneObject* shown;
    };
    // Begins away from the control page, which build() leaves shown, and reaches the how-to page
    // from two different pages. It ends on how-to, so the reopening check cannot be met by the
    // initial page.
    const Page pages[] = {
        {[&] { gc->pressOtherMenu(); }, gc->pauseOtherMenu},
        {[&] { gc->pressHowtoMenu(); }, gc->pauseHowtoMenu},
        {[&] { gc->pressControlMenu(); }, gc->pauseControlMenu},
        {[&] { gc->pressHowtoMenu(); }, gc->pauseHowtoMenu},
    };
    for (const Page& p : pages) {
        p.press();
        for (auto* page : {gc->pauseControlMenu, gc->pauseHowtoMenu, gc->pauseOtherMenu})
            EXPECT_EQ(page->activeSelf(), page == p.shown) << page->name;
    }

    gc->pressClsStop();
    EXPECT_EQ(engine->time().timeScale(), 1.0f);
    EXPECT_FALSE(gc->pauseMenu->activeSelf());
    frame();
    EXPECT_GT(engine->time().time(), frozen);

    gc->pressStop();
    EXPECT_TRUE(gc->pauseHowtoMenu->activeSelf());
    EXPECT_FALSE(gc->pauseControlMenu->activeSelf() || gc->pauseOtherMenu->activeSelf());
}

TEST_F(CockpitTest, StoredAccessoryValuesShowTheirOneObjectAtCreation) {
    // Stored values count from 1 and 0 means nothing fitted, so value 3 of category 2 shows entry
    // 2. Ladder value 4 breaks the pattern.
    struct Case {
        std::size_t category;  // index in kAccessories
        std::int32_t value;
        int shown;  // entry shown in that category's list, -1 none
    };
    const Case cases[] =
        {
            {0, 1, 0},  {0, 3, 2},  {0, 4, 4},  // ladder 4 is entry 4; entry 3 is never shown
            {0, 5, -1}, {0, 0, -1}, {0, 6, -1}, {1, 1, 0},   {1, 2, -1}, {2, 3, 2},
            {2, 5, -1}, {2, 0, -1}, {2, 4, -1}, {3, 1, 0},   {4, 1, 0},  {5, 1, 0},
            {6, 1, 0},  {6, 5, -1}, {7, 2, 1},  {7, 4, -1},  // the fourth wing object is never fitted
            {8, 2, 1},  {8, 3, -1}, {9, 1, 0},  {9, -1, -1}, {10, 1, 0}, {10, 5, -1},
        };
    for (const Case& c : cases) {
        set(engine->prefs(), kAccessories[c.category].key, c.value);  // every other key reads 0
        build();
        activate();
        // Must stay in the order of kAccessories, because one category number indexes both. The
        // lone mirror is wrapped in a one-entry list so shownEntry() can treat it like the others.
        const std::vector<std::vector<bd::SceneObject*>> lists{
            gc->ladderMat, gc->backBuffe, gc->sideBuffe,   gc->sideHandl, gc->frontBuffe,       gc->frontRod,
            gc->sideRod,   gc->backWings, gc->innerHandle, gc->innerRoun, {gc->mirrorSideFront}};
        const std::string what = std::string(kAccessories[c.category].key.name) + "=" + std::to_string(c.value);
        EXPECT_EQ(shownEntry(lists[c.category]), c.shown) << what;
        // Counting over all categories proves that the value lit nothing elsewhere, which the
        // check of its own list would miss.
        int shownAnywhere = 0;
        for (auto* o : allAccessoryObjects(*gc)) shownAnywhere += o->activeSelf() ? 1 : 0;
        EXPECT_EQ(shownAnywhere, c.shown >= 0 ? 1 : 0) << what;
        set(engine->prefs(), kAccessories[c.category].key, 0);
    }
}

TEST_F(CockpitTest, EveryCategoryFittedTogetherAndAShortLadderListIsSkipped) {
    // One value per category in kAccessories order. Ladder value 4 wants entry 4, while the
    // four-object list ends at entry 3.
    const std::array<std::int32_t, 11> values{4, 1, 2, 1, 1, 1, 1, 3, 1, 2, 1};
    for (std::size_t k = 0; k < values.size(); ++k) set(engine->prefs(), kAccessories[k].key, values[k]);
    build(/*ladders=*/4);  // a scene without the fifth ladder object
    activate();
    // No ladder is shown in its place, and the checks below confirm that the categories after it
    // were still fitted.
    EXPECT_EQ(shownEntry(gc->ladderMat), -1);
    EXPECT_EQ(shownEntry(gc->sideBuffe), 1);
    EXPECT_EQ(shownEntry(gc->backWings), 2);
    EXPECT_EQ(shownEntry(gc->innerRoun), 1);
    EXPECT_TRUE(gc->frontBuffe[0]->activeSelf() && gc->frontRod[0]->activeSelf());
    EXPECT_TRUE(gc->mirrorSideFront->activeSelf());
}

TEST_F(CockpitTest, FittingShowsWithoutHidingWhatIsAlreadyShown) {
    build();
    activate();
    // The store is empty, so no ladder is shown yet and both come from these direct calls: value 4
    // lights entry 4, then value 1 lights entry 0 and leaves entry 4 alone.
    gc->ladderMatActive(4);
    gc->ladderMatActive(1);
    EXPECT_TRUE(gc->ladderMat[4]->activeSelf());
    EXPECT_TRUE(gc->ladderMat[0]->activeSelf());
    EXPECT_FALSE(gc->ladderMat[3]->activeSelf());
}

}  // namespace
