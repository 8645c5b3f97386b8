// Test track assembly: ground, road ribbon and its collider, placements, bus, controls, camera.
#include "scenes/TestTrackScene.h"

#include "driving/VELK_CarController.h"
#include "driving/VELK_Follow.h"
#include "driving/VELK_VButton.h"
#include "driving/sidebuttonh.h"
#include "driving/steeringwhl.h"
#include "platform/core/Scene.h"
#include "platform/physics/StaticCollider.h"
#include "platform/physics/TriggerVolume.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/RenderSettings.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "scenes/AudioDemo.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/EventTrigger.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"
#include "scenes/BusModel.h"
#include "scenes/LapGate.h"
#include "scenes/TestTrackPath.h"

namespace scenes {

namespace {

using bd::Vec2;
using bd::Vec3;

// A ribbon of `width` along the loop at height `y`; with `dashed`, every other stretch is left out.
bd::MeshPtr ribbon(const TestTrackPath& path, float width, float y, bool dashed, const char* name) {
    // A stretch that is drawn gets four vertices of its own, so a skipped one leaves a gap without
    // disturbing the indices of the rest. An empty path never enters the loop, so the `% n` below
    // cannot divide by zero, and the mesh comes back empty.
    auto m = std::make_shared<bd::Mesh>();
    m->name = name;
    const std::size_t n = path.points.size();
    for (std::size_t i = 0; i < n; ++i) {
        // Stretches go in pairs: 0 and 1 are drawn, 2 and 3 skipped, 4 and 5 drawn, so a dash and
        // a gap are both two point spacings long.
        if (dashed && (i / 2) % 2 == 1) continue;
        // The last point joins back to point 0, which closes the loop.
        const std::size_t j = (i + 1) % n;
        auto edge = [&](std::size_t k, float side) {
            const Vec3 d = path.directions[k];
            // Turns the direction a quarter in the ground plane to point right: heading (0, 0, 1)
            // gives (1, 0, 0), so side 1 is the right edge and side -1 the left, each half a width
            // from the centre.
            return path.points[k] + Vec3(d.z, 0, -d.x) * (side * width * 0.5f) + Vec3(0, y, 0);
        };
        // Taken before the four corners are pushed, so it is the index of this quad's first
        // vertex.
        const auto base = std::uint32_t(m->positions.size());
        // Left back, left front, right front, right back: counter-clockwise seen from above.
        for (Vec3 p : {edge(i, -1), edge(j, -1), edge(j, 1), edge(i, 1)}) {
            m->positions.push_back(p);
            m->normals.push_back(bd::kUp);
        }
        // The texture runs in units of the ribbon's width, which keeps its pattern square. It
        // counts from `i`, not `j`, so the closing quad carries on forward instead of running back
        // to 0.
        const float v0 = float(i) * path.spacing() / width, v1 = v0 + path.spacing() / width;
        // Same corner order as the positions above; changing one without the other twists the
        // texture.
        m->uvs.insert(m->uvs.end(), {Vec2(0, v0), Vec2(0, v1), Vec2(1, v1), Vec2(1, v0)});
        m->indices.insert(m->indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
    }
    return m;
}

// The object belongs to the scene, so the returned reference outlives this call and may be kept in
// handlers and controller fields.
bd::SceneObject& uiElement(bd::Scene& scene, bd::SceneObject& parent, const std::string& name, Vec2 anchor, Vec2 offset,
                           Vec2 size) {
    auto& o = scene.createObject(name, &parent);
    o.addComponent<bd::RectTransform>().place(anchor, offset, size);
    return o;
}

bd::Image& image(bd::SceneObject& o, const char* sprite, bd::Vec4 color = bd::Vec4(1.0f)) {
    auto& img = o.addComponent<bd::Image>();
    img.sprite = sprite;
    img.color = color;
    return img;
}

// The text stretches over its parent, so the parent's rectangle sets the label's place and size.
bd::Text& label(bd::Scene& scene, bd::SceneObject& parent, const std::string& name, const char* text, float fontSize) {
    auto& o = scene.createObject(name, &parent);
    o.addComponent<bd::RectTransform>().stretch();
    auto& t = o.addComponent<bd::Text>();
    t.text = text;
    t.fontSize = fontSize;
    t.bold = true;
    return t;
}

void buildWorld(bd::Scene& scene, const TestTrackPath& path) {
    auto& ground = scene.createObject("ground");
    // Two centimetres below the road ribbon at height 0, so the two surfaces do not flicker
    // through each other where they overlap.
    ground.transform().setPosition({TestTrackPath::kRadius, -0.02f, TestTrackPath::kStraight * 0.5f});
    auto grass = bd::makeMaterial("grass", {0.32f, 0.52f, 0.22f, 1});
    grass->pattern = "grass";
    auto& groundRenderer = ground.addComponent<bd::MeshRenderer>(bd::meshes::plane({1400, 1400}, 4.0f), grass);
    groundRenderer.isStatic = true;
    groundRenderer.castShadows = false;
    auto& groundBox = scene.createObject("groundCollider");
    // The box is given by half sizes, so lowering its centre by 0.5 puts its top at -0.52 + 0.5 =
    // -0.02, level with the visible grass.
    groundBox.transform().setPosition(ground.transform().position() - Vec3(0, 0.5f, 0));
    groundBox.addComponent<bd::StaticCollider>(bd::StaticColliderDef{.shape = bd::makeBoxShape({700, 0.5f, 700})});

    auto asphalt = bd::makeMaterial("asphalt", {0.22f, 0.22f, 0.24f, 1});
    asphalt->pattern = "asphalt";
    auto& road = scene.createObject("road");
    // One mesh serves both drawing and collision, so the surface the wheels touch is the one on
    // screen.
    auto roadMesh = ribbon(path, TestTrackPath::kRoadWidth, 0.0f, false, "testTrackRoad");
    auto& roadRenderer = road.addComponent<bd::MeshRenderer>(roadMesh, asphalt);
    roadRenderer.isStatic = true;
    // The collision tree is built here, on the loading thread when there is one.
    road.addComponent<bd::StaticCollider>(bd::StaticColliderDef{.shape = bd::makeMeshShape(*roadMesh), .friction = 0.9f});

    auto& line = scene.createObject("centreLine");
    // Raised 1 cm above the asphalt so that the paint shows.
    auto& lineRenderer = line.addComponent<bd::MeshRenderer>(ribbon(path, 0.15f, 0.01f, true, "testTrackCentreLine"),
                                                             bd::makeMaterial("roadPaint", {0.95f, 0.95f, 0.9f, 1}));
    lineRenderer.isStatic = true;
    lineRenderer.castShadows = false;

    auto& gate = scene.createObject("startLine");
    // Centre 1.5 with half height 1.5 makes the trigger reach from the road up to 3 m; along the
    // track it covers z 19.5 to 20.5.
    gate.transform().setPosition({0, 1.5f, 20.0f});
    gate.addComponent<bd::TriggerVolume>(bd::TriggerVolumeDef{.halfExtents = {TestTrackPath::kRoadWidth * 0.5f, 1.5f, 0.5f}});
    gate.addComponent<LapGate>();
    auto& gatePost = scene.createObject("startLinePainted");
    // The paint is a separate object because the trigger's centre is 1.5 m up. Its height of 0.011
    // keeps its top above the centre line's 0.01.
    gatePost.transform().setPosition({0, 0.011f, 20.0f});
    gatePost.addComponent<bd::MeshRenderer>(bd::meshes::box({TestTrackPath::kRoadWidth, 0.01f, 0.6f}),
                                            bd::makeMaterial("startPaint", {0.95f, 0.95f, 0.95f, 1}));

    auto& sun = scene.createObject("sun");
    sun.transform().setRotation(bd::euler(50.0f, 30.0f, 0.0f));
    auto& light = sun.addComponent<bd::Light>();
    light.type = bd::Light::Type::Directional;
    light.intensity = 1.7f;
    light.castShadows = true;

    scene.service<bd::RenderSettings>();
}

}  // namespace

// Order matters here: the start point must exist before the bus is placed on it, and the bus
// before the camera and controls, which store pointers to it or to its controller.
void buildTestTrack(bd::Scene& scene) {
    const TestTrackPath& path = TestTrackPath::get();
    buildWorld(scene, path);

    auto& startPoint = scene.createObject("startPoint");
    // The start lies 15 m before the line at z 20, while the reset point at z 40 lies 20 m past
    // it.
    startPoint.transform().setPosition({0, 0.05f, 5.0f});
    auto& resetPoint = scene.createObject("resetPoint");
    resetPoint.transform().setPosition({0, 0.05f, 40.0f});

    BusModel bus = buildBus(scene, startPoint.transform().placement());
    VELK_CarController& cc = *bus.controller;
    // The controller keeps pointers to the reset point, which the scene owns, so that object must
    // not be removed while the bus is in use.
    cc.locatSml = {&resetPoint};
    cc.resetRod = &resetPoint;

    auto& camera = scene.createObject("chaseCamera");
    // The same 14 m back and 5 m up as the follow settings below, so the view need not swing into
    // place at the start. Change both together.
    camera.transform().setPosition(startPoint.transform().position() + Vec3(0, 5, -14));
    camera.transform().lookAt(startPoint.transform().position());
    camera.addComponent<bd::Camera>().farClip = 2000.0f;
    auto& follow = camera.addComponent<VELK_Follow>();
    follow.target = &bus.bus->transform();
    follow.distance = 14.0f;
    follow.height = 5.0f;
    follow.damping = 5.0f;
    follow.rotationDamping = 5.0f;

    // ---- on-screen controls (1280x720 reference, origin bottom-left) ----
    scene.service<bd::EventSystem>();
    auto& hud = scene.createObject("hud");
    hud.addComponent<bd::Canvas>();

    // The speed sits top right, beside the reset button; the sound and settings strip takes the top left.
    auto& speed = uiElement(scene, hud, "speedLabel", {1.0f, 1.0f}, {-320, -50}, {240, 70});
    // The backing must not take touches, since it is only a display.
    image(speed, "rounded", {0, 0, 0, 0.45f}).raycastTarget = false;
    cc.speedText = &label(scene, speed, "speedText", "0 KPH", 40);

    // The return type is spelled out to keep the reference: plain deduction would return a copy,
    // and the controller needs the address of the button in the scene.
    auto pedal = [&](const char* name, const char* caption, Vec2 offset, Vec2 size, bd::Vec4 tint) -> VELK_VButton& {
        auto& o = uiElement(scene, hud, name, {1.0f, 0.0f}, offset, size);
        image(o, "pedal", tint);
        // A child anchored to the pedal's top edge, so the caption moves along with the pedal.
        auto& captionBox = uiElement(scene, o, std::string(name) + "Caption", {0.5f, 1.0f}, {0, 18}, {160, 32});
        label(scene, captionBox, std::string(name) + "CaptionText", caption, 20);
        auto& b = o.addComponent<VELK_VButton>();
        b.buttonType = VELK_VButton::ButtonType::HoldButton;
        return b;
    };
    // Offsets count from the bottom right corner, so on the 1280 wide reference the accelerator
    // sits at x 1280 - 110 = 1170, with the brake and hand brake further left.
    cc.accelerateButton = &pedal("accelerator", "ACCEL", {-110, 130}, {120, 210}, {0.85f, 1.0f, 0.85f, 1});
    cc.brakeButton = &pedal("brake", "BRAKE", {-260, 110}, {130, 170}, {1.0f, 0.85f, 0.85f, 1});
    cc.handBrakeButton = &pedal("handbrake", "HAND BRAKE", {-410, 95}, {110, 140}, {1.0f, 0.95f, 0.7f, 1});

    // The test track has no cockpit panel to choose the steering mode: the panel touched last picks it.
    auto& wheel = uiElement(scene, hud, "steerwheel", {0.0f, 0.0f}, {190, 190}, {280, 280});
    auto& wheelImage = image(wheel, "wheel");
    // `steerRoun` is static, so the handler needs no controller, and the choice holds for every
    // controller at once.
    wheel.addComponent<bd::EventTrigger>().add(bd::EventTrigger::EventType::PointerDown,
                                               [](bd::PointerEventData&) { VELK_CarController::steerRoun = 1; });
    auto& steer = wheel.addComponent<steeringwhl>();
    steer.UI_Element = &wheelImage;

    auto& sidePanel = scene.createObject("sideButtons", &hud);
    // Stretched over the whole HUD, so its buttons' bottom left anchors mean the same screen
    // corner as the wheel's.
    sidePanel.addComponent<bd::RectTransform>().stretch();
    auto& side = sidePanel.addComponent<sidebuttonh>();
    auto sideButton = [&](const char* name, const char* sprite, Vec2 offset, int dir) {
        auto& o = uiElement(scene, sidePanel, name, {0.0f, 0.0f}, offset, {120, 120});
        image(o, sprite, {1, 1, 1, 0.9f});
        auto& t = o.addComponent<bd::EventTrigger>();
        // `dir` is copied because it is a parameter that is gone once `sideButton` returns; `side`
        // lives in the scene and can be held by reference.
        t.add(bd::EventTrigger::EventType::PointerDown, [&side, dir](bd::PointerEventData&) {
            VELK_CarController::steerRoun = 0;
            if (dir < 0)
                side.leftSide();
            else
                side.rightSide();
        });
        // Letting go ends the side steering whichever arrow was held, but leaves the mode at 0
        // until the wheel is touched.
        t.add(bd::EventTrigger::EventType::PointerUp, [&side](bd::PointerEventData&) { side.sideNot(); });
    };
    // Centres 140 apart with a width of 120 leave a gap of 20 between the arrows.
    sideButton("steerLeft", "arrow_left", {420, 90}, -1);
    sideButton("steerRight", "arrow_right", {560, 90}, 1);

    // Reset: the button opens the panel, whose confirm control sends the bus back.
    auto& resetPanel = uiElement(scene, hud, "resetPanel", {0.5f, 0.5f}, {0, 0}, {520, 260});
    image(resetPanel, "rounded", {0.1f, 0.1f, 0.12f, 0.85f});
    auto& question = uiElement(scene, resetPanel, "resetQuestion", {0.5f, 1.0f}, {0, -60}, {480, 60});
    label(scene, question, "resetQuestionText", "Send the bus back to the reset point?", 28);
    auto& confirm = uiElement(scene, resetPanel, "resetConfirm", {0.5f, 0.0f}, {-110, 60}, {180, 70});
    image(confirm, "rounded", {0.2f, 0.6f, 0.25f, 1});
    // YES hands over to the controller and does not touch the panel here, while NO just hides it
    // and leaves the bus where it is.
    confirm.addComponent<bd::Button>().onClick.push_back([&cc] { cc.resetLoc(); });
    label(scene, confirm, "resetConfirmText", "YES", 30);
    auto& cancel = uiElement(scene, resetPanel, "resetCancel", {0.5f, 0.0f}, {110, 60}, {180, 70});
    image(cancel, "rounded", {0.6f, 0.2f, 0.2f, 1});
    cancel.addComponent<bd::Button>().onClick.push_back([&resetPanel] { resetPanel.setActive(false); });
    label(scene, cancel, "resetCancelText", "NO", 30);
    // Hidden once its contents are in place; the RESET button below shows it.
    resetPanel.setActive(false);
    cc.resetPan = &resetPanel;

    auto& resetButton = uiElement(scene, hud, "resetButton", {1.0f, 1.0f}, {-100, -50}, {160, 60});
    image(resetButton, "rounded", {0.15f, 0.3f, 0.6f, 0.9f});
    resetButton.addComponent<bd::Button>().onClick.push_back([&resetPanel] { resetPanel.setActive(true); });
    label(scene, resetButton, "resetButtonText", "RESET", 28);

    // Horns, music player, settings and a reload behind the loading bar.
    addAudioDemo(scene, hud);
}

}  // namespace scenes
