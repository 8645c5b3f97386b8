// The save notice and the quit question.
#include "scenes/ui/SaveNotice.h"

#include <filesystem>

#include "platform/core/Engine.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"
#include "platform/store/PrefStore.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"
#include "scenes/ui/UiKit.h"

namespace {

// Turns the store's save status into a banner and a question that can hold back quitting. update()
// polls the status each frame, picks at most one banner text and refreshes an open question;
// holdQuit(), registered as the engine's quit guard in awake(), opens that question while changes
// are unsaved. The text builders depend on nothing but the status passed in. addSaveNotice()
// builds the objects and wires them to the component, whose pointers are tested before use, so it
// also works without them.
const char* reasonOf(bd::SaveProblem problem) {
    switch (problem) {
        case bd::SaveProblem::Locked: return "the save file is locked by another program";
        case bd::SaveProblem::ReadOnly: return "the data folder is read-only";
        case bd::SaveProblem::DiskFull: return "the disk is full";
        case bd::SaveProblem::CannotOpen: return "the save file cannot be opened";
        case bd::SaveProblem::DiskError: return "the disk reports an error";
        case bd::SaveProblem::ProfileInUse: return "another copy of the game is using this profile";
        case bd::SaveProblem::None: break;
    }
    return "";
}

std::string changes(std::size_t n) { return std::to_string(n) + (n == 1 ? " change" : " changes"); }

}  // namespace

// The guard's callback holds this component's address, so it has to go before the component does.
SaveNotice::~SaveNotice() { engine().clearQuitGuard(this); }

void SaveNotice::awake() {
    engine().setQuitGuard(this, [this] { return holdQuit(); });
}

// The order of the tests matters. A profile in use is reported first, whether or not the save was
// loaded; then a save that could not be read; what remains is a failed write, the one case that
// gives a count, such as "(3 changes waiting)".
std::string SaveNotice::problemText(const bd::SaveStatus& s) {
    if (s.problem == bd::SaveProblem::None) return {};
    if (s.problem == bd::SaveProblem::ProfileInUse)
        return "This profile is open in another copy of the game: progress made here is not saved.";
    if (!s.loaded)
        return std::string("Your saved progress cannot be read yet: ") + reasonOf(s.problem) +
               ". Nothing is saved until it can be read; the game keeps trying.";
    return std::string("Progress cannot be saved: ") + reasonOf(s.problem) + ". The game keeps trying (" +
           changes(s.unsaved) + " waiting).";
}

// Empty when no file was moved aside. The message names the file without its folders, which keeps
// the banner short.
std::string SaveNotice::recoveryText(const bd::SaveStatus& s) {
    if (s.movedAsidePath.empty()) return {};
    return "Your save file was damaged. " + std::to_string(s.recoveredValues) +
           " saved values were recovered; the damaged file was kept as " +
           std::filesystem::path(s.movedAsidePath).filename().string() + ".";
}

// With one unsaved change and a full disk this reads "1 change to your progress is not saved (the
// disk is full). Quitting now loses it." Without a problem the reason is that the write has not
// finished yet.
std::string SaveNotice::questionTextFor(const bd::SaveStatus& s) {
    std::string why = s.problem == bd::SaveProblem::None ? "they are still being written" : reasonOf(s.problem);
    return changes(s.unsaved) + " to your progress " + (s.unsaved == 1 ? "is" : "are") + " not saved (" + why +
           "). Quitting now loses " + (s.unsaved == 1 ? "it." : "them.");
}

// Returning false lets the quit go ahead. The test is the number of unsaved changes, not whether
// there is a problem, so a healthy store that is still writing also holds the quit.
bool SaveNotice::holdQuit() {
    if (engine().headless() && !askWhenHeadless) return false;
    const bd::SaveStatus s = prefs().status();
    if (s.unsaved == 0) return false;
    if (questionText) questionText->text = questionTextFor(s);
    if (question) question->setActive(true);
    return true;
}

void SaveNotice::keepPlaying() {
    if (question) question->setActive(false);
}

// Goes straight to quitNow() without looking at the unsaved count again.
void SaveNotice::quitAnyway() {
    if (question) question->setActive(false);
    engine().quitNow();
}

// Uses up the whole showing time, so the next update() finds the limit reached. The counter is
// static, so the notice stays away in later scenes too.
void SaveNotice::dismiss() { recoveryShownSeconds = kRecoverySeconds; }

