// Autopilot wiring: the route's plan turned into a path and halts, and the controls it presses.
#include "scenes/driving/RouteAutopilot.h"

#include <algorithm>

#include "driving/Autopilot.h"
#include "driving/AutopilotControls.h"
#include "driving/TripRecorder.h"
#include "driving/VELK_CarController.h"
#include "driving/VELK_VButton.h"
#include "driving/steeringwhl.h"
#include "equipment/lightcontrolh.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"
#include "platform/physics/RigidBody.h"
#include "platform/physics/TriggerVolume.h"
#include "platform/ui/Button.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"
#include "progress/ProgressKeys.h"
#include "route/conbush.h"
#include "route/gamecounvh.h"
#include "scenes/driving/DrivingHud.h"
#include "scenes/island/IslandCache.h"
#include "scenes/island/PropColliders.h"
#include "world/BusLoader.h"
#include "world/RoutePlanner.h"

namespace scenes {

namespace {

// The controls of the driving scene, pressed as a finger presses them: the shown control of a name.
class ScenePresses : public bd::Component, public AutopilotControls {
public:
    // Both pointers may stay null: the door and head lamps then read as off, fuel as 100, and
    // `indicate` does nothing.
    lightcontrolh* lamps = nullptr;
    gamecounvh* fuelPanel = nullptr;
    // Indexed by the stop number a bus-stop halt carries, so it must keep the order of
    // `AutopilotParts::stops`.
    std::vector<const conbush*> stops;

    bool doorOpen() const override { return lamps && lamps->doorBus && lamps->doorBus->activeSelf(); }
    void setDoor(bool open) override {
        // One control serves for both opening and closing, so it is pressed only when the door is
        // not yet as wanted; an extra press would undo it.
        if (doorOpen() != open) press("door");
    }
    // `side` is -1 for left, 1 for right and 0 for none.
    void indicate(int side) override {
        if (!lamps) return;
        // The lamp component shows the "off" control of the side that blinks.
        auto blinking = [this](std::size_t i) {
            return i < lamps->signalCls.size() && lamps->signalCls[i] && lamps->signalCls[i]->activeSelf();
        };
        // Entry 1 of `signalCls` belongs to the left side and entry 0 to the right.
        const int now = blinking(1) ? -1 : blinking(0) ? 1 : 0;
        if (now == side) return;
        // A blinking side is ended by pressing its own control again, before the new side is
        // pressed. Going from left (-1) to right (1) presses "indicatorLeft" and then
        // "indicatorRight"; going from left to 0 presses only "indicatorLeft".
        if (now != 0) press(now < 0 ? "indicatorLeft" : "indicatorRight");
        if (side != 0) press(side < 0 ? "indicatorLeft" : "indicatorRight");
    }
    bool headLampsOn() const override { return lamps && lamps->frontLightBlu && lamps->frontLightBlu->activeSelf(); }
    void setHeadLamps(bool on) override {
        if (headLampsOn() != on) press("headLamps");
    }
    bool night() const override { return progress::get(prefs(), progress::keys::daytext) == 2; }
    bool stopServed(int stop) const override {
        // Halts that are not bus stops carry -1, which the range check answers with false.
        return stop >= 0 && std::size_t(stop) < stops.size() && stops[std::size_t(stop)]->busloadh == 1;
    }
    float fuel() const override { return fuelPanel ? fuelPanel->fuelValSampl : 100.0f; }
    bool refuelPanelShown() const override {
        return fuelPanel && fuelPanel->fuelPanel && fuelPanel->fuelPanel->activeInHierarchy();
    }
    bool buyFuel() override {
        // Success is judged by the fuel level rising across the press, so a control that is not
        // shown, or a press that adds nothing, returns false.
        const float before = fuel();
        press("buyFuel");
        return fuel() > before;
    }
    void closeRefuelPanel() override { press("closeFuel"); }
    void showWheel() override { press("steerMode"); }

private:
    // Hidden objects of the same name are passed over, as are those without a button. It stops at
    // the first click, so one call never presses two controls, and the loop does not go on over a
    // list the click's handlers may have changed. With no match nothing happens.
    void press(const std::string& name) {
        for (const auto& o : scene().objects())
            if (o->name == name && o->activeInHierarchy())
                if (auto* b = o->getComponent<bd::Button>()) {
                    b->click();
                    return;
                }
    }
};

// The autopilot control's look: lit with "AUTO ON" while the autopilot drives, plain "AUTO" while
// the player does (pressing it then hands the bus back).
class AutopilotButtonLook : public bd::Component {
public:
    const Autopilot* autopilot = nullptr;
    bd::Image* image = nullptr;
    bd::Text* caption = nullptr;

