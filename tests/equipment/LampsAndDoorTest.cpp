// The bus's lamps and door: indicator blink timing and side changes, the slow lamps under the hand
// brake, head-lamp flash, the lamp accessories and controls at start, the door and its published
// state, and lamps whose references the scene left out.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "equipment/lightcontrolh.h"
#include "platform/core/Engine.h"
#include "platform/render/MeshRenderer.h"
#include "progress/ProgressKeys.h"
#include "route/conbush.h"
#include "tests/support/TempDir.h"

namespace {

using namespace progress;

// Material entries as the lamps use them.
constexpr int kSlowUnlit = 0, kSlowLit = 1, kMainUnlit = 2, kMainLit = 3, kHeadUnlit = 4, kHeadLit = 5;
constexpr int kCombinedUnlit = 6, kCombinedSlow = 7, kCombinedSignal = 8, kSignalUnlit = 9, kSignalLit = 10;
// Frames of 1/60 s in one blink phase: the 0.7 s wait ends at the 42nd frame after the switch, and the
// next frame switches the side again.
constexpr int kPhaseFrames = 43;

class LampsTest : public ::testing::Test {
protected:
    testsupport::TempDir dir;
    std::unique_ptr<bd::Engine> engine;
    std::unique_ptr<bd::Scene> pending;
    lightcontrolh* lc = nullptr;

    void SetUp() override {
        lightcontrolh::isSlowing = 0;
        conbush::doorOpen = 0;
        engine = std::make_unique<bd::Engine>(bd::EngineConfig{.dataDir = dir.str(), .echoLog = false});
    }
    void TearDown() override {
        lightcontrolh::isSlowing = 0;
        conbush::doorOpen = 0;
    }

