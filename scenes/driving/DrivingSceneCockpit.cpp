// The cockpit of the driving scene: chase, driver's-seat and orbit cameras with their buttons and
// the driver's-seat view controls, the two steering panels and the control that swaps them, the gear
// controls with the gear letter, the pause menu (above every panel) with its three pages, and the route-number plates
// and driver's nameplate on the bus; every control bound to one operation of the cockpit or camera component.
#include "driving/camerarounh.h"
#include "driving/frontcamera.h"
#include "driving/gamecontrolerh.h"
#include "platform/core/Scene.h"
#include "platform/physics/RigidBody.h"
#include "platform/render/Camera.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/TextMesh.h"
#include "platform/ui/Button.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"
#include "scenes/bus/BusModel.h"
#include "scenes/bus/WorldTextFrom.h"
#include "scenes/driving/DrivingHud.h"
#include "scenes/driving/DrivingSceneParts.h"
#include "scenes/driving/GearLetter.h"
#include "scenes/ui/ShownWith.h"
#include "scenes/ui/UiKit.h"

namespace scenes::parts {

namespace {

using bd::Vec2;
using bd::Vec4;

// A cockpit control: a kit button in the cockpit's colour, its caption object `name` + "Text".
bd::SceneObject& button(bd::Scene& scene, bd::SceneObject& parent, const std::string& name, const std::string& caption,
                        Vec2 anchor, Vec2 offset, Vec2 size, std::function<void()> press,
                        Vec4 tint = ui::style().hudButton) {
    return ui::button(scene, parent, name, caption, ui::at(anchor, offset, size), tint, std::move(press),
                      ui::style().bodyFont, name + "Text")
        .object();
}

// The driver's-seat views: side, back and front, and the look-around drag switched off and on.
// They show only while the driver's-seat camera is in use, in a row under the camera button.
void cockpitViews(bd::Scene& scene, frontcamera& look, bd::SceneObject& seat, bd::SceneObject& canvas) {
    auto& row = scene.createObject("cockpitViews", &canvas);
    row.addComponent<bd::RectTransform>().stretch();
    frontcamera* f = &look;
    button(scene, row, "viewFront", "FRONT", {1, 1}, {-60, -310}, {96, 48}, [f] { f->frontSpac(); });
    button(scene, row, "viewSide", "SIDE", {1, 1}, {-164, -310}, {96, 48}, [f] { f->sideSpac(); });
    button(scene, row, "viewBack", "BACK", {1, 1}, {-268, -310}, {96, 48}, [f] { f->backSpac(); });
    // One control name, two faces: the one shown offers the change.
    bd::SceneObject* lock = &button(scene, row, "lookAround", "LOOK OFF", {1, 1}, {-386, -310}, {120, 48}, [] {});
    bd::SceneObject* free = &button(
        scene, row, "lookAround", "LOOK ON", {1, 1}, {-386, -310}, {120, 48}, [] {}, ui::style().red);
    lock->getComponent<bd::Button>()->onClick = {[f, lock, free] {
        f->steering();
        lock->setActive(false);
        free->setActive(true);
    }};
    free->getComponent<bd::Button>()->onClick = {[f, lock, free] {
        f->steeringClk();
        free->setActive(false);
        lock->setActive(true);
    }};
    free->setActive(false);
    auto& follow = scene.createObject("cockpitViewsShown").addComponent<ShownWith>();
    follow.source = &seat;
    follow.target = &row;
    row.setActive(false);
}

void cameras(bd::Scene& scene, gamecontrolerh& gc, const BusModel& bus, bd::SceneObject& chase,
             bd::SceneObject& canvas) {
    // The driver sits on the right, as in a Sri Lankan bus: the eye over the driver's seat sees the
    // road through the windscreen and the steering wheel and instruments below it. It sits high
    // enough to look over the instrument panel (its top 2.18 m up, 1.2 m ahead): from 2.35 m the
    // road shows from about 16 m ahead to the horizon, with the sky under the windscreen's top.
    auto& seat = scene.createObject("cockpitCamera", bus.bus);
    seat.transform().setLocalPosition({0.62f, 2.35f, 4.45f});
    seat.addComponent<bd::Camera>().farClip = 1600.0f;
    frontcamera& look = seat.addComponent<frontcamera>();
    auto& pivot = scene.createObject("orbitCamera", bus.bus);
    pivot.transform().setLocalPosition({0, 2.0f, 0});
    pivot.addComponent<camerarounh>();
    auto& orbit = scene.createObject("orbitCameraLens", &pivot);
    orbit.transform().setLocalPosition({0, 5.0f, -20.0f});
    orbit.transform().setLocalRotation(bd::euler(12.0f, 0, 0));
    orbit.addComponent<bd::Camera>().farClip = 1600.0f;
    gc.camera = {&chase, &seat, &pivot};

    // One camera button shows at a time: the one for the camera after the current one.
    gamecontrolerh* g = &gc;
    for (int i = 0; i < 3; ++i) {
        const std::string name = "camera" + std::to_string(i);
        gc.cameraButton.push_back(
            &button(scene, canvas, name, "CAM", {1, 1}, {-60, -250}, {96, 56}, [g, i] { g->cam(i); }));
    }
    cockpitViews(scene, look, seat, canvas);
}

void steeringPanels(bd::Scene& scene, gamecontrolerh& gc, const DrivingHud& hud) {
    gc.steerPanelRoun = hud.wheelPanel;
    gc.steerPanelComn = hud.sidePanel;
    gamecontrolerh* g = &gc;
    // The swap control shows with each panel, at the same place on screen above the wheel. The
    // wheel turns as it steers, so its swap control stands on the HUD beside it, shown with it.
    auto& toButtons = button(scene, *hud.canvas, "steerMode", "BUTTONS", {0.0f, 0.0f}, {190, 360}, {130, 44}, [] {});
    // Gone with the wheel at once, so a second press in the same frame lands on the side panel's.
    toButtons.getComponent<bd::Button>()->onClick = {[g, self = &toButtons, wheel = hud.wheelPanel] {
        g->showComnSteer();
        self->setActive(wheel->activeInHierarchy());
    }};
    auto& follow = scene.createObject("steerModeFollowsWheel").addComponent<ShownWith>();
    follow.source = hud.wheelPanel;
    follow.target = &toButtons;
    button(scene, *hud.sidePanel, "steerMode", "WHEEL", {0.0f, 0.0f}, {190, 360}, {130, 44},
           [g] { g->showRounSteer(); });
}

// The gear control (its face offers the other gear) and the gear letter beside it. The letter
// follows the direction of travel (GearLetter), so the cockpit's own gear operations leave it be.
void gears(bd::Scene& scene, gamecontrolerh& gc, const BusModel& bus, bd::SceneObject& canvas) {
    gamecontrolerh* g = &gc;
    const ui::UiStyle& look = ui::style();
    gc.pressFast = &button(scene, canvas, "gear", "TO R", {1, 1}, {-164, -250}, {96, 56}, [g] { g->moveReverse(); });
    gc.pressReverse = &button(
        scene, canvas, "gear", "TO D", {1, 1}, {-164, -250}, {96, 56}, [g] { g->moveFast(); }, look.red);
    auto indicator = [&](const char* name, const char* text, Vec4 tint) {
        auto& o = ui::element(scene, canvas, name, ui::at({1, 1}, {-250, -250}, {56, 56}));
        ui::backing(o, tint);
        ui::caption(scene, o, std::string(name) + "Text", text, {.fontSize = look.controlFont, .bold = true});
        return &o;
    };
    auto& letter = scene.createObject("gearLetter").addComponent<GearLetter>();
    letter.bus = bus.bus->getComponent<bd::RigidBody>();
    letter.forward = indicator("gearForward", "D", look.forwardGear);
    letter.reverse = indicator("gearReverse", "R", look.reverseGear);
    letter.reverse->setActive(false);
    letter.reverseChosen = gc.pressReverse;
}

// The pause control on the HUD and the pause menu on the layer above every panel.
// Hands back the time-of-day label.
bd::Text& pauseMenu(bd::Scene& scene, gamecontrolerh& gc, const DrivingHud& hud, const std::function<void()>& toMenu) {
    gamecontrolerh* g = &gc;
    const ui::UiStyle& look = ui::style();
    button(scene, *hud.canvas, "pause", "II", {1, 1}, {-336, -250}, {70, 56}, [g] { g->pressStop(); });
    auto& menu =
        ui::panel(scene, *hud.pauseLayer, "pauseMenu", ui::at({0.5f, 0.5f}, {0, 0}, {640, 400}), look.hudPanel);
    ui::label(scene, menu, "pauseTitleText", "Paused", ui::at({0.5f, 1.0f}, {0, -36}, {600, 50}),
              {.fontSize = look.bigTitleFont, .bold = true, .color = look.accent});
    button(scene, menu, "pauseControls", "Controls", {0.5f, 1.0f}, {-200, -96}, {180, 48},
           [g] { g->pressControlMenu(); });
    button(scene, menu, "pauseHowto", "How to play", {0.5f, 1.0f}, {0, -96}, {180, 48}, [g] { g->pressHowtoMenu(); });
    button(scene, menu, "pauseOther", "Other", {0.5f, 1.0f}, {200, -96}, {180, 48}, [g] { g->pressOtherMenu(); });
    auto page = [&](const char* name, const char* text) {
        auto& o = ui::element(scene, menu, name, ui::at({0.5f, 0.5f}, {0, -10}, {600, 150}));
        ui::caption(scene, o, std::string(name) + "Text", text);
        o.setActive(false);
        return &o;
    };
    gc.pauseControlMenu = page("pauseControlPage",
                               "Accelerator and brake on the right; the brake pedal reverses once stopped.\n"
                               "Steer with the wheel, or swap to the arrow buttons. Hand brake stops hard.");
    gc.pauseHowtoMenu = page("pauseHowtoPage",
                             "Stop in each bus stop with the door open to take passengers (Rs 100).\n"
                             "Beat the opponent bus to the checkpoints, refuel at filling stations,\n"
                             "and drive into the bus stand at the end of the route.");
    gc.pauseOtherMenu = page("pauseOtherPage", "Sri Lanka bus driving. Keep left, mind the fuel gauge.");
    // The menu opens on its first page; afterwards it keeps the page last chosen.
    gc.pauseControlMenu->setActive(true);
    // The time of day the route was chosen for, as stored (1 day, 2 night, 0 never chosen).
    ui::label(scene, menu, "dayNightCaptionText",
              "Time of day (1 day, 2 night):", ui::at({0.5f, 0.0f}, {-60, 96}, {300, 30}),
              {.fontSize = look.captionFont});
    bd::Text& dayNight = ui::label(scene, menu, "dayNightValue", "", ui::at({0.5f, 0.0f}, {120, 96}, {60, 30}),
                                   {.fontSize = look.captionFont, .bold = true});
    button(
        scene, menu, "pauseResume", "Resume", {0.5f, 0.0f}, {-110, 50}, {180, 56}, [g] { g->pressClsStop(); },
        look.green);
    button(scene, menu, "pauseExit", "Main menu", {0.5f, 0.0f}, {110, 50}, {180, 56}, [g, toMenu] {
        g->pressClsStop();
        if (toMenu) toMenu();
    });
    menu.setActive(false);
    gc.pauseMenu = &menu;
    return dayNight;
}

// A plate on the bus at `at`, turned by `yaw`, a box `mesh` of `size` in `look`, with world text that
// follows `source`.
void plate(bd::Scene& scene, bd::SceneObject& bus, const std::string& name, bd::Vec3 at, float yaw, bd::Vec3 size,
           const bd::MeshPtr& mesh, const bd::MaterialPtr& look, const bd::Text& source, float characterSize) {
    auto& backing = scene.createObject(name, &bus);
    backing.transform().setLocalPosition(at);
    backing.transform().setLocalRotation(bd::euler(0, yaw, 0));
    backing.addComponent<bd::MeshRenderer>(mesh, look);
    auto& text = scene.createObject(name + "Text", &backing);
    // A world text faces along its object's -Z; the plate's outer face is its +Z.
    text.transform().setLocalPosition({0, 0, size.z * 0.5f + 0.01f});
    text.transform().setLocalRotation(bd::euler(0, 180, 0));
    auto& t = text.addComponent<bd::TextMesh>();
    t.characterSize = characterSize;
    t.color = {0.05f, 0.05f, 0.08f, 1};
    t.emissive = false;
    t.maxWidth = size.x - 0.06f;  // a long name is drawn smaller, on the plate
    auto& follow = text.addComponent<WorldTextFrom>();
    follow.source = &source;
    follow.target = &t;
}

void busPlates(bd::Scene& scene, bd::SceneObject& bus, const bd::Text& routeCode, const bd::Text& driverName) {
    // One look, and one mesh for the two route plates: they draw in one call.
    const auto look = bd::makeMaterial("plate", {0.95f, 0.95f, 0.9f, 1});
    const bd::Vec3 route{0.5f, 0.22f, 0.02f}, driver{1.0f, 0.18f, 0.02f};
    const bd::MeshPtr routeMesh = bd::meshes::box(route);
    plate(scene, bus, "routePlateFront", {-0.75f, 1.9f, 6.03f}, 0, route, routeMesh, look, routeCode, 0.12f);
    plate(scene, bus, "routePlateRear", {0.75f, 2.35f, -6.03f}, 180, route, routeMesh, look, routeCode, 0.12f);
    plate(scene, bus, "driverPlate", {1.27f, 1.45f, 4.6f}, 90, driver, bd::meshes::box(driver), look, driverName, 0.1f);
}

}  // namespace

bd::Text& addCockpit(bd::Scene& scene, gamecontrolerh& gc, const BusModel& bus, const DrivingHud& hud,
                     bd::SceneObject& chaseCamera, const std::function<void()>& toMenu) {
    cameras(scene, gc, bus, chaseCamera, *hud.canvas);
    steeringPanels(scene, gc, hud);
    gears(scene, gc, bus, *hud.canvas);
    bd::Text& dayNight = pauseMenu(scene, gc, hud, toMenu);
    // The route code and the driver's name are written into labels that stay off the screen; the
    // bus shows them, the code on number plates behind the windscreen and the rear window, the name
    // on a plate under the driver's window.
    auto& labels = ui::element(scene, *hud.canvas, "cockpitLabels", ui::at({0.5f, 0.5f}, {0, 0}, {10, 10}));
    gc.Routext = &ui::caption(scene, labels, "routeCodeText", "");
    gc.nameRou = &ui::caption(scene, labels, "driverNameText", "");
    labels.setActive(false);
    busPlates(scene, *bus.bus, *gc.Routext, *gc.nameRou);
    return dayNight;
}

}  // namespace scenes::parts
