// Lamps, indicators, head and fog lamps, door and reset panel of the player bus.
#include "equipment/lightcontrolh.h"

#include <array>
#include <string>
#include <utility>

#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"
#include "platform/render/MeshRenderer.h"
#include "progress/ProgressKeys.h"
#include "progress/conbushValues.h"

namespace {

// Length the material list needs for every Look index to be valid; start() only logs a shorter
// list.
constexpr std::size_t kMaterialEntries = lightcontrolh::kLookCount;

// Blink phases.
constexpr std::int32_t kLightNext = 0;
// The phase goes from kLightNext to kWaiting, then kUnlightNext, kWaiting and back to kLightNext.
// update() acts on the two Next values and the timer routines move the phase on.
constexpr std::int32_t kUnlightNext = 1;
// Set while a timer runs, so that update() neither repaints the side nor starts another timer at
// each frame.
constexpr std::int32_t kWaiting = 2;

// Length of one phase, lit or unlit, so a full blink takes about 1.4 s plus the frames between
// phases.
constexpr double kBlinkSeconds = 0.7;
constexpr double kFlashSeconds = 0.17;

// Scene references may be missing; a null one is skipped so that callers need no checks of their
// own.
void setShown(bd::SceneObject* o, bool shown) {
    if (o) o->setActive(shown);
}

// An index past the end gives null, which setShown() ignores, so a scene may leave the indicator
// control lists short or empty.
bd::SceneObject* entry(const std::vector<bd::SceneObject*>& list, std::size_t i) {
    return i < list.size() ? list[i] : nullptr;
}

}  // namespace

// The order matters: accessories are hidden first, then the fitted ones shown, then the rear fog
// lamp, whose state must not depend on its key.
void lightcontrolh::start() {
    if (material.size() < kMaterialEntries) {
        log().line("lightcontrolh: material list has " + std::to_string(material.size()) + " entries, needs " +
                   std::to_string(kMaterialEntries) + "; lamps without a look stay as they are");
    }
    allSetFalse();

    // Objects shown when their key reads exactly 1, in the order of kDrivingLampKeys.
    const std::array<std::pair<bd::SceneObject*, bd::SceneObject*>, progress::kDrivingLampKeys.size()> byKey{{
        {fogLight, nullptr},
        {frontLightSilver, nullptr},
        {frontSideLight, nullptr},
        {frontSlowLight, nullptr},
        {frontReadLight, nullptr},
        {backRedLightm01, nullptr},
        {backRedLightm02, nullptr},
        {backSlowLight, nullptr},
        {backRedBlube, nullptr},
        {sideColorLight, nullptr},
        {sideBarLight, nullptr},
        {backLightFog, nullptr},
        {sideBlubeObj, sideBlubeObjVal},
        {frontHeatLight1, nullptr},
        {frontHeatLight2, nullptr},
        {backName1, nullptr},
        {backName2, nullptr},
        {roundInner1, nullptr},
        {roundInner2, nullptr},
    }};
    // Entry i goes with key i of kDrivingLampKeys, so both lists must change together. The array
    // takes its size from the key list, but a swapped pair would still compile and show the wrong
    // lamp.
    for (std::size_t i = 0; i < byKey.size(); ++i) {
        if (progress::get(prefs(), progress::kDrivingLampKeys[i]) != progress::kLampFitted) continue;
        setShown(byKey[i].first, true);
        setShown(byKey[i].second, true);
    }

    // Set before the first update(), which would otherwise act on whatever indicator state was
    // left.
    signalLightActive = 0;
    signalLightShow = kLightNext;
    setShown(entry(signalCls, 0), false);
    setShown(entry(signalCls, 1), false);

    // Has to follow allSetFalse() and the key loop: the first hides this lamp and the second shows
    // it only when its key is set, while here it is shown whatever the store holds.
    backLight(1);

    setShown(frontLightBlu, false);
    setShown(fogButtonBlu, false);
    // Every drive starts with the door shut: shown shut, its open control offered, and the state the
    // bus stops read saying so (a drive that ended with the door open must not leave it open here).
    doorClk();
}

