// Driving scene assembly: the island and its route objects, the start placements, the player bus
// with its HUD, chase camera, sun, sky and fog, and the horn, sound and settings.
#include "scenes/driving/DrivingScene.h"

#include <functional>

#include "driving/OpponentDriver.h"
#include "driving/VELK_CarController.h"
#include "driving/VELK_VButton.h"
#include "equipment/changemat.h"
#include "equipment/expcolt.h"
#include "platform/audio/AudioMixer.h"
#include "platform/core/Engine.h"
#include "platform/core/Scene.h"
#include "platform/physics/StaticCollider.h"
#include "platform/render/Light.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/RenderSettings.h"
#include "route/loadlev.h"
#include "scenes/SceneList.h"
#include "scenes/bus/BusModel.h"
#include "scenes/driving/ChaseCamera.h"
#include "scenes/driving/ChaseCameraStart.h"
#include "scenes/driving/DrivingHud.h"
#include "scenes/driving/DrivingSceneParts.h"
#include "scenes/driving/RivalIndicator.h"
#include "scenes/driving/SoundAndSettings.h"
#include "scenes/driving/StopBoarding.h"
#include "scenes/driving/TrafficScene.h"
#include "scenes/island/NearbyTexts.h"
#include "scenes/island/PropLibrary.h"
#include "scenes/island/SkyLook.h"
#include "world/BusLoader.h"
#include "world/SkyLoader.h"