    bd::SceneObject* obj(const std::string& name, bool shown = true) {
        auto& o = pending->createObject(name);
        o.setActive(shown);
        return &o;
    }
    bd::MeshRenderer* ren(const std::string& name) {
        return &pending->createObject(name).addComponent<bd::MeshRenderer>();
    }
    // A bus with every reference wired; renderers start without a material.
    void build() {
        pending = engine->makeScene("bus");
        lc = &pending->createObject("bus").addComponent<lightcontrolh>();
        for (int i = 0; i < 11; ++i) lc->material.push_back(bd::makeMaterial("m" + std::to_string(i), bd::Vec4(1.0f)));
        lc->fogLight = obj("fogLight");
        lc->frontLightSilver = obj("frontLightSilver");
        lc->frontSideLight = obj("frontSideLight");
        lc->frontSlowLight = obj("frontSlowLight");
        lc->frontReadLight = obj("frontReadLight");
        lc->backRedLightm01 = obj("backRedLightm01");
        lc->backRedLightm02 = obj("backRedLightm02");
        lc->backSlowLight = obj("backSlowLight");
        lc->backRedBlube = obj("backRedBlube");
        lc->sideColorLight = obj("sideColorLight");
        lc->sideBarLight = obj("sideBarLight");
        lc->sideBlubeObj = obj("sideBlubeObj");
        lc->sideBlubeObjVal = obj("sideBlubeObjVal");
        lc->frontSignalLeftRenderer = ren("frontSignalLeft");
        lc->frontSignalRightRenderer = ren("frontSignalRight");
        lc->frontMainRenderer = ren("frontMain");
        lc->frontHeadRenderer1 = ren("frontHead1");
        lc->frontHeadRenderer2 = ren("frontHead2");
        lc->sideLeftRenderer = ren("sideLeft");
        lc->sideRightRenderer = ren("sideRight");
        lc->backSlowLeftRenderer = ren("backSlowLeft");
        lc->backSlowRightRenderer = ren("backSlowRight");
        lc->backSlowLeft1Renderer = ren("backSlowLeft1");
        lc->backSlowRight1Renderer = ren("backSlowRight1");
        lc->backSlowLeft2Renderer = ren("backSlowLeft2");
        lc->backSlowRight2Renderer = ren("backSlowRight2");
        lc->backSlowLeftSignal2Renderer = ren("backLeftSignal2");
        lc->backSlowRightSignal2Renderer = ren("backRightSignal2");
        lc->backSlowLeftRendererMore = ren("leftMore");
        lc->backSlowRightRendererMore = ren("rightMore");
        lc->backSlowRenderer = ren("backSlowStrip");
        lc->frontLightCup1 = obj("cup1", false);
        lc->frontLightCup2 = obj("cup2", false);
        lc->frontLightFog1 = obj("fog1", false);
        lc->frontLightFog2 = obj("fog2", false);
        lc->backLightFog = obj("backLightFog");
        lc->sideLightLeft = obj("sideLightLeft", false);
        lc->sideLightRight = obj("sideLightRight", false);
        lc->signalActive = {obj("signalOnRight"), obj("signalOnLeft")};
        lc->signalCls = {obj("signalOffRight"), obj("signalOffLeft")};
        lc->frontLightLamp1 = obj("headLight1", false);
        lc->frontLightLamp2 = obj("headLight2", false);
        lc->frontLightBlu = obj("headOff");
        lc->frontLightClk = obj("headOn");
        lc->fogButtonActive = obj("fogOn");
        lc->fogButtonBlu = obj("fogOff");
        lc->doorBus = obj("doorOpenModel");
        lc->doorBusOpn = obj("doorClosedModel", false);
        lc->doorButtonLow = obj("doorOpenButton");
        lc->doorButtonClk = obj("doorCloseButton");
        lc->frontHeatLight1 = obj("frontHeatLight1");
        lc->frontHeatLight2 = obj("frontHeatLight2");
        lc->backName1 = obj("backName1");
        lc->backName2 = obj("backName2");
        lc->roundInner1 = obj("roundInner1");
        lc->roundInner2 = obj("roundInner2", false);
        lc->resetPan = obj("resetPan", false);
    }
    // Activates the scene and runs its start.
    void startScene() {
        engine->setScene(std::move(pending));
        frame();
    }
    void frame() { engine->frame(1.0 / 60.0); }
    void frames(int n) {
        for (int i = 0; i < n; ++i) frame();
    }

