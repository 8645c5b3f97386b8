// The player bus dressed for the island: route boards front and back, every lamp the lamp
// component names (with its lit and unlit looks), the passenger door, the cockpit's instruments, garage lamp
// accessories and fittings (hidden until fitted), the livery, window sticker and wheels the paint component replaces,
// and the lamp and door controls on the HUD.
#include <array>
#include <functional>

#include "driving/gamecontrolerh.h"
#include "equipment/changemat.h"
#include "equipment/lightcontrolh.h"
#include "platform/core/Scene.h"
#include "platform/render/Light.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/TextMesh.h"
#include "platform/ui/Button.h"
#include "platform/ui/RectTransform.h"
#include "scenes/bus/BusFittings.h"
#include "scenes/bus/BusLooks.h"
#include "scenes/bus/BusModel.h"
#include "scenes/bus/BusShellModel.h"
#include "scenes/bus/BusNightLamps.h"
#include "scenes/bus/FittedByKey.h"
#include "scenes/bus/PartBox.h"
#include "scenes/bus/SinhalaBoardLine.h"
#include "scenes/driving/CockpitDashboard.h"
#include "scenes/driving/DrivingHud.h"
#include "scenes/driving/DrivingSceneParts.h"
#include "scenes/island/IslandCache.h"
#include "scenes/ui/UiKit.h"
#include "world/BusLoader.h"

