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

namespace scenes {

using bd::Vec2;

bd::SceneObject& hudElement(bd::Scene& scene, bd::SceneObject& parent, const std::string& name, Vec2 anchor,
                            Vec2 offset, Vec2 size) {
    auto& o = scene.createObject(name, &parent);
    o.addComponent<bd::RectTransform>().place(anchor, offset, size);
    return o;
}

bd::Image& hudImage(bd::SceneObject& o, const char* sprite, bd::Vec4 color) {
    auto& img = o.addComponent<bd::Image>();
    img.sprite = sprite;
    img.color = color;
    return img;
}

bd::Text& hudLabel(bd::Scene& scene, bd::SceneObject& parent, const std::string& name, const std::string& text,
                   float fontSize) {
    auto& o = scene.createObject(name, &parent);
    o.addComponent<bd::RectTransform>().stretch();
    auto& t = o.addComponent<bd::Text>();
    t.text = text;
    t.fontSize = fontSize;
    t.bold = true;
    return t;
}

DrivingHud buildDrivingHud(bd::Scene& scene, VELK_CarController& cc) {
    DrivingHud h;
    scene.service<bd::EventSystem>();
    addBusSprites(scene);
    auto& hud = scene.createObject("hud");
    hud.addComponent<bd::Canvas>();
    h.canvas = &hud;

    // The speed sits top right, beside the reset button; the sound and settings strip takes the top left.
    auto& speed = hudElement(scene, hud, "speedLabel", {1.0f, 1.0f}, {-320, -50}, {240, 70});
    hudImage(speed, "rounded", {0, 0, 0, 0.45f}).raycastTarget = false;
    h.speedText = &hudLabel(scene, speed, "speedText", "0 KPH", 40);
    cc.speedText = h.speedText;

    auto pedal = [&](const char* name, const char* caption, Vec2 offset, Vec2 size, bd::Vec4 tint) -> VELK_VButton& {
        auto& o = hudElement(scene, hud, name, {1.0f, 0.0f}, offset, size);
        hudImage(o, "pedal", tint);
        auto& captionBox = hudElement(scene, o, std::string(name) + "Caption", {0.5f, 1.0f}, {0, 18}, {160, 32});
        hudLabel(scene, captionBox, std::string(name) + "CaptionText", caption, 20);
        auto& b = o.addComponent<VELK_VButton>();
        b.buttonType = VELK_VButton::ButtonType::HoldButton;
        return b;
    };
    h.accelerator = &pedal("accelerator", "ACCEL", {-110, 130}, {120, 210}, {0.85f, 1.0f, 0.85f, 1});
    h.brake = &pedal("brake", "BRAKE", {-260, 110}, {130, 170}, {1.0f, 0.85f, 0.85f, 1});
    h.handbrake = &pedal("handbrake", "HAND BRAKE", {-410, 95}, {110, 140}, {1.0f, 0.95f, 0.7f, 1});
    cc.accelerateButton = h.accelerator;
    cc.brakeButton = h.brake;
    cc.handBrakeButton = h.handbrake;

    // Without a cockpit panel to choose the steering mode, the panel touched last picks it.
    auto& wheel = hudElement(scene, hud, "steerwheel", {0.0f, 0.0f}, {190, 190}, {280, 280});
    auto& wheelImage = hudImage(wheel, "wheel");
    wheel.addComponent<bd::EventTrigger>().add(bd::EventTrigger::EventType::PointerDown,
                                               [](bd::PointerEventData&) { VELK_CarController::steerRoun = 1; });
    h.wheel = &wheel.addComponent<steeringwhl>();
    h.wheel->UI_Element = &wheelImage;
    h.wheelPanel = &wheel;

    auto& sidePanel = scene.createObject("sideButtons", &hud);
    sidePanel.addComponent<bd::RectTransform>().stretch();
    auto& side = sidePanel.addComponent<sidebuttonh>();
    h.sidePanel = &sidePanel;
    h.sideButtons = &side;
    auto sideButton = [&](const char* name, const char* sprite, Vec2 offset, int dir) {
        auto& o = hudElement(scene, sidePanel, name, {0.0f, 0.0f}, offset, {120, 120});
        hudImage(o, sprite, {1, 1, 1, 0.9f});
        auto& t = o.addComponent<bd::EventTrigger>();
        t.add(bd::EventTrigger::EventType::PointerDown, [&side, dir](bd::PointerEventData&) {
            VELK_CarController::steerRoun = 0;
            if (dir < 0)
                side.leftSide();
            else
                side.rightSide();
        });
        t.add(bd::EventTrigger::EventType::PointerUp, [&side](bd::PointerEventData&) { side.sideNot(); });
    };
    sideButton("steerLeft", "arrow_left", {420, 90}, -1);
    sideButton("steerRight", "arrow_right", {560, 90}, 1);

    // Reset: the button opens the panel, whose confirm control sends the bus back.
    auto& resetPanel = hudElement(scene, hud, "resetPanel", {0.5f, 0.5f}, {0, 0}, {520, 260});
    hudImage(resetPanel, "rounded", {0.1f, 0.1f, 0.12f, 0.85f});
    auto& question = hudElement(scene, resetPanel, "resetQuestion", {0.5f, 1.0f}, {0, -60}, {480, 60});
    hudLabel(scene, question, "resetQuestionText", "Send the bus back to the reset point?", 28);
    auto& confirm = hudElement(scene, resetPanel, "resetConfirm", {0.5f, 0.0f}, {-110, 60}, {180, 70});
    hudImage(confirm, "rounded", {0.2f, 0.6f, 0.25f, 1});
    confirm.addComponent<bd::Button>().onClick.push_back([&cc] { cc.resetLoc(); });
    hudLabel(scene, confirm, "resetConfirmText", "YES", 30);
    auto& cancel = hudElement(scene, resetPanel, "resetCancel", {0.5f, 0.0f}, {110, 60}, {180, 70});
    hudImage(cancel, "rounded", {0.6f, 0.2f, 0.2f, 1});
    cancel.addComponent<bd::Button>().onClick.push_back([&resetPanel] { resetPanel.setActive(false); });
    hudLabel(scene, cancel, "resetCancelText", "NO", 30);
    resetPanel.setActive(false);
    cc.resetPan = &resetPanel;
    h.resetPanel = &resetPanel;

    auto& resetButton = hudElement(scene, hud, "resetButton", {1.0f, 1.0f}, {-100, -50}, {160, 60});
    hudImage(resetButton, "rounded", {0.15f, 0.3f, 0.6f, 0.9f});
    resetButton.addComponent<bd::Button>().onClick.push_back([&resetPanel] { resetPanel.setActive(true); });
    hudLabel(scene, resetButton, "resetButtonText", "RESET", 28);
    h.resetButton = &resetButton;
    return h;
}

}  // namespace scenes
