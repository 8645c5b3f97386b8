// Cockpit panels, cameras, pause menu and the accessories fitted on the driving bus.
#include "driving/gamecontrolerh.h"

#include <array>
#include <cstddef>
#include <string>

#include "driving/VELK_CarController.h"
#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"
#include "platform/ui/Graphic.h"
#include "progress/ProgressKeys.h"

namespace {

// Shows or hides an object the scene may not have supplied.
void setShown(bd::SceneObject* o, bool shown) {
    if (o) o->setActive(shown);
}

// Entry i of a list, or null when the list is shorter.
bd::SceneObject* entry(const std::vector<bd::SceneObject*>& list, std::size_t i) {
    // A null from here is harmless because setShown skips it, so a scene that lists fewer objects
    // than expected still runs.
    return i < list.size() ? list[i] : nullptr;
}

// Shows the object of `list` that variant `value` of accessory `category` fits; a value the
// accessory does not accept shows nothing.
void fit(const std::vector<bd::SceneObject*>& list, int category, std::int32_t value) {
    // Value 2 of the inner handle gives index 1 and so shows list[1]; if the list holds one
    // object, entry returns null and nothing happens. Nothing is hidden here, so fitting a second
    // variant later leaves the first one on show as well.
    const int index = progress::accessoryEntry(category, value);
    if (index >= 0) setShown(entry(list, std::size_t(index)), true);
}

}  // namespace

void gamecontrolerh::awake() {
    // Besides choosing the panel, this resets the class-wide steering mode, which would otherwise
    // keep the value it had before this scene.
    showRounSteer();
    moveFast();
    setActiveItems();
}

void gamecontrolerh::start() {
    cam(0);
    if (Routext) Routext->text = progress::get(prefs(), progress::keys::routeName);
    // pressStop leaves the scale at 0, so a scene started from a paused game needs it put back to
    // 1 here.
    mutableTime().setTimeScale(1.0f);
    if (nameRou) nameRou->text = progress::get(prefs(), progress::keys::nametype);
}

void gamecontrolerh::cam(std::int32_t c) {
    // Checked before the cast, since a negative number would turn into a huge index. A rejected
    // number leaves the current camera and buttons as they are.
    if (c < 0 || c > 2) {
        log().line("gamecontrolerh: no camera " + std::to_string(c) + "; cameras are 0, 1 and 2");
        return;
    }
    const auto i = std::size_t(c);
    setShown(entry(camera, i), true);
    setShown(entry(cameraButton, i), false);
    // Of the other two, only the button for the camera after c stays shown.
    for (std::size_t other = 0; other < 3; ++other) {
        if (other == i) continue;
        setShown(entry(camera, other), false);
        // The buttons step round the cameras in a ring. For c = 2, (2 + 1) % 3 is 0, so button 0
        // is shown and button 1 hidden.
        setShown(entry(cameraButton, other), other == (i + 1) % 3);
    }
}

void gamecontrolerh::showRounSteer() {
    setShown(steerPanelRoun, true);
    setShown(steerPanelComn, false);
    // The flag must change together with the panels: they are what the player sees, the flag is
    // what the controller steers by.
    VELK_CarController::steerRoun = 1;
}

void gamecontrolerh::showComnSteer() {
    setShown(steerPanelComn, true);
    setShown(steerPanelRoun, false);
    VELK_CarController::steerRoun = 0;
}

// Swaps the on-screen objects only; unlike the steering panel methods, it writes nothing to
// VELK_CarController.
void gamecontrolerh::moveFast() {
    setShown(pressFast, true);
    setShown(gearFast, true);
    setShown(pressReverse, false);
    setShown(gearReverse, false);
}

void gamecontrolerh::moveReverse() {
    setShown(pressReverse, true);
    setShown(gearReverse, true);
    setShown(pressFast, false);
    setShown(gearFast, false);
}

