// The garage room of the menu scene: a depot floor with a turntable, walls and ceiling lamps, the
// bus model on the turntable with every accessory, lamp, body, window and wheel renderer the garage
// shop changes, the four garage cameras and the menu's slowly turning backdrop view. The bus wears
// the same looks at the same places as the driving bus, so what the player fits here is what drives.
#include <algorithm>
#include <string>

#include "menu/menuconl.h"
#include "menu/sdelocath.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/RenderSettings.h"
#include "platform/render/TextMesh.h"
#include "progress/ProgressKeys.h"
#include "scenes/bus/BusFittings.h"
#include "scenes/bus/BusLooks.h"
#include "scenes/bus/BusShell.h"
#include "scenes/island/SkyLook.h"
#include "scenes/menu/MenuSceneParts.h"
#include "world/BusLoader.h"
#include "world/SkyLoader.h"

namespace scenes::menu {

namespace {

using bd::Vec3;
using bd::Vec4;

// Height of the turntable's top, where the bus's wheels stand.
constexpr float kTableTop = 0.3f;
// The stored time of day that means night ("daytext").
constexpr std::int32_t kNightTime = 2;

bd::MeshRenderer& box(bd::Scene& scene, bd::SceneObject& parent, const std::string& name, Vec3 at, Vec3 size,
                      const bd::MaterialPtr& material) {
    auto& o = scene.createObject(name, &parent);
    o.transform().setLocalPosition(at);
    return o.addComponent<bd::MeshRenderer>(bd::meshes::box(size), material);
}

void room(bd::Scene& scene) {
    auto& depot = scene.createObject("depot");
    const auto floor = bd::makeMaterial("depotFloor", {0.30f, 0.31f, 0.33f, 1});
    const auto wall = bd::makeMaterial("depotWall", {0.55f, 0.52f, 0.46f, 1});
    const auto trim = bd::makeMaterial("depotTrim", {0.20f, 0.36f, 0.55f, 1});
    const auto ceiling = bd::makeMaterial("depotCeiling", {0.22f, 0.22f, 0.24f, 1});
    const auto lamp = bd::makeMaterial("depotLamp", {1.0f, 0.97f, 0.88f, 1}, {1.6f, 1.55f, 1.4f});
    const auto stripe = bd::makeMaterial("depotStripe", {0.95f, 0.70f, 0.10f, 1});

    auto& ground = scene.createObject("depotFloor", &depot);
    ground.addComponent<bd::MeshRenderer>(bd::meshes::plane({44, 44}, 2.0f), floor).isStatic = true;
    // Painted bay lines either side of the turntable.
    for (float x : {-9.5f, 9.5f})
        box(scene, depot, "bayLine", {x, 0.01f, 0}, {0.25f, 0.02f, 26.0f}, stripe).isStatic = true;

    // The turntable: a dark disc on a yellow rim.
    auto& rim = scene.createObject("turntableRim", &depot);
    rim.addComponent<bd::MeshRenderer>(bd::meshes::cylinderY(8.3f, kTableTop - 0.04f, 48), stripe);
    auto& table = scene.createObject("turntable", &depot);
    table.addComponent<bd::MeshRenderer>(bd::meshes::cylinderY(8.0f, kTableTop, 48),
                                         bd::makeMaterial("turntable", {0.14f, 0.15f, 0.17f, 1}));

    // Four walls with a blue band, a ceiling with lamp strips.
    const float half = 22.0f, height = 11.0f;
    const struct {
        const char* name;
        Vec3 at, size;
    } walls[4] = {{"wallBack", {0, height / 2, -half}, {2 * half, height, 0.4f}},
                  {"wallFront", {0, height / 2, half}, {2 * half, height, 0.4f}},
                  {"wallLeft", {-half, height / 2, 0}, {0.4f, height, 2 * half}},
                  {"wallRight", {half, height / 2, 0}, {0.4f, height, 2 * half}}};
    for (const auto& w : walls) {
        box(scene, depot, w.name, w.at, w.size, wall).isStatic = true;
        Vec3 band = w.size;
        band.y = 0.8f;
        band.x = band.x > 1 ? band.x - 0.2f : 0.5f;
        band.z = band.z > 1 ? band.z - 0.2f : 0.5f;
        box(scene, depot, std::string(w.name) + "Band", {w.at.x, 1.6f, w.at.z}, band, trim).isStatic = true;
    }
    box(scene, depot, "ceiling", {0, height, 0}, {2 * half, 0.3f, 2 * half}, ceiling).isStatic = true;
    for (float z : {-12.0f, -4.0f, 4.0f, 12.0f})
        for (float x : {-6.0f, 6.0f}) box(scene, depot, "ceilingLamp", {x, height - 0.2f, z}, {3.0f, 0.1f, 0.5f}, lamp);

    // A tyre rack and a tool bench against the walls, and the depot's name over the back wall.
    const auto tyre = bd::makeMaterial("rackTyre", {0.06f, 0.06f, 0.06f, 1});
    const auto metal = bd::makeMaterial("benchMetal", {0.55f, 0.12f, 0.10f, 1});
    for (int i = 0; i < 4; ++i) {
        auto& t = scene.createObject("rackTyre", &depot);
        t.transform().setLocalPosition({-19.5f, 0.55f, -12.0f + 1.0f * float(i)});
        t.addComponent<bd::MeshRenderer>(bd::meshes::cylinderX(0.55f, 0.4f), tyre);
    }
    box(scene, depot, "toolBench", {19.0f, 0.5f, -10.0f}, {1.5f, 1.0f, 5.0f}, metal);
    box(scene, depot, "toolBoard", {21.6f, 2.6f, -10.0f}, {0.1f, 2.0f, 5.0f},
        bd::makeMaterial("toolBoard", {0.3f, 0.3f, 0.32f, 1}));
    auto& name = scene.createObject("depotName", &depot);
    name.transform().setLocalPosition({0, 7.2f, -half + 0.3f});
    name.transform().setLocalRotation(bd::euler(0, 180, 0));
    auto& sign = name.addComponent<bd::TextMesh>();
    sign.text = "CTB BUS DEPOT";
    sign.characterSize = 1.1f;
    sign.color = {1.0f, 0.72f, 0.15f, 1};

    // Warm overhead light and a dim depot ambience.
    auto& sun = scene.createObject("depotLight");
    sun.transform().setRotation(bd::euler(55.0f, 30.0f, 0.0f));
    auto& light = sun.addComponent<bd::Light>();
    light.type = bd::Light::Type::Directional;
    light.intensity = 1.4f;
    light.color = {1.0f, 0.96f, 0.88f};
    for (float z : {-6.0f, 6.0f}) {
        auto& o = scene.createObject("bayLight", &depot);
        o.transform().setLocalPosition({0, height - 1.0f, z});
        auto& l = o.addComponent<bd::Light>();
        l.type = bd::Light::Type::Point;
        l.range = 18.0f;
        l.intensity = 1.2f;
        l.color = {1.0f, 0.95f, 0.85f};
    }
    std::string unusable;
    const world::SkyPresets::Depot& depotSky = world::gameSky(&unusable).depot;
    if (!unusable.empty()) scene.engine().log().warn("sky: " + unusable);
    auto& sky = scene.service<bd::RenderSettings>();
    applySkyLook(sky, depotSky.look);
    sky.fogStart = depotSky.fogStart;
    sky.fogEnd = depotSky.fogEnd;
    // The interface shows at once; the garage fades in behind it once its programs are compiled.
    sky.worldAfterInterface = true;
    // A player whose time of day is night drives under street lamps: their programs are compiled
    // while the garage is still hidden too.
    sky.lampsAhead = progress::get(scene.engine().prefs(), progress::keys::daytext) == kNightTime;
    // Walls all round and a ceiling: no sky to be seen.
    sky.skyShows = false;
}

// The bus model (the driving bus's own), the door and lamps that never change, the route board and the four wheels with
// their rims (the rims take the wheel design).
void busBody(bd::Scene& scene, bd::SceneObject& bus, menuconl& menu) {
    buildBusShell(scene, bus);
    box(scene, bus, "doorClosed", {-1.27f, 1.55f, 5.35f}, {0.05f, 2.3f, 0.95f},
        bd::makeMaterial("doorPanel", {0.72f, 0.10f, 0.08f, 1}));

    const auto head = bd::makeMaterial("headUnlit", {0.70f, 0.72f, 0.75f, 1});
    const auto rear = bd::makeMaterial("rearUnlit", {0.35f, 0.06f, 0.05f, 1});
    const auto signal = bd::makeMaterial("signalUnlit", {0.45f, 0.30f, 0.05f, 1});
    const auto chrome = bd::makeMaterial("chrome", {0.82f, 0.84f, 0.86f, 1});
    // The lamps that never change, where the bus file puts the driving bus's.
    const struct {
        const char* name;
        const char* left;
        const char* right;
        const bd::MaterialPtr& look;
    } fixed[4] = {{"headLamp", "headLampLeft", "headLampRight", head},
                  {"signalFront", "signalFrontLeft", "signalFrontRight", signal},
                  {"radiator", "radiatorLeft", "radiatorRight", chrome},
                  {"rearLamp", "rearLampLeft", "rearLampRight", rear}};
    const world::BusTuning& tuning = world::gameBus();
    for (const auto& f : fixed)
        for (const char* side : {f.left, f.right}) {
            const world::BusTuning::Lamp& place = tuning.lamp(side);
            box(scene, bus, f.name, place.at, place.size, f.look);
        }

    // The route board over the windscreen.
    box(scene, bus, "frontBoardBacking", {0, 3.12f, 6.03f}, {2.2f, 0.36f, 0.04f},
        bd::makeMaterial("routeBoard", {0.04f, 0.04f, 0.05f, 1}));
    auto& board = scene.createObject("routeBoardFront", &bus);
    board.transform().setLocalPosition({0, 3.05f, 6.06f});
    board.transform().setLocalRotation(bd::euler(0, 180, 0));
    auto& text = board.addComponent<bd::TextMesh>();
    text.text = "GARAGE";
    text.characterSize = 0.18f;
    text.color = {1.0f, 0.62f, 0.1f, 1};

    // Wheel designs: the standard steel rim, then chrome, gold, red and blue.
    menu.wheelMate = wheelDesigns();
    // At the driving bus's places: 0.4 m under the suspension tops, as the bus hangs at rest.
    const char* wheels[4] = {"wheelFL", "wheelFR", "wheelRL", "wheelRR"};
    bd::MeshRenderer* rims[4] = {};
    for (std::size_t i = 0; i < 4; ++i)
        rims[i] = &buildWheel(scene, bus, wheels[i], tuning.wheels.tops[i] - Vec3(0, 0.4f, 0), menu.wheelMate[0]);
    menu.wheelRou1 = rims[0];
    menu.wheelRou2 = rims[1];
    menu.wheelRou3 = rims[2];
    menu.wheelRou4 = rims[3];
}

// Body designs on the livery (one renderer in each of the paint shop's eight slots) and window
// designs on the windscreen sticker.
void busDesigns(bd::Scene& scene, bd::SceneObject& bus, menuconl& menu) {
    menu.stckMat = bodyDesigns();
    menu.wndwMat = windowDesigns();
    menu.busRend.fill(&buildLivery(scene, bus, menu.stckMat[0]));
    menu.wndwRen = &buildWindowSticker(scene, bus, menu.wndwMat[0]);
}

// Lamps and fittings sold in the garage, hidden until the store fits them.
void busFittings(bd::Scene& scene, bd::SceneObject& bus, menuconl& m) {
    const BusFittings f = buildBusFittings(scene, bus);
    m.fogLight = f.fogLight;
    m.frontSlowLight = f.frontSlowLight;
    m.frontReadLight = f.frontReadLight;
    m.backRedLightm01 = f.backRedLightm01;
    m.backRedLightm02 = f.backRedLightm02;
    m.backSlowLight = f.backSlowLight;
    m.backRedBlube = f.backRedBlube;
    m.sideColorLight = f.sideColorLight;
    m.sideBarLight = f.sideBarLight;
    m.sideBlubeObj = f.sideBlubeObj;
    m.sideBlubeObjVal = f.sideBlubeObjVal;
    m.ladderMat = f.ladderMat;
    m.backBuffe = f.backBuffe;
    m.sideBuffe = f.sideBuffe;
    m.sideHandl = f.sideHandl;
    m.frontBuffe = f.frontBuffe;
    m.frontRod = f.frontRod;
    m.sideRod = f.sideRod;
    m.backWings = f.backWings;
    m.innerHandle = f.innerHandle;
    m.innerRoun = f.innerRoun;
    m.mirrorSideFront = f.mirrorSideFront;
}

bd::SceneObject& camera(bd::Scene& scene, bd::SceneObject* parent, const std::string& name, Vec3 at, Vec3 target,
                        int depth) {
    auto& o = scene.createObject(name, parent);
    o.transform().setPosition(at);
    o.transform().lookAt(target);
    auto& c = o.addComponent<bd::Camera>();
    c.depth = depth;
    c.fieldOfView = 50.0f;
    c.farClip = 200.0f;
    return o;
}

}  // namespace

GarageRoom buildGarageRoom(bd::Scene& scene, menuconl& menu, sdelocath& cameras) {
    GarageRoom out;
    room(scene);
    auto& bus = scene.createObject("garageBus");
    bus.transform().setPosition({0, kTableTop, 0});
    busBody(scene, bus, menu);
    busDesigns(scene, bus, menu);
    busFittings(scene, bus, menu);

    // The garage's views: front, back, the engine side at the front wheel, and one that circles.
    auto& rig = scene.createObject("garageCameras");
    out.garageRig = &rig;
    const float y = kTableTop;
    cameras.cam[0] = &camera(scene, &rig, "garageCamFront", {3.4f, y + 2.4f, 13.5f}, {-0.2f, y + 1.6f, 1.5f}, 2);
    cameras.cam[1] = &camera(scene, &rig, "garageCamBack", {-4.0f, y + 3.0f, -15.5f}, {-0.6f, y + 1.7f, -1.5f}, 2);
    cameras.cam[2] = &camera(scene, &rig, "garageCamEngine", {-8.5f, y + 1.5f, 10.5f}, {0.6f, y + 0.9f, 6.6f}, 2);
    auto& turning = camera(scene, &rig, "garageCamTurning", {0, y + 5, 17}, {0, y + 1.6f, 0}, 2);
    auto& orbit = turning.addComponent<OrbitView>();
    orbit.radius = 16.0f;
    orbit.height = y + 4.5f;
    orbit.lookAt = {0, y + 1.5f, 0};
    orbit.degreesPerSecond = 8.0f;
    orbit.sideShift = -2.2f;
    cameras.cam[3] = &turning;
    for (int i = 0; i < 3; ++i) cameras.cam[std::size_t(i)]->setActive(false);
    rig.setActive(false);

    // The menu's own view when the garage is closed: a slow turn that keeps the bus left of the
    // route selection.
    auto& view = camera(scene, nullptr, "menuCamera", {0, y + 4, 19}, {0, y + 1.6f, 0}, 0);
    auto& menuOrbit = view.addComponent<OrbitView>();
    menuOrbit.radius = 21.0f;
    menuOrbit.height = y + 3.6f;
    menuOrbit.lookAt = {0, y + 1.8f, 0};
    menuOrbit.degreesPerSecond = 4.0f;
    menuOrbit.angle = 35.0f;
    menuOrbit.sideShift = 3.0f;
    out.menuView = &view;
    return out;
}

}  // namespace scenes::menu