namespace scenes::parts {

namespace {

using bd::Vec3;
using bd::Vec4;

bd::MeshRenderer& box(bd::Scene& scene, bd::SceneObject& parent, const std::string& name, Vec3 at, Vec3 size,
                      const bd::MaterialPtr& material) {
    return addPartBox(scene, parent, name, at, size, material);
}

bd::MaterialPtr lit(const char* name, Vec4 color) { return bd::makeMaterial(name, color, Vec3(color) * 1.6f); }

// The lamp component's looks, in its entry order (lightcontrolh::Look): slow lamps, main lamp,
// head lamps, rear combined lamps, indicators; unlit then lit.
std::vector<bd::MaterialPtr> lampLooks() {
    return {bd::makeMaterial("slowUnlit", {0.35f, 0.05f, 0.05f, 1}),
            lit("slowLit", {1.0f, 0.1f, 0.08f, 1}),
            bd::makeMaterial("mainUnlit", {0.75f, 0.75f, 0.72f, 1}),
            lit("mainLit", {1.0f, 1.0f, 0.92f, 1}),
            bd::makeMaterial("headUnlit", {0.70f, 0.72f, 0.75f, 1}),
            lit("headLit", {1.0f, 0.98f, 0.85f, 1}),
            bd::makeMaterial("rearUnlit", {0.35f, 0.06f, 0.05f, 1}),
            lit("rearSlowLit", {1.0f, 0.12f, 0.08f, 1}),
            lit("rearSignalLit", {1.0f, 0.55f, 0.05f, 1}),
            bd::makeMaterial("signalUnlit", {0.45f, 0.30f, 0.05f, 1}),
            lit("signalLit", {1.0f, 0.62f, 0.08f, 1})};
}

// A lamp's box where the bus file puts it.
bd::MeshRenderer& lampBox(bd::Scene& scene, bd::SceneObject& bus, const char* name, const bd::MaterialPtr& look) {
    const world::BusTuning::Lamp& place = world::gameBus().lamp(name);
    return box(scene, bus, name, place.at, place.size, look);
}

bd::SceneObject& lampLight(bd::Scene& scene, bd::SceneObject& parent, const char* name, bd::Light::Type type,
                           Vec3 color, float range) {
    auto& o = scene.createObject(name, &parent);
    o.transform().setLocalPosition(world::gameBus().light(name).at);
    auto& l = o.addComponent<bd::Light>();
    l.type = type;
    l.color = color;
    l.range = range;
    l.intensity = 1.5f;
    l.spotAngle = 60.0f;
    return o;
}

void routeBoards(bd::Scene& scene, bd::SceneObject& bus, BusDressing& out) {
    const auto backing = bd::makeMaterial("routeBoard", {0.04f, 0.04f, 0.05f, 1});
    box(scene, bus, "frontBoardBacking", {0, 3.12f, 6.03f}, {2.2f, 0.36f, 0.04f}, backing);
    box(scene, bus, "rearBoardBacking", {0, 3.12f, -6.03f}, {2.0f, 0.36f, 0.04f}, backing);
    // A 3D text faces along its object's -Z: the front board is turned to face ahead.
    auto& front = scene.createObject("routeBoardFront", &bus);
    front.transform().setLocalPosition({0, 3.05f, 6.06f});
    front.transform().setLocalRotation(bd::euler(0, 180, 0));
    out.frontBoard = &front.addComponent<bd::TextMesh>();
    auto& rear = scene.createObject("routeBoardRear", &bus);
    rear.transform().setLocalPosition({0, 3.05f, -6.06f});
    out.rearBoard = &rear.addComponent<bd::TextMesh>();
    // A long board text is drawn smaller to stay on its board, with a margin each side.
    out.frontBoard->maxWidth = 2.2f - 0.16f;
    out.rearBoard->maxWidth = 2.0f - 0.16f;
    for (bd::TextMesh* t : {out.frontBoard, out.rearBoard}) {
        t->characterSize = 0.18f;
        t->color = {1.0f, 0.62f, 0.1f, 1};
        t->emissive = true;
    }
    // The front board carries the route in Sinhala above the English line, as the island's buses do.
    out.frontBoard->characterSize = 0.12f;
    front.transform().setLocalPosition({0, 3.02f, 6.06f});
    auto& sinhala = scene.createObject("routeBoardFrontSinhala", &bus);
    sinhala.transform().setLocalPosition({0, 3.2f, 6.06f});
    sinhala.transform().setLocalRotation(bd::euler(0, 180, 0));
    auto& line = sinhala.addComponent<bd::TextMesh>();
    line.characterSize = 0.1f;
    line.color = out.frontBoard->color;
    line.emissive = true;
    auto& follow = sinhala.addComponent<SinhalaBoardLine>();
    follow.english = out.frontBoard;
    follow.sinhala = &line;
    if (const Island* island = loadedIsland()) follow.names = &island->names;
}

void lamps(bd::Scene& scene, bd::SceneObject& bus, lightcontrolh& lc) {
    using L = lightcontrolh;
    lc.material = lampLooks();
    const auto& m = lc.material;
    lc.frontHeadRenderer1 = &lampBox(scene, bus, "headLampLeft", m[L::kHeadUnlit]);
    lc.frontHeadRenderer2 = &lampBox(scene, bus, "headLampRight", m[L::kHeadUnlit]);
    lc.frontMainRenderer = &lampBox(scene, bus, "mainLamp", m[L::kMainUnlit]);
    lc.frontSignalLeftRenderer = &lampBox(scene, bus, "signalFrontLeft", m[L::kSignalUnlit]);
    lc.frontSignalRightRenderer = &lampBox(scene, bus, "signalFrontRight", m[L::kSignalUnlit]);
    const auto chrome = bd::makeMaterial("chrome", {0.82f, 0.84f, 0.86f, 1});
    lc.fogLightRenderer = &lampBox(scene, bus, "fogLampHousing", chrome);
    lc.frontRadiator1Renderer = &lampBox(scene, bus, "radiatorLeft", chrome);
    lc.frontRadiator2Renderer = &lampBox(scene, bus, "radiatorRight", chrome);
    lc.sideLeftRenderer = &lampBox(scene, bus, "signalSideLeft", m[L::kSignalUnlit]);
    lc.sideRightRenderer = &lampBox(scene, bus, "signalSideRight", m[L::kSignalUnlit]);
    lc.backSlowLeftRenderer = &lampBox(scene, bus, "rearLampLeft", m[L::kCombinedUnlit]);
    lc.backSlowRightRenderer = &lampBox(scene, bus, "rearLampRight", m[L::kCombinedUnlit]);
    lc.backSlowLeft1Renderer = &lampBox(scene, bus, "slowLampLeft1", m[L::kSlowUnlit]);
    lc.backSlowRight1Renderer = &lampBox(scene, bus, "slowLampRight1", m[L::kSlowUnlit]);
    lc.backSlowLeft2Renderer = &lampBox(scene, bus, "slowLampLeft2", m[L::kSlowUnlit]);
    lc.backSlowRight2Renderer = &lampBox(scene, bus, "slowLampRight2", m[L::kSlowUnlit]);
    lc.backSlowLeftSignal2Renderer = &lampBox(scene, bus, "signalRearLeft", m[L::kSignalUnlit]);
    lc.backSlowRightSignal2Renderer = &lampBox(scene, bus, "signalRearRight", m[L::kSignalUnlit]);
    lc.backSlowLeftRendererMore = &lampBox(scene, bus, "signalRoofLeft", m[L::kSignalUnlit]);
    lc.backSlowRightRendererMore = &lampBox(scene, bus, "signalRoofRight", m[L::kSignalUnlit]);
    lc.backSlowRenderer = &lampBox(scene, bus, "slowLampStrip", m[L::kSlowUnlit]);

    // Light objects shown by the lamp component.
    const auto fogLit = lit("fogLit", {1, 0.9f, 0.5f, 1});
    lc.frontLightCup1 = &lampBox(scene, bus, "mainLampGlowLeft", m[L::kMainLit]).object();
    lc.frontLightCup2 = &lampBox(scene, bus, "mainLampGlowRight", m[L::kMainLit]).object();
    lc.frontLightLamp1 = &lampLight(scene, bus, "headLightLeft", bd::Light::Type::Spot, {1, 0.97f, 0.85f}, 45);
    lc.frontLightLamp2 = &lampLight(scene, bus, "headLightRight", bd::Light::Type::Spot, {1, 0.97f, 0.85f}, 45);
    lc.frontLightFog1 = &lampBox(scene, bus, "fogLampLeft", fogLit).object();
    lc.frontLightFog2 = &lampBox(scene, bus, "fogLampRight", fogLit).object();
    lc.backLightFog = &lampBox(scene, bus, "rearFogLamp", m[L::kSlowLit]).object();
    lc.sideLightLeft = &lampLight(scene, bus, "sideLightLeft", bd::Light::Type::Point, {1, 0.6f, 0.1f}, 4);
    lc.sideLightRight = &lampLight(scene, bus, "sideLightRight", bd::Light::Type::Point, {1, 0.6f, 0.1f}, 4);
    for (bd::SceneObject* o : {lc.frontLightCup1, lc.frontLightCup2, lc.frontLightLamp1, lc.frontLightLamp2,
                               lc.frontLightFog1, lc.frontLightFog2, lc.sideLightLeft, lc.sideLightRight})
        o->setActive(false);
}

// The passenger door on the kerb (left) side, ahead of the front wheel: closed flush, or folded
// back against the front of the doorway.
void door(bd::Scene& scene, bd::SceneObject& bus, lightcontrolh& lc) {
    const auto panel = bd::makeMaterial("doorPanel", {0.72f, 0.10f, 0.08f, 1});
    lc.doorBusOpn = &box(scene, bus, "doorClosed", {-1.27f, 1.55f, 5.35f}, {0.05f, 2.3f, 0.95f}, panel).object();
    lc.doorBus = &box(scene, bus, "doorOpen", {-1.21f, 1.55f, 5.66f}, {0.06f, 2.3f, 0.3f}, panel).object();
    auto& gap = box(scene, bus, "doorway", {-1.255f, 1.55f, 5.35f}, {0.02f, 2.3f, 0.92f},
                    bd::makeMaterial("doorway", {0.05f, 0.05f, 0.06f, 1}));
    (void)gap;
    lc.doorBus->setActive(false);
}

// Garage lamps and fittings: the garage's own models at their places, hidden until the store fits
// them. The lamp component reads some lamps under other keys than the garage stores them (both are
// the saved format and stay), so each of its lamp objects is the garage model of the lamp stored under the
// key it reads: "fsl" is the garage's front read lamp, "sl" its side colour lamp; "fl", which it
// reads twice, shows the fog lamp once; "sc" is sold by nobody; and the side bar lamp, stored under
// "sr", which the lamp component does not read, is shown by its own key.
void accessories(bd::Scene& scene, bd::SceneObject& bus, lightcontrolh& lc, gamecontrolerh& gc) {
    const BusFittings f = buildBusFittings(scene, bus);
    lc.fogLight = f.fogLight;
    lc.frontReadLight = nullptr;
    lc.frontLightSilver = f.frontLightSilver;
    lc.frontSideLight = f.frontReadLight;
    lc.frontSlowLight = f.frontSlowLight;
    lc.backRedLightm01 = f.backRedLightm01;
    lc.backRedLightm02 = f.backRedLightm02;
    lc.backSlowLight = f.backSlowLight;
    lc.backRedBlube = f.backRedBlube;
    lc.sideColorLight = nullptr;
    lc.sideBarLight = f.sideColorLight;
    auto& sideBar = scene.createObject("sideBarLamp").addComponent<FittedByKey>();
    sideBar.key = "sr";
    sideBar.objects = {f.sideBarLight};
    lc.sideBlubeObj = f.sideBlubeObj;
    lc.sideBlubeObjVal = f.sideBlubeObjVal;
    lc.frontHeatLight1 = f.frontHeatLight1;
    lc.frontHeatLight2 = f.frontHeatLight2;
    lc.backName1 = f.backName1;
    lc.backName2 = f.backName2;
    lc.roundInner1 = f.roundInner1;
    lc.roundInner2 = f.roundInner2;
    gc.ladderMat = f.ladderMat;
    gc.backBuffe = f.backBuffe;
    gc.sideBuffe = f.sideBuffe;
    gc.sideHandl = f.sideHandl;
    gc.frontBuffe = f.frontBuffe;
    gc.frontRod = f.frontRod;
    gc.sideRod = f.sideRod;
    gc.backWings = f.backWings;
    gc.innerHandle = f.innerHandle;
    gc.innerRoun = f.innerRoun;
    gc.mirrorSideFront = f.mirrorSideFront;
}

// Body designs, window stickers and wheel looks for the paint component, with the renderers they go on.
void paint(bd::Scene& scene, const BusModel& model, changemat& cm) {
    cm.coverMat = bodyDesigns();
    cm.stckMat = windowDesigns();
    cm.wheelMat = wheelDesigns();
    cm.coverRen = {&buildLivery(scene, *model.bus, cm.coverMat[0])};
    cm.stckRen = {&buildWindowSticker(scene, *model.bus, cm.stckMat[0])};
    cm.wheelRen.assign(model.wheelRims.begin(), model.wheelRims.end());
}

// The cockpit's instruments: needles, steering wheel, and the indicator arrows on the instrument
// panel that light with the front indicator lamps.
void dashboard(bd::Scene& scene, const BusModel& model, const lightcontrolh& lc) {
    auto& d = model.bus->addComponent<CockpitDashboard>();
    d.controller = model.controller;
    d.steeringWheel = model.shell.steeringWheel;
    d.speedNeedle = model.shell.speedNeedle;
    d.fuelNeedle = model.shell.fuelNeedle;
    d.arrowUnlit = bd::makeMaterial("dashArrowUnlit", {0.05f, 0.18f, 0.06f, 1});
    d.arrowLit = lit("dashArrowLit", {0.2f, 1.0f, 0.25f, 1});
    bd::SceneObject& parent = model.shell.shell ? *model.shell.shell : *model.bus;
    d.arrows = {&box(scene, parent, "dashSignalLeft", kDashSignalLeft, {0.05f, 0.03f, 0.004f}, d.arrowUnlit),
                &box(scene, parent, "dashSignalRight", kDashSignalRight, {0.05f, 0.03f, 0.004f}, d.arrowUnlit)};
    d.signals = {lc.frontSignalLeftRenderer, lc.frontSignalRightRenderer};
}

// A pair of HUD controls sharing one control name: the lamp component shows the one for the next action.
bd::SceneObject& control(bd::Scene& scene, bd::SceneObject& parent, const char* name, const char* caption,
                         bd::Vec2 offset, Vec4 tint, std::function<void()> press) {
    return ui::button(scene, parent, name, caption, ui::at({0.0f, 1.0f}, offset, {96, 56}), tint, std::move(press),
                      ui::style().bodyFont, std::string(name) + "Text")
        .object();
}

void lampControls(bd::Scene& scene, bd::SceneObject& canvas, lightcontrolh& lc) {
    auto& strip = scene.createObject("lampControls", &canvas);
    strip.addComponent<bd::RectTransform>().stretch();
    const Vec4 off = ui::style().hudButton, on = ui::style().lit;
    // Rows under the speed: indicators, head lamps, fog lamps, door.
    const float y = -190.0f;
    lightcontrolh* l = &lc;
    auto& rightOn = control(scene, strip, "indicatorRight", "R >", {1220, y}, off, [l] { l->rightClk(); });
    auto& rightOff = control(scene, strip, "indicatorRight", "R >", {1220, y}, on, [l] { l->rightSignalCls(); });
    auto& leftOn = control(scene, strip, "indicatorLeft", "< L", {1116, y}, off, [l] { l->leftClk(); });
    auto& leftOff = control(scene, strip, "indicatorLeft", "< L", {1116, y}, on, [l] { l->leftSignalCls(); });
    lc.signalActive = {&rightOn, &leftOn};
    lc.signalCls = {&rightOff, &leftOff};
    lc.frontLightClk = &control(scene, strip, "headLamps", "LAMPS", {1012, y}, off, [l] { l->frontLight(); });
    lc.frontLightBlu = &control(scene, strip, "headLamps", "LAMPS", {1012, y}, on, [l] { l->frontLightVs(); });
    lc.fogButtonActive = &control(scene, strip, "fogLamps", "FOG", {908, y}, off, [l] { l->forLight(); });
    lc.fogButtonBlu = &control(scene, strip, "fogLamps", "FOG", {908, y}, on, [l] { l->fogLIghtCls(); });
    lc.doorButtonLow = &control(scene, strip, "door", "DOOR", {804, y}, off, [l] { l->doorOpen(); });
    lc.doorButtonClk = &control(scene, strip, "door", "DOOR", {804, y}, on, [l] { l->doorClk(); });
    control(scene, strip, "flash", "FLASH", {700, y}, off, [l] { l->frontLightWht(); });
}

}  // namespace

BusDressing dressBus(bd::Scene& scene, const BusModel& model, const DrivingHud& hud, bd::Light* sun) {
    BusDressing out;
    bd::SceneObject& bus = *model.bus;
    routeBoards(scene, bus, out);
    auto& lc = bus.addComponent<lightcontrolh>();
    out.lamps = &lc;
    lamps(scene, bus, lc);
    door(scene, bus, lc);
    dashboard(scene, model, lc);
    auto& cockpit = scene.createObject("cockpit");
    out.cockpit = &cockpit.addComponent<gamecontrolerh>();
    accessories(scene, bus, lc, *out.cockpit);
    lc.resetPan = hud.resetPanel;
    lampControls(scene, *hud.canvas, lc);
    // The tail lamps glow while the head lamps are on (their control shows "on").
    if (model.nightLamps) model.nightLamps->headLamps = lc.frontLightBlu;
    auto& cm = bus.addComponent<changemat>();
    paint(scene, model, cm);
    cm.dayLght = sun;
    out.paint = &cm;
    return out;
}

}  // namespace scenes::parts