void gamecontrolerh::pressStop() {
    mutableTime().setTimeScale(0.0f);
    setShown(pauseMenu, true);
}

void gamecontrolerh::pressControlMenu() { showPausePage(pauseControlMenu); }

void gamecontrolerh::pressHowtoMenu() { showPausePage(pauseHowtoMenu); }

void gamecontrolerh::pressOtherMenu() { showPausePage(pauseOtherMenu); }

void gamecontrolerh::pressClsStop() {
    mutableTime().setTimeScale(1.0f);
    // The pages keep their own shown state, so the menu reopens on the page that was last chosen.
    setShown(pauseMenu, false);
}

void gamecontrolerh::showPausePage(bd::SceneObject* page) {
    setShown(page, true);
    // Pages are compared by pointer, so a null page hides the other pages and leaves none open.
    for (bd::SceneObject* each : {pauseControlMenu, pauseHowtoMenu, pauseOtherMenu})
        if (each != page) setShown(each, false);
}

void gamecontrolerh::setActiveItems() {
    // The driving bus's accessory objects start hidden in the scene; only fitted ones are shown.
    std::array<std::int32_t, progress::kAccessories.size()> v{};
    // v follows the order of kAccessories, so constants such as kLadder must be positions in that
    // same table.
    for (std::size_t i = 0; i < v.size(); ++i) v[i] = progress::get(prefs(), progress::kAccessories[i].key);
    ladderMatActive(v[progress::kLadder]);
    backBuffeActive(v[progress::kBackBuffer]);
    sideBuffeActive(v[progress::kSideBuffer]);
    sideHandleActive(v[progress::kSideHandle]);
    frontBuffeActive(v[progress::kFrontBuffer]);
    frontRodActive(v[progress::kFrontRod]);
    sideRodActive(v[progress::kSideRod]);
    backWingsActive(v[progress::kBackWings]);
    innerHandleActive(v[progress::kInnerHandle]);
    innerRounActive(v[progress::kInnerBall]);
    mirrorSideFrontActive(v[progress::kFrontMirror]);
}

void gamecontrolerh::ladderMatActive(std::int32_t ladderMatObj) { fit(ladderMat, progress::kLadder, ladderMatObj); }

void gamecontrolerh::backBuffeActive(std::int32_t backBuffeObj) { fit(backBuffe, progress::kBackBuffer, backBuffeObj); }

void gamecontrolerh::sideBuffeActive(std::int32_t sideBuffeObj) { fit(sideBuffe, progress::kSideBuffer, sideBuffeObj); }

void gamecontrolerh::sideHandleActive(std::int32_t sideHandleObj) {
    fit(sideHandl, progress::kSideHandle, sideHandleObj);
}

void gamecontrolerh::frontBuffeActive(std::int32_t frontBuffeObj) {
    fit(frontBuffe, progress::kFrontBuffer, frontBuffeObj);
}

void gamecontrolerh::frontRodActive(std::int32_t frontRodObj) { fit(frontRod, progress::kFrontRod, frontRodObj); }

void gamecontrolerh::sideRodActive(std::int32_t sideRodObj) { fit(sideRod, progress::kSideRod, sideRodObj); }

void gamecontrolerh::backWingsActive(std::int32_t backWingsObj) { fit(backWings, progress::kBackWings, backWingsObj); }

void gamecontrolerh::innerHandleActive(std::int32_t innerHandleObj) {
    fit(innerHandle, progress::kInnerHandle, innerHandleObj);
}

void gamecontrolerh::innerRounActive(std::int32_t innerRounObj) { fit(innerRoun, progress::kInnerBall, innerRounObj); }

void gamecontrolerh::mirrorSideFrontActive(std::int32_t mirrorSideFrontObj) {
    // A single object rather than a list, so it bypasses fit and tests the value itself. Any value
    // but 1 leaves the mirror as it was instead of hiding it.
    if (mirrorSideFrontObj == 1) setShown(mirrorSideFront, true);
}