void lightcontrolh::update() {
    // Blinking comes before the brake check below because both paint the rear combined lamps, and
    // the later paint is the one that shows.
    if (signalLightActive == 1 || signalLightActive == 2) {
        auto switchSet = [this](std::int32_t visible) {
            if (signalLightActive == 1)
                leftSet(visible);
            else
                rightSet(visible);
        };
        // Lamps are painted once per phase change, not at every frame; the routine started here
        // then times the phase.
        if (signalLightShow == kLightNext) {
            switchSet(1);
            startRoutine(signalTimeCls());
        } else if (signalLightShow == kUnlightNext) {
            switchSet(0);
            startRoutine(signalTime());
        }
    }
    // The hand brake wins over a blinking rear combined lamp; with no indicator the lamps go out.
    if (isSlowing == 1)
        slowClk();
    else if (signalLightActive == 0)
        slowCls();
}

// Times the lit phase. kWaiting holds update() off during the wait, and kUnlightNext afterwards
// makes its next run unlight the side.
bd::Routine lightcontrolh::signalTimeCls() {
    signalLightShow = kWaiting;
    co_await bd::waitSeconds(kBlinkSeconds);
    signalLightShow = kUnlightNext;
}

// Counterpart for the unlit phase: after the wait the side is due to be lit again.
bd::Routine lightcontrolh::signalTime() {
    signalLightShow = kWaiting;
    co_await bd::waitSeconds(kBlinkSeconds);
    signalLightShow = kLightNext;
}

// Undoes what frontLightWht() lit. The head-lamp controls are left alone because a flash does not
// swap them.
bd::Routine lightcontrolh::frontWht() {
    co_await bd::waitSeconds(kFlashSeconds);
    frontMain(0);
    frontHead(0);
    setShown(frontLightLamp1, false);
    setShown(frontLightLamp2, false);
}

// Only records the side and swaps its controls; the lamps themselves are painted by update().
// Entry 1 of both control lists is the left side.
void lightcontrolh::leftClk() {
    signalLightActive = 1;
    log().line("left clk");
    setShown(entry(signalActive, 1), false);
    setShown(entry(signalCls, 1), true);
}

// As leftClk(), with entry 0 for the right side.
void lightcontrolh::rightClk() {
    signalLightActive = 2;
    log().line("right clk");
    setShown(entry(signalActive, 0), false);
    setShown(entry(signalCls, 0), true);
}

// The lamps are unlit here because update() stops switching them once signalLightActive is 0; an
// indicator stopped in its lit phase would otherwise stay lit.
void lightcontrolh::leftSignalCls() {
    signalLightActive = 0;
    signalLightShow = kLightNext;
    setShown(entry(signalActive, 1), true);
    setShown(entry(signalCls, 1), false);
    leftSet(0);
}

void lightcontrolh::rightSignalCls() {
    signalLightActive = 0;
    signalLightShow = kLightNext;
    setShown(entry(signalActive, 0), true);
    setShown(entry(signalCls, 0), false);
    rightSet(0);
}

// Called at every frame while isSlowing is 1, so it must stay cheap and repeatable: it paints the
// same looks again and starts nothing.
void lightcontrolh::slowClk() {
    backSlow(1);
    backSlow1(1);
    backSlow2(1);
    backSlow(1);
    backSlowLed(1);
}

// Also unlights the combined lamps, which the indicators share. update() therefore calls it only
// with no indicator on; otherwise it would wipe out the lit phase of a blink.
void lightcontrolh::slowCls() {
    backSlow(0);
    backSlow1(0);
    backSlow2(0);
    backSlowLed(0);
    backSlow(0);
}

// Lights the lamps and swaps the two controls, so that the one offered next turns them off;
// frontLightVs() reverses both.
void lightcontrolh::frontLight() {
    frontMain(1);
    frontHead(1);
    setShown(frontLightLamp1, true);
    setShown(frontLightLamp2, true);
    setShown(frontLightClk, false);
    setShown(frontLightBlu, true);
}

void lightcontrolh::frontLightVs() {
    frontMain(0);
    frontHead(0);
    setShown(frontLightLamp1, false);
    setShown(frontLightLamp2, false);
    setShown(frontLightClk, true);
    setShown(frontLightBlu, false);
}

void lightcontrolh::frontLightWht() {
    // An active lamp 1 counts as head lamps on. This keeps a flash from switching off lamps that
    // were already lit, and ignores a second flash while one is running. Without a lamp 1 the test
    // is passed over.
    if (frontLightLamp1 && frontLightLamp1->activeSelf()) return;
    frontMain(1);
    frontHead(1);
    setShown(frontLightLamp1, true);
    setShown(frontLightLamp2, true);
    startRoutine(frontWht());
}