    void update() override {
        if (!autopilot || !image || !caption || shownDriving_ == int(autopilot->driving())) return;
        shownDriving_ = int(autopilot->driving());
        image->color = autopilot->driving() ? bd::Vec4(0.1f, 0.6f, 0.7f, 0.95f) : bd::Vec4(0.2f, 0.22f, 0.28f, 0.9f);
        caption->text = autopilot->driving() ? "AUTO ON" : "AUTO";
    }

private:
    // Neither 0 nor 1, so the first update with all pointers set writes the look whichever side is
    // driving.
    int shownDriving_ = -1;
};

// Objects named `name` directly under `parent`, in the order they were made.
std::vector<bd::SceneObject*> childrenNamed(const bd::Scene& scene, const bd::SceneObject* parent,
                                            const std::string& name) {
    // The order matters: `buildRouteObjects` makes the stops and stations in the order of the
    // route's data, so the n-th child found here is the n-th entry there, and the plan's indices
    // can be used on this list.
    std::vector<bd::SceneObject*> out;
    if (!parent) return out;
    for (const auto& o : scene.objects())
        if (o->parent() == parent && o->name == name) out.push_back(o.get());
    return out;
}

template <class T>
T* componentOn(const bd::Scene& scene, const std::string& name) {
    bd::SceneObject* o = scene.find(name);
    return o ? o->getComponent<T>() : nullptr;
}

// The path on the left lane from the start, eased over its last 40 m into the terminal's bay.
std::vector<bd::Vec3> lanePath(const world::World& w, const world::RoutePlan& plan) {
    std::vector<bd::Vec3> out;
    const auto samples = world::samplePath(w, plan.legs, 5.0);
    if (samples.empty()) return out;
    // `at` throws on a bad index, so the plan must have reached its terminal; `attachAutopilot`
    // checks that before calling.
    const world::Terminal& t = w.whelRod.at(std::size_t(plan.object)).terminals.at(std::size_t(plan.terminal));
    const glm::dvec3 lastLane = samples.back().lane;
    const glm::dvec3 bayShift = glm::dvec3(t.bay.position) - lastLane;
    const double total = samples.back().distance;
    for (const world::PathSample& s : samples) {
        // The sideways shift grows from 0 to 1 between 40 m and 10 m before the end, with a smooth
        // start and finish. On a 1000 m path it is 0 up to 960 m, a half at 975 m and full from
        // 990 m, so the last 10 m run straight along the bay.
        const double u = std::clamp((s.distance - (total - 40.0)) / 30.0, 0.0, 1.0);
        out.push_back(bd::Vec3(s.lane + bayShift * (u * u * (3.0 - 2.0 * u))));
    }
    out.push_back(t.bay.position);
    return out;
}

}  // namespace

// Each early return hands back what is ready so far: nothing without a bus, only the recorder
// without an island or a drivable route, and no autopilot when `drive` is false.
AutopilotParts attachAutopilot(bd::Scene& scene, bool drive) {
    AutopilotParts parts;
    bd::SceneObject* bus = scene.find("bus");
    auto* cc = bus ? bus->getComponent<VELK_CarController>() : nullptr;
    if (!bus || !cc) {
        scene.engine().log().error("autopilot: the driving scene has no player bus");
        return parts;
    }
    auto& recorder = bus->addComponent<TripRecorder>();
    for (const char* road : {"roads", "groundCollider"})
        if (bd::SceneObject* o = scene.find(road)) recorder.road.push_back(o);
    recorder.solids = {kPropCollidersName};
    parts.recorder = &recorder;

    const Island* island = loadedIsland();
    if (!island) {
        scene.engine().log().error("autopilot: no island to plan the route on");
        return parts;
    }
    const world::World& w = island->world;
    const std::string code = progress::get(scene.engine().prefs(), progress::keys::routeName);
    const world::RouteEntry* row = w.route(code);
    // An unknown route code falls back to the default row, though the error below still names the
    // saved code.
    if (!row) row = &w.fallback;
    const world::RoutePlan plan = world::planRoute(w, *row);
    if (!plan.reached) {
        scene.engine().log().error("autopilot: route '" + code + "' cannot be driven: " + plan.problem);
        return parts;
    }
    const std::vector<bd::Vec3> path = lanePath(w, plan);

    // Halts in driving order, at the distance along the path of their volume's centre.
    PathFollower along;
    // Halts are measured on the same points the autopilot later follows, so their distances agree
    // with its own progress.
    along.setPath(path);
    const bd::SceneObject* routeObject = scene.find("whelRod" + std::to_string(plan.object));
    // If this is false, no stops or stations are added and the terminal is the only halt.
    parts.routeObjectOpen = routeObject && routeObject->activeSelf() && row->whelRod.has_value();
    std::vector<Autopilot::Halt> halts;
    if (parts.routeObjectOpen) {
        const auto stopObjects = childrenNamed(scene, routeObject, "stop");
        for (std::size_t k = 0; k < plan.stops.size(); ++k) {
            const std::size_t i = std::size_t(plan.stops[k]);
            auto* stop = i < stopObjects.size() ? stopObjects[i]->getComponent<conbush>() : nullptr;
            // A skipped stop leaves no gap: halts index `parts.stops`, not the plan. If the second
            // of three stops is skipped, the third gets number 1.
            if (!stop) continue;
            const float d = float(plan.stopDistances[k]);
            // The search covers only 60 m either side of the planned distance, 440 to 560 m for a
            // stop at 500, so a path that passes near the same place again cannot match the wrong
            // pass. The halt takes its number from the list's size, so it must be added before the
            // stop is.
            halts.push_back({Autopilot::HaltKind::BusStop,
                             along.distanceOf(stopObjects[i]->transform().position(), d - 60.0f, d + 60.0f),
                             int(parts.stops.size())});
            parts.stops.push_back(stop);
        }
        const auto stations = childrenNamed(scene, routeObject, "gasStation");
        for (std::size_t k = 0; k < plan.gasStations.size(); ++k) {
            const std::size_t i = std::size_t(plan.gasStations[k]);
            if (i >= stations.size()) continue;
            const float d = float(plan.gasStationDistances[k]);
            halts.push_back({Autopilot::HaltKind::GasStation,
                             along.distanceOf(stations[i]->transform().position(), d - 60.0f, d + 60.0f), -1});
        }
    }
    // The terminal halt lies 2 m short of the path's end and is added in all cases, so the list is
    // never empty.
    halts.push_back({Autopilot::HaltKind::Terminal, along.length() - 2.0f, -1});
    // Halts at equal distances keep the order they were added in: stops, then stations, then the
    // terminal.
    std::stable_sort(halts.begin(), halts.end(),
                     [](const Autopilot::Halt& a, const Autopilot::Halt& b) { return a.at < b.at; });
    if (!drive) return parts;

    auto& presses = bus->addComponent<ScenePresses>();
    presses.lamps = bus->getComponent<lightcontrolh>();
    presses.fuelPanel = scene.findFirstActive<gamecounvh>();
    presses.stops = parts.stops;
    auto& ap = bus->addComponent<Autopilot>();
    ap.controller = cc;
    ap.accelerator = componentOn<VELK_VButton>(scene, "accelerator");
    ap.brake = componentOn<VELK_VButton>(scene, "brake");
    ap.handbrake = componentOn<VELK_VButton>(scene, "handbrake");
    ap.wheel = componentOn<steeringwhl>(scene, "steerwheel");
    ap.controls = &presses;
    for (const char* name : {"accelerator", "brake", "handbrake", "steerwheel"})
        if (bd::SceneObject* o = scene.find(name)) ap.playerControls.push_back(o);
    // The bus's own body is left out, or the autopilot would count itself as traffic. The list is
    // taken once, here, so bodies made later are not in it.
    for (bd::RigidBody* b : scene.findAll<bd::RigidBody>())
        if (&b->object() != bus) ap.traffic.push_back(b);
    ap.path = path;
    ap.halts = std::move(halts);
    ap.wheelbase = world::gameBus().wheelbase;
    parts.autopilot = &ap;

    // The HUD control that gives the bus back to the autopilot (or takes it), under the camera
    // button and below the row of driver's-seat views, which shows in that place in the cockpit.
    if (bd::SceneObject* hud = scene.find("hud")) {
        auto& button = hudElement(scene, *hud, "autopilot", {1, 1}, {-60, -376}, {96, 56});
        auto& look = button.addComponent<AutopilotButtonLook>();
        look.autopilot = &ap;
        look.image = &hudImage(button, "rounded");
        // The click handler keeps this plain pointer, so the autopilot component must live as long
        // as the button can be pressed.
        Autopilot* a = &ap;
        button.addComponent<bd::Button>().onClick.push_back([a] {
            if (a->driving())
                a->takeOver();
            else
                a->handBack();
        });
        look.caption = &hudLabel(scene, button, "autopilotText", "AUTO", 18);
    }
    return parts;
}

}  // namespace scenes
