// Driving HUD assembly: the controls every driving scene shares, at the positions tests press.
#include "scenes/driving/DrivingHud.h"

#include "driving/VELK_CarController.h"
#include "driving/VELK_VButton.h"
#include "driving/sidebuttonh.h"
#include "driving/steeringwhl.h"
#include "platform/core/Scene.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/EventTrigger.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"
#include "scenes/bus/BusSprites.h"
#include "scenes/driving/PressedLook.h"
#include "scenes/ui/UiKit.h"

namespace scenes {

using bd::Vec2;

bd::SceneObject& hudElement(bd::Scene& scene, bd::SceneObject& parent, const std::string& name, Vec2 anchor,
                            Vec2 offset, Vec2 size) {
    return ui::element(scene, parent, name, ui::at(anchor, offset, size));
}

bd::Image& hudImage(bd::SceneObject& o, const char* sprite, bd::Vec4 color) { return ui::paint(o, sprite, color); }

bd::Text& hudLabel(bd::Scene& scene, bd::SceneObject& parent, const std::string& name, const std::string& text,
                   float fontSize) {
    return ui::caption(scene, parent, name, text, {.fontSize = fontSize, .bold = true});
}

namespace {

// A canvas over the whole screen drawn in `order` (higher on top, and first to take touches).
bd::SceneObject& layer(bd::Scene& scene, const char* name, int order) {
    auto& o = scene.createObject(name);
    // The three layers get orders 0, 1 and 2, so an open panel covers the pedals and takes the
    // touch before them, and the pause menu does the same to the panel.
    o.addComponent<bd::Canvas>().sortingOrder = order;
    return o;
}

}  // namespace

// Wires both ways: the controller receives the speed label, the pedals and the reset panel, while
// the returned struct hands the same objects to the scene's later builders. The confirm button's
// handler keeps `cc` by reference, so the controller has to live as long as the HUD can be
// pressed.
DrivingHud buildDrivingHud(bd::Scene& scene, VELK_CarController& cc) {
    DrivingHud h;
    scene.service<bd::EventSystem>();
    addBusSprites(scene);
    auto& hud = layer(scene, "hud", 0);
    h.canvas = &hud;
    h.panels = &layer(scene, "hudPanels", 1);
    h.pauseLayer = &layer(scene, "hudPause", 2);
    const ui::UiStyle& look = ui::style();

    // The speed sits top right, beside the reset button; the sound and settings button takes the top left.
    auto& speed = hudElement(scene, hud, "speedLabel", {1.0f, 1.0f}, {-320, -50}, {240, 70});
    ui::backing(speed, look.backing);
    h.speedText = &hudLabel(scene, speed, "speedText", "0 KPH", look.displayFont);
    cc.speedText = h.speedText;

    auto pedal = [&](const char* name, const char* caption, Vec2 offset, Vec2 size, bd::Vec4 tint) -> VELK_VButton& {
        // Offsets run from the screen's bottom right corner to the pedal's centre. On the 1280
        // wide reference the accelerator is centred at 1280 - 110 = 1170 and covers 1110 to 1230;
        // the brake covers 955 to 1085, which leaves 25 between them. Widening a pedal means
        // moving its neighbours.
        auto& o = hudElement(scene, hud, name, {1.0f, 0.0f}, offset, size);
        auto& face = hudImage(o, "pedal", tint);
        auto& captionBox = hudElement(scene, o, std::string(name) + "Caption", {0.5f, 1.0f}, {0, 18}, {160, 32});
        hudLabel(scene, captionBox, std::string(name) + "CaptionText", caption, look.bodyFont);
        auto& b = o.addComponent<VELK_VButton>();
        b.buttonType = VELK_VButton::ButtonType::HoldButton;
        // The look takes its pressed state from the button through `pedal`, so the pedals need no
        // pointer handlers here, unlike the side buttons below.
        auto& pressed = o.addComponent<PressedLook>();
        pressed.face = &face;
        pressed.idle = tint;
        pressed.pedal = &b;
        return b;
    };
    h.accelerator = &pedal("accelerator", "ACCEL", {-110, 130}, {120, 210}, look.acceleratorPedal);
    h.brake = &pedal("brake", "BRAKE", {-260, 110}, {130, 170}, look.brakePedal);
    h.handbrake = &pedal("handbrake", "HAND BRAKE", {-410, 95}, {110, 140}, look.handBrakePedal);
    cc.accelerateButton = h.accelerator;
    cc.brakeButton = h.brake;
    cc.handBrakeButton = h.handbrake;

    // Without a cockpit panel to choose the steering mode, the panel touched last picks it.
    auto& wheel = hudElement(scene, hud, "steerwheel", {0.0f, 0.0f}, {190, 190}, {280, 280});
    auto& wheelImage = hudImage(wheel, "wheel");
    // steerRoun is a static of the controller class, one value for all buses: 1 selects the wheel,
    // and the side buttons set it back to 0.
    wheel.addComponent<bd::EventTrigger>().add(bd::EventTrigger::EventType::PointerDown,
                                               [](bd::PointerEventData&) { VELK_CarController::steerRoun = 1; });
    h.wheel = &wheel.addComponent<steeringwhl>();
    h.wheel->UI_Element = &wheelImage;
    h.wheelPanel = &wheel;

    auto& sidePanel = scene.createObject("sideButtons", &hud);
    // Stretched over the whole HUD so that the buttons' corner anchors mean the screen's corner.
    // The wheel covers 50 to 330 across, the left button 360 to 480 and the right one 500 to 620,
    // so none overlap.
    sidePanel.addComponent<bd::RectTransform>().stretch();
    auto& side = sidePanel.addComponent<sidebuttonh>();
    h.sidePanel = &sidePanel;
    h.sideButtons = &side;
    auto sideButton = [&](const char* name, const char* sprite, Vec2 offset, int dir) {
        auto& o = hudElement(scene, sidePanel, name, {0.0f, 0.0f}, offset, {120, 120});
        auto& pressed = o.addComponent<PressedLook>();
        pressed.face = &hudImage(o, sprite, look.steerArrow);
        pressed.idle = look.steerArrow;
        auto& t = o.addComponent<bd::EventTrigger>();
        // `side` and `pressed` are captured by reference and used long after this function
        // returns, so both components must stay in place while the trigger exists. `dir` is a
        // copy, and only its sign counts: negative steers left, anything else right.
        t.add(bd::EventTrigger::EventType::PointerDown, [&side, &pressed, dir](bd::PointerEventData&) {
            VELK_CarController::steerRoun = 0;
            // There is no VELK_VButton on these objects for PressedLook to read, so the handlers
            // set the pressed look by hand on touch and release.
            pressed.held = true;
            if (dir < 0)
                side.leftSide();
            else
                side.rightSide();
        });
        t.add(bd::EventTrigger::EventType::PointerUp, [&side, &pressed](bd::PointerEventData&) {
            pressed.held = false;
            // One call ends steering for either direction, so the release handler does not need
            // `dir`.
            side.sideNot();
        });
    };
    sideButton("steerLeft", "arrow_left", {420, 90}, -1);
    sideButton("steerRight", "arrow_right", {560, 90}, 1);

    // Reset: the button opens the panel, whose confirm control sends the bus back.
    auto& resetPanel =
        ui::panel(scene, *h.panels, "resetPanel", ui::at({0.5f, 0.5f}, {0, 0}, {520, 260}), look.hudPanel);
    ui::label(scene, resetPanel, "resetQuestionText", "Send the bus back to the reset point?",
              ui::at({0.5f, 1.0f}, {0, -60}, {480, 60}), {.fontSize = look.controlFont, .bold = true});
    // Unlike NO, this handler does not hide the panel itself; the controller is given the panel as
    // resetPan just below.
    ui::button(
        scene, resetPanel, "resetConfirm", "YES", ui::at({0.5f, 0.0f}, {-110, 60}, {180, 70}), look.green,
        [&cc] { cc.resetLoc(); }, look.titleFont, "resetConfirmText");
    ui::button(
        scene, resetPanel, "resetCancel", "NO", ui::at({0.5f, 0.0f}, {110, 60}, {180, 70}), look.red,
        [&resetPanel] { resetPanel.setActive(false); }, look.titleFont, "resetCancelText");
    // Hidden once its contents are built; from the HUD's side, only the reset button's handler
    // shows it again.
    resetPanel.setActive(false);
    cc.resetPan = &resetPanel;
    h.resetPanel = &resetPanel;

    h.resetButton = &ui::button(
                         scene, hud, "resetButton", "RESET", ui::at({1.0f, 1.0f}, {-100, -50}, {160, 60}), look.button,
                         [&resetPanel] { resetPanel.setActive(true); }, look.controlFont, "resetButtonText")
                         .object();
    // The struct holds plain pointers and owns nothing: the objects belong to the scene, so a copy
    // of it is of use only while that scene lives.
    return h;
}

}  // namespace scenes