void lightcontrolh::forLight() {
    frontLightFog(1);
    setShown(fogButtonActive, false);
    setShown(fogButtonBlu, true);
}

void lightcontrolh::fogLIghtCls() {
    frontLightFog(0);
    setShown(fogButtonActive, true);
    setShown(fogButtonBlu, false);
}

// Besides swapping the door objects and controls, it publishes the state in conbushValues, which
// code outside this class can read. Anything else that moves the door should go through this pair,
// or the picture and the value would disagree.
void lightcontrolh::doorOpen() {
    setShown(doorBus, true);
    setShown(doorBusOpn, false);
    setShown(doorButtonLow, false);
    setShown(doorButtonClk, true);
    conbushValues::doorOpen = 1;
}

// Also the last step of start(), which resets a value that may still be 1 from an earlier drive.
void lightcontrolh::doorClk() {
    setShown(doorBus, false);
    setShown(doorBusOpn, true);
    setShown(doorButtonLow, true);
    setShown(doorButtonClk, false);
    conbushValues::doorOpen = 0;
}

void lightcontrolh::carTravl() { setShown(resetPan, true); }

void lightcontrolh::carClos() { setShown(resetPan, false); }

// Must run before the key loop in start(); run after it, it would hide the fitted accessories
// again.
void lightcontrolh::allSetFalse() {
    for (bd::SceneObject* o :
         {fogLight, frontLightSilver, frontSideLight, frontSlowLight, frontReadLight, backRedLightm01, backRedLightm02,
          backSlowLight, backRedBlube, sideColorLight, sideBarLight, backLightFog, sideBlubeObj, sideBlubeObjVal,
          frontHeatLight1, frontHeatLight2, backName1, backName2})
        setShown(o, false);
}

void lightcontrolh::slow() { paint(render, kSlowLit); }

void lightcontrolh::setItems() {}

// The bounds check lets a short list work in part: with 9 entries, looks 0 to 8 are still painted,
// while kSignalUnlit (9) and kSignalLit (10) leave their renderers unchanged.
void lightcontrolh::paint(bd::MeshRenderer* renderer, std::size_t look) {
    if (renderer && look < material.size()) renderer->sharedMaterial = material[look];
}

// Each lamp checks its own references, so one missing pair does not stop the other lamps from
// blinking.
void lightcontrolh::leftSet(std::int32_t visible) {
    frontSignalLeft(visible);
    backSignalLeft(visible);
    sideLeft(visible);
    backLeft(visible);
    sideLeftMore(visible);
}

void lightcontrolh::rightSet(std::int32_t visible) {
    frontSignalRight(visible);
    backSignalRight(visible);
    sideRight(visible);
    backRight(visible);
    sideRightMore(visible);
}

// Needs both sides' renderers though it paints one: with the right one missing, the left does not
// blink either. The other paired lamps follow the same rule.
void lightcontrolh::frontSignalLeft(std::int32_t visible) {
    if (!frontSignalLeftRenderer || !frontSignalRightRenderer) return;
    paint(frontSignalLeftRenderer, visible == 1 ? kSignalLit : kSignalUnlit);
}

void lightcontrolh::frontSignalRight(std::int32_t visible) {
    if (!frontSignalLeftRenderer || !frontSignalRightRenderer) return;
    paint(frontSignalRightRenderer, visible == 1 ? kSignalLit : kSignalUnlit);
}

void lightcontrolh::backSignalLeft(std::int32_t visible) {
    // Reached at each phase change while the left side blinks, so a bus without these renderers
    // logs this about every 0.7 s.
    if (!backSlowLeftRenderer || !backSlowRightRenderer) {
        log().line("signal no");
        return;
    }
    // The combined lamps have looks of their own: 8 when lit as an indicator, 6 when unlit, where
    // the plain indicator lamps use 10 and 9.
    paint(backSlowLeftRenderer, visible == 1 ? kCombinedSignal : kCombinedUnlit);
}

void lightcontrolh::backSignalRight(std::int32_t visible) {
    if (!backSlowLeftRenderer || !backSlowRightRenderer) return;
    paint(backSlowRightRenderer, visible == 1 ? kCombinedSignal : kCombinedUnlit);
}