    // Material entry a renderer shows, -1 for none or a material not from the list.
    int look(const bd::MeshRenderer* r) const {
        for (std::size_t i = 0; i < lc->material.size(); ++i)
            if (r->sharedMaterial == lc->material[i]) return int(i);
        return -1;
    }
    // The looks of one side's five indicator lamps, in set order.
    std::vector<int> leftSet() const {
        return {look(lc->frontSignalLeftRenderer), look(lc->backSlowLeftRenderer), look(lc->sideLeftRenderer),
                look(lc->backSlowLeftSignal2Renderer), look(lc->backSlowLeftRendererMore)};
    }
    std::vector<int> rightSet() const {
        return {look(lc->frontSignalRightRenderer), look(lc->backSlowRightRenderer), look(lc->sideRightRenderer),
                look(lc->backSlowRightSignal2Renderer), look(lc->backSlowRightRendererMore)};
    }
    static std::vector<int> lit() { return {kSignalLit, kCombinedSignal, kSignalLit, kSignalLit, kSignalLit}; }
    static std::vector<int> unlit() { return {kSignalUnlit, kCombinedUnlit, kSignalUnlit, kSignalUnlit, kSignalUnlit}; }
    // Frames, counted from the next one, at which the front left indicator changes look.
    std::vector<int> leftChanges(int n) {
        std::vector<int> at;
        int before = look(lc->frontSignalLeftRenderer);
        for (int i = 0; i < n; ++i) {
            frame();
            const int now = look(lc->frontSignalLeftRenderer);
            if (now != before) at.push_back(i);
            before = now;
        }
        return at;
    }
};

TEST_F(LampsTest, IndicatorBlinksLitThenUnlitOneWaitPlusAFrameEachAtSixtyFrames) {
    build();
    startScene();
    lc->leftClk();
    EXPECT_EQ(engine->log().lastLine(), "left clk");
    EXPECT_FALSE(lc->signalActive[1]->activeSelf());
    EXPECT_TRUE(lc->signalCls[1]->activeSelf());

    frame();
    EXPECT_EQ(leftSet(), lit());
    EXPECT_TRUE(lc->sideLightLeft->activeSelf());
    // The other side untouched, but for its rear combined lamp, which the start frame's slow-lamp
    // step put out (no indicator, no hand brake).
    EXPECT_EQ(rightSet(), (std::vector<int>{-1, kCombinedUnlit, -1, -1, -1}));
    const auto changes = leftChanges(4 * kPhaseFrames);
    EXPECT_EQ(changes,
              (std::vector<int>{kPhaseFrames - 1, 2 * kPhaseFrames - 1, 3 * kPhaseFrames - 1, 4 * kPhaseFrames - 1}));
    EXPECT_EQ(leftSet(), lit());  // after two full periods, lit again
    // No hand brake: the slow lamps are left alone while an indicator blinks.
    EXPECT_EQ(look(lc->backSlowLeft1Renderer), kSlowUnlit);
}

TEST_F(LampsTest, PressingTheOtherSideMovesTheBlinkingAndEitherOffControlStopsIt) {
    build();
    startScene();
    lc->rightClk();
    EXPECT_EQ(engine->log().lastLine(), "right clk");
    frame();
    EXPECT_EQ(rightSet(), lit());

    lc->leftClk();  // during the right side's lit phase
    frames(3 * kPhaseFrames);
    EXPECT_EQ(rightSet(), lit());  // kept the look it had
    EXPECT_TRUE(lc->signalCls[0]->activeSelf());
    EXPECT_TRUE(lc->signalCls[1]->activeSelf());
    EXPECT_EQ(leftSet(), unlit());  // the left side began in the unlit phase the right side left

    frames(kPhaseFrames);
    EXPECT_EQ(leftSet(), lit());
    lc->rightSignalCls();  // the right off-control stops the left side too
    EXPECT_EQ(rightSet(), unlit());
    EXPECT_TRUE(lc->signalActive[0]->activeSelf());
    EXPECT_FALSE(lc->signalCls[0]->activeSelf());
    EXPECT_TRUE(lc->signalCls[1]->activeSelf());
    frames(2 * kPhaseFrames);
    // Stopped where it was; only the rear combined lamp goes out with the slow lamps.
    EXPECT_EQ(leftSet(), (std::vector<int>{kSignalLit, kCombinedUnlit, kSignalLit, kSignalLit, kSignalLit}));
    EXPECT_FALSE(lc->sideLightRight->activeSelf());
}

TEST_F(LampsTest, OffDuringTheLitPhaseUnlightsTheSideAndThenTheSlowLamps) {
    build();
    startScene();
    lightcontrolh::isSlowing = 1;
    frame();
    lightcontrolh::isSlowing = 0;
    lc->leftClk();
    frames(5);
    EXPECT_EQ(look(lc->backSlowLeft1Renderer), kSlowLit);  // kept while the indicator blinks
    lc->leftSignalCls();
    EXPECT_EQ(leftSet(), unlit());
    EXPECT_FALSE(lc->sideLightLeft->activeSelf());
    EXPECT_TRUE(lc->signalActive[1]->activeSelf());
    EXPECT_FALSE(lc->signalCls[1]->activeSelf());
    frame();
    for (auto* r : {lc->backSlowLeft1Renderer, lc->backSlowRight1Renderer, lc->backSlowLeft2Renderer,
                    lc->backSlowRight2Renderer, lc->backSlowRenderer})
        EXPECT_EQ(look(r), kSlowUnlit) << r->object().name;
    EXPECT_EQ(look(lc->backSlowRightRenderer), kCombinedUnlit);
}

TEST_F(LampsTest, OffAndOnWithinOneWaitLetsThePendingWaitWriteItsPhase) {
    struct Case {
        const char* what;
        int offAfter;    // frames after the first lit frame
        int onAfter;     // frames after the off-press
        bool litAtOn;    // look in the frame of the new press
        int firstPhase;  // frames the look lasts from the new press's frame
    };
    const Case cases[] = {
        // The old lit wait ends before the new press and leaves the unlight phase: start unlit.
        {"wait ends first", 5, 60, false, kPhaseFrames},
        // The old lit wait ends after the new press: the first lit phase lasts 22 frames, not 43.
        {"wait ends after", 10, 10, true, 22},
    };
    for (const Case& c : cases) {
        build();
        startScene();
        lc->leftClk();
        frame();  // lit; its wait ends 42 frames later
        frames(c.offAfter);
        lc->leftSignalCls();
        frames(c.onAfter);
        lc->leftClk();
        frame();
        EXPECT_EQ(leftSet(), c.litAtOn ? lit() : unlit()) << c.what;
        const auto changes = leftChanges(kPhaseFrames + 1);
        ASSERT_FALSE(changes.empty()) << c.what;
        EXPECT_EQ(changes.front() + 1, c.firstPhase) << c.what;
    }
}

TEST_F(LampsTest, HandBrakeHoldsTheRearCombinedLampsOnSlowWhileTheOtherFourBlink) {
    build();
    startScene();
    lightcontrolh::isSlowing = 1;
    lc->leftClk();
    std::vector<int> frontLooks;
    for (int i = 0; i < 2 * kPhaseFrames; ++i) {
        frame();
        EXPECT_EQ(look(lc->backSlowLeftRenderer), kCombinedSlow) << i;
        EXPECT_EQ(look(lc->backSlowRightRenderer), kCombinedSlow) << i;
        frontLooks.push_back(look(lc->frontSignalLeftRenderer));
    }
    EXPECT_EQ(frontLooks.front(), kSignalLit);
    EXPECT_EQ(frontLooks.back(), kSignalUnlit);
    EXPECT_EQ(look(lc->backSlowLeft2Renderer), kSlowLit);
    EXPECT_EQ(look(lc->backSlowRenderer), kSlowLit);

    // Released while blinking: the slow lamps stay lit, the left rear lamp blinks again at its next
    // phase, the right one stays on the slow look until the indicator is switched off.
    lightcontrolh::isSlowing = 0;
    frames(kPhaseFrames);
    EXPECT_EQ(look(lc->backSlowLeftRenderer), kCombinedSignal);
    EXPECT_EQ(look(lc->backSlowRightRenderer), kCombinedSlow);
    EXPECT_EQ(look(lc->backSlowLeft1Renderer), kSlowLit);
    lc->leftSignalCls();
    frame();
    EXPECT_EQ(look(lc->backSlowRightRenderer), kCombinedUnlit);
    EXPECT_EQ(look(lc->backSlowLeft1Renderer), kSlowUnlit);
}

TEST_F(LampsTest, HeadLampsOnOffAndAFlashOfSeventeenHundredths) {
    build();
    startScene();
    auto headLit = [&] {
        return look(lc->frontMainRenderer) == kMainLit && look(lc->frontHeadRenderer1) == kHeadLit &&
               look(lc->frontHeadRenderer2) == kHeadLit && lc->frontLightCup1->activeSelf() &&
               lc->frontLightLamp1->activeSelf() && lc->frontLightLamp2->activeSelf();
    };
    lc->frontLightWht();
    EXPECT_TRUE(headLit());
    frames(10);  // 0.167 s
    EXPECT_TRUE(headLit());
    frame();  // 0.183 s
    EXPECT_EQ(look(lc->frontMainRenderer), kMainUnlit);
    EXPECT_EQ(look(lc->frontHeadRenderer2), kHeadUnlit);
    EXPECT_FALSE(lc->frontLightCup2->activeSelf() || lc->frontLightLamp1->activeSelf());
    EXPECT_TRUE(lc->frontLightClk->activeSelf());  // the flash leaves the controls alone

    lc->frontLight();
    EXPECT_TRUE(headLit());
    EXPECT_TRUE(lc->frontLightBlu->activeSelf());
    EXPECT_FALSE(lc->frontLightClk->activeSelf());
    lc->frontLightWht();  // already on: nothing
    frames(30);
    EXPECT_TRUE(headLit());
    lc->frontLightVs();
    EXPECT_EQ(look(lc->frontMainRenderer), kMainUnlit);
    EXPECT_FALSE(lc->frontLightLamp2->activeSelf() || lc->frontLightBlu->activeSelf());
    EXPECT_TRUE(lc->frontLightClk->activeSelf());

    // Switched on during a flash: the flash's end still puts the lamps out.
    lc->frontLightWht();
    frames(3);
    lc->frontLight();
    frames(10);
    EXPECT_EQ(look(lc->frontHeadRenderer1), kHeadUnlit);
    EXPECT_FALSE(lc->frontLightLamp1->activeSelf() || lc->frontLightLamp2->activeSelf());
    EXPECT_TRUE(lc->frontLightBlu->activeSelf());
}

TEST_F(LampsTest, StartShowsLampsWhoseKeysHoldOneAndSetsTheControls) {
    set(engine->prefs(), IntKey{"fl"}, 1);
    set(engine->prefs(), IntKey{"fsl"}, 2);  // bought and taken off
    set(engine->prefs(), IntKey{"sr"}, 1);   // garage key the driving bus does not read
    set(engine->prefs(), IntKey{"sl"}, 1);
    set(engine->prefs(), IntKey{"bnl"}, 1);
    set(engine->prefs(), IntKey{"br2"}, 3);
    set(engine->prefs(), IntKey{"rino2"}, 1);
    conbush::doorOpen = 1;  // the last drive ended with the door open
    build();
    lc->signalActive[0]->setActive(false);
    lc->fogButtonActive->setActive(false);
    startScene();

    const std::vector<std::pair<bd::SceneObject*, bool>> expected{
        {lc->fogLight, true},
        {lc->frontReadLight, true},
        {lc->frontSideLight, false},
        {lc->sideBarLight, true},
        {lc->sideColorLight, false},
        {lc->sideBlubeObj, true},
        {lc->sideBlubeObjVal, true},
        {lc->backRedLightm02, false},
        {lc->backLightFog, true},
        {lc->frontLightSilver, false},
        {lc->frontSlowLight, false},
        {lc->backRedLightm01, false},
        {lc->backSlowLight, false},
        {lc->backRedBlube, false},
        {lc->frontHeatLight1, false},
        {lc->frontHeatLight2, false},
        {lc->backName1, false},
        {lc->backName2, false},
        {lc->roundInner1, true},  // not hidden at start: stays as the scene gave it
        {lc->roundInner2, true},
        // Controls and door.
        {lc->signalCls[0], false},
        {lc->signalCls[1], false},
        {lc->frontLightBlu, false},
        {lc->fogButtonBlu, false},
        {lc->doorBus, false},
        {lc->doorBusOpn, true},
        {lc->doorButtonClk, false},
        // Left as the scene gave them.
        {lc->signalActive[0], false},
        {lc->signalActive[1], true},
        {lc->fogButtonActive, false},
        {lc->frontLightClk, true},
        {lc->doorButtonLow, true},
    };
    for (auto [o, shown] : expected) EXPECT_EQ(o->activeSelf(), shown) << o->name;
    EXPECT_EQ(conbush::doorOpen, 0);  // the door shows shut, and the bus stops are told so
}

TEST_F(LampsTest, FogDoorAndResetPanelShowTheControlForTheNextAction) {
    build();
    startScene();
    lc->forLight();
    EXPECT_TRUE(lc->frontLightFog1->activeSelf() && lc->frontLightFog2->activeSelf());
    EXPECT_FALSE(lc->fogButtonActive->activeSelf());
    EXPECT_TRUE(lc->fogButtonBlu->activeSelf());
    lc->fogLIghtCls();
    EXPECT_FALSE(lc->frontLightFog1->activeSelf() || lc->frontLightFog2->activeSelf());
    EXPECT_TRUE(lc->fogButtonActive->activeSelf());
    EXPECT_FALSE(lc->fogButtonBlu->activeSelf());

    lc->doorOpen();
    EXPECT_EQ(conbush::doorOpen, 1);
    EXPECT_TRUE(lc->doorBus->activeSelf() && lc->doorButtonClk->activeSelf());
    EXPECT_FALSE(lc->doorBusOpn->activeSelf() || lc->doorButtonLow->activeSelf());
    lc->doorClk();
    EXPECT_EQ(conbush::doorOpen, 0);
    EXPECT_TRUE(lc->doorBusOpn->activeSelf() && lc->doorButtonLow->activeSelf());
    EXPECT_FALSE(lc->doorBus->activeSelf() || lc->doorButtonClk->activeSelf());

    lc->carTravl();
    EXPECT_TRUE(lc->resetPan->activeSelf());
    lc->carClos();
    EXPECT_FALSE(lc->resetPan->activeSelf());
}

TEST_F(LampsTest, MissingReferencesLeaveTheirLampsAloneAndOnlyTheRearLeftSignalSaysSo) {
    build();
    lc->frontSignalRightRenderer = nullptr;  // the front pair is incomplete
    lc->sideLightRight = nullptr;            // so is the side group
    lc->backSlowRightRenderer = nullptr;     // and the rear combined pair
    lc->backSlowRenderer = nullptr;
    lc->frontLightCup2 = nullptr;
    lc->frontLightFog2 = nullptr;
    startScene();
    lc->leftClk();
    engine->log().clearHistory();
    frame();
    EXPECT_EQ(leftSet(), (std::vector<int>{-1, -1, -1, kSignalLit, kSignalLit}));
    EXPECT_EQ(engine->log().history(), "signal no\n");
    lightcontrolh::isSlowing = 1;
    frame();
    EXPECT_EQ(look(lc->backSlowLeftRenderer), -1);
    EXPECT_EQ(look(lc->backSlowLeft1Renderer), kSlowLit);

    lc->frontLight();  // main lamp group incomplete: only the head lamps change
    EXPECT_EQ(look(lc->frontMainRenderer), -1);
    EXPECT_FALSE(lc->frontLightCup1->activeSelf());
    EXPECT_EQ(look(lc->frontHeadRenderer1), kHeadLit);
    lc->forLight();
    EXPECT_FALSE(lc->frontLightFog1->activeSelf());
}

TEST_F(LampsTest, ShortMaterialListIsReportedAndLampsWithoutALookStayAsTheyAre) {
    build();
    lc->material.resize(9);  // no indicator looks
    lc->signalActive.resize(1);
    lc->signalCls.clear();
    startScene();
    EXPECT_NE(engine->log().history().find("material list has 9 entries"), std::string::npos);
    lc->leftClk();
    lc->rightClk();
    frames(3);
    EXPECT_EQ(look(lc->frontSignalRightRenderer), -1);
    EXPECT_EQ(look(lc->backSlowRightRenderer), kCombinedSignal);
    lc->rightSignalCls();
    EXPECT_EQ(look(lc->backSlowRightRenderer), kCombinedUnlit);
}

}  // namespace