void SaveNotice::update() {
    const bd::SaveStatus s = prefs().status();
    // Real time, so the delay and the recovery notice still run while the game is paused.
    const float dt = time().unscaledDeltaTime();
    // One frame without a problem starts the count again: failures of 0.3 s and 0.4 s with a
    // success between them never reach the 0.5 s limit.
    problemSeconds_ = s.problem == bd::SaveProblem::None ? 0.0f : problemSeconds_ + dt;
    std::string text;
    bool dismissable = false;
    // A problem outranks the recovery notice, whose time stands still meanwhile, so it still gets
    // its full 15 seconds afterwards. A profile in use skips the delay.
    if (s.problem == bd::SaveProblem::ProfileInUse || problemSeconds_ >= kProblemDelaySeconds) {
        text = problemText(s);
    } else if (!s.movedAsidePath.empty() && recoveryShownSeconds < kRecoverySeconds) {
        text = recoveryText(s);
        recoveryShownSeconds += dt;
        dismissable = true;
    }
    if (bannerText) bannerText->text = text;
    // Only the recovery notice takes a tap; a lasting problem never keeps a press from a control.
    if (bannerImage) bannerImage->raycastTarget = dismissable;
    // The two are equal exactly when the banner is in the wrong state, shown without text or
    // hidden with one, so setActive() runs on changes alone.
    if (banner && banner->activeSelf() == text.empty()) banner->setActive(!text.empty());

    if (question && question->activeSelf()) {
        // Everything landed while the player was reading: nothing is lost by quitting.
        if (s.unsaved == 0) {
            quitAnyway();
        } else if (questionText) {
            questionText->text = questionTextFor(s);
        }
    }
}

namespace {

// The notice's dialog buttons, along the card's bottom edge.
bd::Button& button(bd::Scene& scene, bd::SceneObject& parent, const std::string& name, const std::string& caption,
                   bd::Vec2 offset, bd::Vec4 tint) {
    return scenes::ui::button(
        scene, parent, name, caption, {{0.5f, 0.0f}, offset, {230.0f, 56.0f}, {0.5f, 0.0f}}, tint, [] {},
        scenes::ui::style().messageFont);
}

}  // namespace

// Both the banner and the question are built in full and hidden at the end; update() and
// holdQuit() bring them up. The click handlers keep a reference to the component, so it must live
// as long as the buttons do.
void addSaveNotice(bd::Scene& scene) {
    namespace ui = scenes::ui;
    const ui::UiStyle& look = ui::style();
    auto& canvas = scene.createObject("saveNoticeCanvas");
    canvas.addComponent<bd::Canvas>().sortingOrder = 50;
    auto& notice = canvas.addComponent<SaveNotice>();

    // The banner: on the scene's own place for it when it has one (the driving scene gives its
    // message line's, which covers no control and which every panel draws over); otherwise high in
    // the middle, under the top row of controls.
    bd::SceneObject* spot = scene.find(kSaveNoticeSpot);
    auto& banner =
        spot ? ui::filling(scene, *spot, "saveNotice")
             : ui::element(scene, canvas, "saveNotice", {{0.5f, 1.0f}, {0.0f, -78.0f}, {900.0f, 52.0f}, {0.5f, 1.0f}});
    auto& bannerImage = ui::paint(banner, "rounded", {look.red.r, look.red.g, look.red.b, 0.92f});
    // The banner's image receives taps just while update() marks it as a raycast target, so this
    // handler is in effect for the recovery notice.
    banner.addComponent<bd::Button>().onClick.push_back([&notice] { notice.dismiss(); });
    notice.banner = &banner;
    notice.bannerImage = &bannerImage;
    notice.bannerText =
        &ui::write(ui::filling(scene, banner, "saveNoticeText", 10.0f), "", {.fontSize = look.captionFont});
    banner.setActive(false);

    // The question before quitting: a shade over everything, so no control behind it is pressed.
    auto& question = ui::filling(scene, canvas, "quitQuestion");
    ui::paint(question, "", look.shade);
    auto& card = ui::panel(scene, question, "quitQuestionCard", ui::at({0.5f, 0.5f}, {0.0f, 0.0f}, {640.0f, 280.0f}),
                           look.dialog);
    auto& title =
        ui::element(scene, card, "quitQuestionTitle", {{0.5f, 1.0f}, {0.0f, -14.0f}, {600.0f, 50.0f}, {0.5f, 1.0f}});
    ui::write(ui::filling(scene, title, "quitQuestionTitleText", 10.0f), "Quit without saving?",
              {.fontSize = look.controlFont, .bold = true});
    auto& body =
        ui::element(scene, card, "quitQuestionBody", {{0.5f, 1.0f}, {0.0f, -66.0f}, {600.0f, 110.0f}, {0.5f, 1.0f}});
    notice.questionText =
        &ui::write(ui::filling(scene, body, "quitQuestionText", 10.0f), "", {.fontSize = look.bodyFont});
    // Assigning the list replaces the empty handler that the helper above put in.
    button(scene, card, "quitCancel", "Keep playing", {-130.0f, 22.0f}, look.green).onClick = {
        [&notice] { notice.keepPlaying(); }};
    button(scene, card, "quitConfirm", "Quit anyway", {130.0f, 22.0f}, look.red).onClick = {
        [&notice] { notice.quitAnyway(); }};
    notice.question = &question;
    question.setActive(false);
}