// The renderer and its light object change together, so all four references are required before
// either is touched.
void lightcontrolh::sideLeft(std::int32_t visible) {
    if (!sideLeftRenderer || !sideRightRenderer || !sideLightRight || !sideLightLeft) return;
    paint(sideLeftRenderer, visible == 1 ? kSignalLit : kSignalUnlit);
    sideLightLeft->setActive(visible == 1);
}

void lightcontrolh::sideRight(std::int32_t visible) {
    if (!sideLeftRenderer || !sideRightRenderer || !sideLightRight || !sideLightLeft) return;
    paint(sideRightRenderer, visible == 1 ? kSignalLit : kSignalUnlit);
    sideLightRight->setActive(visible == 1);
}

void lightcontrolh::backLeft(std::int32_t visible) {
    if (!backSlowLeftSignal2Renderer || !backSlowRightSignal2Renderer) return;
    paint(backSlowLeftSignal2Renderer, visible == 1 ? kSignalLit : kSignalUnlit);
}

void lightcontrolh::backRight(std::int32_t visible) {
    if (!backSlowLeftSignal2Renderer || !backSlowRightSignal2Renderer) return;
    paint(backSlowRightSignal2Renderer, visible == 1 ? kSignalLit : kSignalUnlit);
}

void lightcontrolh::sideLeftMore(std::int32_t visible) {
    if (!backSlowLeftRendererMore || !backSlowRightRendererMore) return;
    paint(backSlowLeftRendererMore, visible == 1 ? kSignalLit : kSignalUnlit);
}

void lightcontrolh::sideRightMore(std::int32_t visible) {
    if (!backSlowLeftRendererMore || !backSlowRightRendererMore) return;
    paint(backSlowRightRendererMore, visible == 1 ? kSignalLit : kSignalUnlit);
}

// Paints the same two renderers as backSignalLeft() and backSignalRight(), but with kCombinedSlow,
// and both sides at once.
void lightcontrolh::backSlow(std::int32_t visible) {
    if (!backSlowLeftRenderer || !backSlowRightRenderer) return;
    const std::size_t look = visible == 1 ? kCombinedSlow : kCombinedUnlit;
    paint(backSlowLeftRenderer, look);
    paint(backSlowRightRenderer, look);
}

// This pair serves the slow lamps alone, so unlike backSlow() it cannot disturb a blinking
// indicator.
void lightcontrolh::backSlow1(std::int32_t visible) {
    if (!backSlowLeft1Renderer || !backSlowRight1Renderer) return;
    const std::size_t look = visible == 1 ? kSlowLit : kSlowUnlit;
    paint(backSlowLeft1Renderer, look);
    paint(backSlowRight1Renderer, look);
}

void lightcontrolh::backSlow2(std::int32_t visible) {
    if (!backSlowLeft2Renderer || !backSlowRight2Renderer) return;
    const std::size_t look = visible == 1 ? kSlowLit : kSlowUnlit;
    paint(backSlowLeft2Renderer, look);
    paint(backSlowRight2Renderer, look);
}

void lightcontrolh::backSlowLed(std::int32_t visible) {
    if (!backSlowRenderer) return;
    paint(backSlowRenderer, visible == 1 ? kSlowLit : kSlowUnlit);
}

// All or nothing: with one cup missing, neither the lamp's look nor the other cup changes, so the
// two do not disagree.
void lightcontrolh::frontMain(std::int32_t visible) {
    if (!frontMainRenderer || !frontLightCup1 || !frontLightCup2) return;
    paint(frontMainRenderer, visible == 1 ? kMainLit : kMainUnlit);
    frontLightCup1->setActive(visible == 1);
    frontLightCup2->setActive(visible == 1);
}

void lightcontrolh::frontHead(std::int32_t visible) {
    if (!frontHeadRenderer1 || !frontHeadRenderer2) return;
    const std::size_t look = visible == 1 ? kHeadLit : kHeadUnlit;
    paint(frontHeadRenderer1, look);
    paint(frontHeadRenderer2, look);
}

// Fog lamps are switched by showing or hiding their objects; no material look is involved.
void lightcontrolh::frontLightFog(std::int32_t visible) {
    if (!frontLightFog1 || !frontLightFog2) return;
    frontLightFog1->setActive(visible == 1);
    frontLightFog2->setActive(visible == 1);
}

// Any value but 1 hides the lamp; start() passes 1.
void lightcontrolh::backLight(std::int32_t visible) {
    if (!backLightFog) return;
    backLightFog->setActive(visible == 1);
}