namespace scenes {

namespace {

using bd::Vec3;

// The rival's pace: it moves off as the trip starts, cruises at 58 km/h, stands 5 s at a stop and
// 20 s at a filling station. Tuned on the autopilot's trip table (--drive all): a bus serving
// every stop takes some checkpoints on every route, and not all on most.
constexpr float kRivalCruise = 58.0f;
constexpr float kRivalDwell = 5.0f;
constexpr float kRivalRefuel = 20.0f;

bd::Light* skyAndSun(bd::Scene& scene) {
    std::string unusable;
    const world::SkyPresets::Day& day = world::gameSky(&unusable).day;
    if (!unusable.empty()) scene.engine().log().warn("sky: " + unusable);
    auto& sun = scene.createObject("sun");
    sun.transform().setRotation(bd::euler(day.sunPitch, day.sunYaw, 0.0f));
    auto& light = sun.addComponent<bd::Light>();
    light.type = bd::Light::Type::Directional;
    light.intensity = day.sunIntensity;
    light.color = day.sunColor;
    light.castShadows = true;

    // The day sky of data/sky.json: a warm, hazy tropical day whose fog hides the far end of the island.
    auto& sky = scene.service<bd::RenderSettings>();
    applySkyLook(sky, day.look);
    sky.fogStart = day.fogStart;
    sky.fogEnd = day.fogEnd;
    return &light;
}

// The rival bus of one route object: a second bus on the same physics, its own pedals pressed by
// its driver. It stands in the lane just ahead of the player's bus at the stand, in sight, and
// races the player along the route: it calls at the stops the player has not served yet, takes
// fuel at the filling stations (where a bus close behind gets past) and passes a bus drawing up to
// or standing at a stop. Start delay, cruise, dwell and fuel stop are tuned on the autopilot's trip
// table, so that a driver who serves every stop takes some of the checkpoints and one who drives
// well takes most.
void addOpponent(bd::Scene& scene, const parts::RouteContents& route, const world::RouteObject& data,
                 const world::RoadProfile& road) {
    const float laneWidth = float(road.laneWidth), shoulderWidth = float(road.shoulderWidth),
                bayWidth = float(road.bayWidth);
    // The middle of a filling station's bay, from the middle of the left lane.
    const float bayLeft = laneWidth * 0.5f + shoulderWidth + bayWidth * 0.5f;
    if (data.opponentPaths.empty()) return;
    BusModel bus = buildBus(scene, {data.opponentPaths.front().waypoints.front(), {1, 0, 0, 0}});
    bus.bus->name = "opponentBus";
    bus.bus->tag = "cardetl";
    bus.bus->setParent(route.object, true);
    VELK_CarController& cc = *bus.controller;
    cc.publishesSpeed = false;
    auto pedal = [&](const char* name) {
        auto& b = scene.createObject(name, bus.bus).addComponent<VELK_VButton>();
        b.buttonType = VELK_VButton::ButtonType::HoldButton;
        return &b;
    };
    cc.accelerateButton = pedal("opponentAccelerator");
    cc.brakeButton = pedal("opponentBrake");
    cc.handBrakeButton = pedal("opponentHandBrake");
    auto& driver = bus.bus->addComponent<OpponentDriver>();
    driver.controller = &cc;
    driver.accelerator = cc.accelerateButton;
    driver.brake = cc.brakeButton;
    driver.handBrake = cc.handBrakeButton;
    for (const world::OpponentPath& p : data.opponentPaths) {
        OpponentDriver::Path path{p.code, p.waypoints, {}, {}, bd::Placement{p.start.position, p.start.rotation}};
        for (int i : p.stops)
            if (i >= 0 && std::size_t(i) < route.stops.size()) {
                const parts::RouteStop& stop = route.stops[std::size_t(i)];
                path.stops.push_back({stop.volume->transform().position(), stop.passengers});
            }
        for (int i : p.gasStations)
            if (i >= 0 && std::size_t(i) < route.gasStations.size())
                path.fillingStations.push_back(route.gasStations[std::size_t(i)]->transform().position());
        driver.paths.push_back(std::move(path));
    }
    // In the lane at the stand, just ahead of the player's bus: its back 8 m before the player's
    // front. It moves off first.
    driver.startAhead = 20.0f;
    driver.laneWidth = laneWidth;
    driver.leavesAtEnd = true;  // in its bay at the terminal it is done
    driver.cruiseSpeed = kRivalCruise;
    driver.dwellSeconds = kRivalDwell;
    driver.refuelSeconds = kRivalRefuel;
    driver.bayLeft = bayLeft;
    driver.wheelbase = world::gameBus().wheelbase;
}

// When the island cannot be loaded: a plain ground to stand the bus on, so the scene still runs.
void fallbackGround(bd::Scene& scene) {
    auto& ground = scene.createObject("ground");
    auto grass = bd::makeMaterial("grass", {0.36f, 0.58f, 0.25f, 1});
    grass->pattern = "grass";
    auto& r = ground.addComponent<bd::MeshRenderer>(bd::meshes::plane({2000, 2000}, 4.0f), grass);
    r.isStatic = true;
    auto& box = scene.createObject("groundCollider");
    box.transform().setPosition({0, -0.5f, 0});
    box.addComponent<bd::StaticCollider>(bd::StaticColliderDef{.shape = bd::makeBoxShape({1000, 0.5f, 1000})});
}

}  // namespace

void buildDrivingScene(bd::Scene& scene) {
    std::string error;
    const Island* island = loadedIsland(&error);
    for (const std::string& line : takeIslandNotes()) scene.engine().log().line(line);
    if (!island)
        scene.engine().log().error("driving scene: the island could not be loaded, driving on open ground: " + error);
    if (island && !island->namesError.empty())
        scene.engine().log().warn("boards in English only: " + island->namesError);
    for (const std::string& problem : PropLibrary::shared().problems()) scene.engine().log().warn(problem);

    parts::IslandObjects sections;
    std::vector<parts::RouteContents> routes;
    std::vector<bd::SceneObject*> baseRod;
    bd::Placement start{{0, 0, 0}, {1, 0, 0, 0}};
    if (island) {
        sections = parts::buildIsland(scene, *island);
        routes = parts::buildRouteObjects(scene, *island);
        for (std::size_t i = 0; i < routes.size(); ++i)
            addOpponent(scene, routes[i], island->world.whelRod[i], island->world.profile);
        for (const world::StartPlacement& s : island->world.baseRod) {
            auto& o = scene.createObject("baseRod" + std::to_string(s.index));
            o.transform().setPosition(s.placement.position);
            o.transform().setRotation(s.placement.rotation);
            baseRod.push_back(&o);
        }
        if (!baseRod.empty()) start = baseRod.front()->transform().placement();
    } else {
        fallbackGround(scene);
        for (int i = 0; i < world::kStartPlacementCount; ++i)
            baseRod.push_back(&scene.createObject("baseRod" + std::to_string(i)));
    }
    bd::Light* sun = skyAndSun(scene);

    // The player bus, a hand's breadth above the road so it settles onto its wheels.
    bd::Placement busStart = start;
    busStart.position.y += 0.2f;
    BusModel bus = buildBus(scene, busStart);
    VELK_CarController& cc = *bus.controller;
    cc.locatSml = {baseRod.front()};
    cc.resetRod = baseRod.front();

    bd::SceneObject& camera = addChaseCamera(scene, bus.bus->transform(), start);

    DrivingHud hud = buildDrivingHud(scene, cc);
    const SoundAndSettings sound = buildSoundAndSettings(scene, *hud.canvas, *hud.panels);
    addRivalIndicator(scene, *hud.canvas, bus.bus->transform());
    if (island) addTraffic(scene, *island, sections, *bus.bus, sound.settings->sound->outputGroup());
    // The loader and its loading bar serve the pause menu, the game-over panel and the bus stands.
    loadlev* loader = sound.loader;
    const std::function<void(int)> loadScene = [loader](int index) { loader->loadlevel(index); };

    parts::BusDressing dressing = parts::dressBus(scene, bus, hud, sun);
    parts::addNightLights(scene, *bus.bus, sun);
    dressing.paint->textLab =
        &parts::addCockpit(scene, *dressing.cockpit, bus, hud, camera, [loadScene] { loadScene(kMenuScene); });
    parts::addRoutePlay(scene, {.island = island,
                                .routes = routes,
                                .sections = sections,
                                .baseRod = baseRod,
                                .bus = bus,
                                .dressing = dressing,
                                .hud = hud,
                                .loadingPanel = sound.loadingPanel,
                                .loadingBar = sound.loadingBar,
                                .loadScene = loadScene});
    // Roadside writing shows near the player bus (from the start on, near the bus stands), and the
    // people at the stops board it.
    std::vector<bd::Vec3> stands;
    for (const bd::SceneObject* o : baseRod) stands.push_back(o->transform().position());
    for (NearbyTexts* t : scene.findAll<NearbyTexts>()) {
        t->bus = bus.bus;
        t->showNear(stands);
    }
    for (StopBoarding* b : scene.findAll<StopBoarding>()) b->bus = bus.bus;
    // Last, after the route board has put the bus at the route's start.
    camera.addComponent<ChaseCameraStart>();
}

}  // namespace scenes
