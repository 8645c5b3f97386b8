// Route play wired into the driving scene: the route board on the bus, the components on every
// route object's volumes (stops, checkpoints, bus stands, filling stations, map volumes, the
// opponent's exit at the end of its path), the fuel panel, and the HUD labels and panels they use.
#include "driving/OpponentDriver.h"
#include "platform/core/Scene.h"
#include "platform/physics/TriggerVolume.h"
#include "platform/render/TextMesh.h"
#include "platform/ui/Button.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Slider.h"
#include "route/begencarh.h"
#include "route/buslabh.h"
#include "route/busstoph.h"
#include "route/cartravh.h"
#include "route/conbush.h"
#include "route/gamecounvh.h"
#include "route/gasstatanh.h"
#include "route/mapcontroh.h"
#include "scenes/driving/ArrivalTitle.h"
#include "scenes/bus/BusModel.h"
#include "scenes/driving/DrivingHud.h"
#include "scenes/driving/DrivingSceneParts.h"
#include "scenes/driving/RouteMap.h"
#include "scenes/SceneList.h"

namespace scenes::parts {

namespace {

using bd::Vec2;
using bd::Vec4;

const Vec4 kPanel{0.08f, 0.1f, 0.14f, 0.92f};

bd::Text& text(bd::Scene& scene, bd::SceneObject& parent, const std::string& name, Vec2 anchor, Vec2 offset, Vec2 size,
               float fontSize, const std::string& initial = "") {
    auto& o = hudElement(scene, parent, name, anchor, offset, size);
    return hudLabel(scene, o, name + "Text", initial, fontSize);
}

bd::SceneObject& button(bd::Scene& scene, bd::SceneObject& parent, const std::string& name, const std::string& caption,
                        Vec2 offset, std::function<void()> press, Vec4 tint = {0.22f, 0.42f, 0.7f, 1}) {
    auto& o = hudElement(scene, parent, name, {0.5f, 0.0f}, offset, {200, 56});
    hudImage(o, "rounded", tint);
    o.addComponent<bd::Button>().onClick.push_back(std::move(press));
    hudLabel(scene, o, name + "Text", caption, 22);
    return o;
}

bd::SceneObject& panel(bd::Scene& scene, bd::SceneObject& parent, const std::string& name, Vec2 size) {
    auto& o = hudElement(scene, parent, name, {0.5f, 0.5f}, {0, 0}, size);
    hudImage(o, "rounded", kPanel);
    o.setActive(false);
    return o;
}

struct Hud {
    bd::Text* money = nullptr;      // trip earnings after a stop
    bd::Text* stopMessage = nullptr;
    bd::Text* checkpoint = nullptr;
    bd::Text* experience = nullptr;
    bd::SceneObject* checkpointBanner = nullptr;
    bd::SceneObject* tripComplete = nullptr;
    bd::Text* completed = nullptr;
    bd::Text* total = nullptr;
    // Holds one title per destination (the stand reached shows its own).
    bd::SceneObject* routeTitles = nullptr;
    bd::SceneObject* openMap = nullptr;
    bd::SceneObject* closMap = nullptr;
};

Hud routeHud(bd::Scene& scene, bd::SceneObject& canvas, const std::function<void(int)>& leave) {
    Hud h;
    // Messages sit in the middle of the screen, between the lamp and gear rows above and the pedals,
    // horn and steering below, so they never lie over a control.
    h.stopMessage = &text(scene, canvas, "stopMessage", {0.5f, 0.5f}, {0, -90}, {600, 60}, 40);
    h.money = &text(scene, canvas, "earnings", {0.5f, 1.0f}, {-240, -100}, {200, 30}, 20);
    h.experience = &text(scene, canvas, "checkpointCount", {0.5f, 1.0f}, {0, -100}, {200, 30}, 20);
    auto& banner = hudElement(scene, canvas, "checkpointBanner", {0.5f, 0.5f}, {0, -30}, {600, 50});
    hudImage(banner, "rounded", {0.1f, 0.1f, 0.12f, 0.7f}).raycastTarget = false;
    h.checkpoint = &hudLabel(scene, banner, "checkpointMessage", "", 24);
    banner.setActive(false);
    h.checkpointBanner = &banner;

    auto& done = panel(scene, canvas, "tripComplete", {620, 360});
    h.routeTitles = &hudElement(scene, done, "tripRoute", {0.5f, 1.0f}, {0, -44}, {580, 44});
    h.completed = &text(scene, done, "tripMessage", {0.5f, 1.0f}, {0, -110}, {580, 40}, 24);
    h.total = &text(scene, done, "tripTotal", {0.5f, 1.0f}, {0, -170}, {580, 50}, 36);
    button(scene, done, "tripNext", "Drive again", {-120, 60}, [leave] { leave(kDrivingScene); }, {0.2f, 0.55f, 0.25f, 1});
    button(scene, done, "tripMenu", "Main menu", {120, 60}, [leave] { leave(kMenuScene); });
    h.tripComplete = &done;

    // The map: a hint until the first map volume, then the route panel, closed again by its button.
    auto& hint = hudElement(scene, canvas, "mapHint", {0.0f, 0.5f}, {110, 120}, {190, 40});
    hudImage(hint, "rounded", {0.1f, 0.1f, 0.12f, 0.6f}).raycastTarget = false;
    hudLabel(scene, hint, "mapHintText", "Map on the road", 18);
    auto& map = hudElement(scene, canvas, "mapPanel", {0.0f, 0.5f}, {150, 120}, {270, 120});
    hudImage(map, "rounded", {0.9f, 0.88f, 0.78f, 1.0f});  // opaque: it covers the hint when both show
    auto& mapText = text(scene, map, "mapRoute", {0.5f, 0.5f}, {0, 10}, {250, 60}, 18, "Route map");
    mapText.color = {0.1f, 0.1f, 0.1f, 1};
    auto& close = hudElement(scene, map, "mapClose", {1.0f, 1.0f}, {-20, -20}, {34, 34});
    hudImage(close, "rounded", {0.6f, 0.2f, 0.2f, 1});
    hudLabel(scene, close, "mapCloseText", "X", 18);
    bd::SceneObject* mapPtr = &map;
    bd::SceneObject* hintPtr = &hint;
    close.addComponent<bd::Button>().onClick.push_back([mapPtr, hintPtr] {
        mapPtr->setActive(false);
        hintPtr->setActive(true);
    });
    map.setActive(false);
    h.openMap = &map;
    h.closMap = &hint;
    return h;
}

gamecounvh& fuelPanel(bd::Scene& scene, bd::SceneObject& canvas, const std::function<void(int)>& leave) {
    auto& o = scene.createObject("fuel");
    auto& g = o.addComponent<gamecounvh>();
    auto& bar = hudElement(scene, canvas, "tripBar", {0.5f, 1.0f}, {-120, -50}, {440, 56});
    hudImage(bar, "rounded", {0, 0, 0, 0.45f}).raycastTarget = false;
    text(scene, bar, "fuelCaption", {0.0f, 0.5f}, {40, 0}, {70, 40}, 18, "FUEL");
    g.fuelVal = &text(scene, bar, "fuelGauge", {0.0f, 0.5f}, {105, 0}, {70, 40}, 26);
    g.timeFill = &text(scene, bar, "tripClock", {0.5f, 0.5f}, {0, 0}, {100, 40}, 26);
    text(scene, bar, "balanceCaption", {1.0f, 0.5f}, {-150, 0}, {40, 40}, 18, "Rs");
    g.moneyText = &text(scene, bar, "balance", {1.0f, 0.5f}, {-75, 0}, {110, 40}, 26);

    auto& refuel = panel(scene, canvas, "refuelPanel", {560, 340});
    text(scene, refuel, "refuelTitle", {0.5f, 1.0f}, {0, -36}, {520, 44}, 30, "Filling station");
    g.reFillFuelAvalbl = &text(scene, refuel, "refuelTank", {0.5f, 1.0f}, {-150, -96}, {200, 40}, 24);
    g.fuelMagh = &text(scene, refuel, "refuelAmount", {0.5f, 1.0f}, {0, -96}, {120, 40}, 24);
    g.fuelPrice = &text(scene, refuel, "refuelPrice", {0.5f, 1.0f}, {150, -96}, {200, 40}, 24);
    auto& slider = hudElement(scene, refuel, "refuelAmountSlider", {0.5f, 0.5f}, {0, -10}, {440, 30});
    g.silder = &slider.addComponent<bd::Slider>();
    g.silder->setValueWithoutNotify(1.0f);
    gamecounvh* gp = &g;
    button(scene, refuel, "buyFuel", "Buy fuel", {-120, 50}, [gp] { gp->buyFuel(); }, {0.2f, 0.55f, 0.25f, 1});
    button(scene, refuel, "closeFuel", "Close", {120, 50}, [gp] { gp->clsFuel(); }, {0.6f, 0.2f, 0.2f, 1});
    g.fuelPanel = &refuel;

    auto& over = panel(scene, canvas, "gameOverPanel", {560, 300});
    g.nameTxt = &text(scene, over, "gameOverTitle", {0.5f, 1.0f}, {0, -50}, {520, 50}, 34);
    g.loadTxt = &text(scene, over, "gameOverLine", {0.5f, 1.0f}, {0, -100}, {520, 36}, 22);
    g.messText = &text(scene, over, "gameOverHint", {0.5f, 1.0f}, {0, -145}, {520, 36}, 24);
    button(scene, over, "gameOverMenu", "Main menu", {0, 50}, [leave] { leave(kMenuScene); });
    g.gamePnl = &over;
    return g;
}

}  // namespace

void addRoutePlay(bd::Scene& scene, const Island* island, const std::vector<RouteContents>& routes,
                  const IslandObjects& sections, const std::vector<bd::SceneObject*>& baseRod, const BusModel& bus,
                  const BusDressing& dressing, const DrivingHud& hud, bd::SceneObject* loadingPanel,
                  bd::Slider* loadingBar, const std::function<void(int)>& loadScene) {
    // The trip-end buttons load through the destination that was reached, behind the loading bar.
    auto leave = [&scene](int index) {
        if (auto* d = scene.findFirstActive<busstoph>()) d->loadlevel(index);
    };
    const Hud h = routeHud(scene, *hud.canvas, leave);
    buildRouteMap(scene, *hud.canvas, *h.openMap, *h.closMap, island, routes, *bus.bus);
    gamecounvh& fuel = fuelPanel(scene, *hud.canvas, loadScene);

    // The route board, after the controller on the same object, so the route's start decides the reset point.
    auto& board = bus.bus->addComponent<buslabh>();
    board.textFor = dressing.frontBoard;
    board.textLow = dressing.rearBoard;
    board.baseRod = baseRod;
    board.gameObh = bus.bus;
    bd::SceneObject* const* s = sections.sections.data();
    board.galleNonag = s[0], board.nonagmWerawl = s[1], board.badulKatharg = s[2], board.werawThanamal = s[3];
    board.thanamalWelawy = s[4], board.wellawKubl = s[5], board.kubalBadu = s[6], board.kubalBan = s[7];
    board.welawMonarg = s[8], board.coloRathn = s[9], board.palmUdawal = s[10], board.udawlMbilip = s[11];
    board.nonagMbilip = s[12], board.udawlThanam = s[13], board.palmaduBalng = s[14], board.panaduRathn = s[15];
    board.colomKath = s[16];
    for (const RouteContents& r : routes) board.whelRod.push_back(r.object);
    if (island) {
        board.rout = island->world.fallback.board;
        board.transformCol = toPlacement(island->world.fallbackStart.placement);
    }

    for (const RouteContents& r : routes) {
        for (const RouteStop& stop : r.stops) {
            auto& c = stop.volume->addComponent<conbush>();
            c.busraod = stop.passengers;
            c.moneyText = h.money;
            c.detlTxt = h.stopMessage;
            c.transformMod = stop.resetPlacement->transform().placement();
        }
        for (const RouteCheckpoint& cp : r.checkpoints) {
            auto& c = cp.volume->addComponent<begencarh>();
            c.car = h.checkpoint;
            c.carExpv = h.experience;
            c.locatBus = cp.place;
            c.carBegn = h.checkpointBanner;
        }
        // Each stand writes its own title; the one driven into is the one shown.
        std::vector<bd::SceneObject*> titles;
        for (std::size_t i = 0; i < r.destinations.size(); ++i) {
            auto& t = hudLabel(scene, *h.routeTitles, "tripRoute" + std::to_string(i), "", 30);
            t.object().setActive(false);
            titles.push_back(&t.object());
        }
        for (std::size_t i = 0; i < r.destinations.size(); ++i) {
            const RouteDestination& d = r.destinations[i];
            auto& title = d.volume->addComponent<ArrivalTitle>();
            title.title = titles[i];
            title.titles = titles;
            title.panel = h.tripComplete;
            auto& c = d.volume->addComponent<busstoph>();
            c.gameOveh = h.tripComplete;
            c.routeDrec = "Arrived at " + d.place;
            c.completedTxt = h.completed;
            c.txt = h.total;
            c.txthNam = titles[i]->getComponent<bd::Text>();
            c.loadPla = loadingPanel;
            c.slider = loadingBar;
        }
        for (bd::SceneObject* g : r.gasStations) g->addComponent<gasstatanh>().fuelPanel = fuel.fuelPanel;
        for (bd::SceneObject* m : r.mapVolumes) {
            auto& c = m->addComponent<mapcontroh>();
            c.openMap = h.openMap;
            c.closMap = h.closMap;
        }
        // The opponent leaves the road once it has pulled into the bay at the end of its path.
        if (bd::SceneObject* opponent = r.object->findChild("opponentBus")) {
            opponent->addComponent<cartravh>();
            auto* driver = opponent->getComponent<OpponentDriver>();
            for (const OpponentDriver::Path& p : driver->paths) {
                auto& exit = scene.createObject("opponentExit", r.object);
                exit.tag = "busstonh";
                exit.transform().setPosition(p.waypoints.back() + bd::Vec3(0, 2.0f, 0));
                exit.addComponent<bd::TriggerVolume>(bd::TriggerVolumeDef{.halfExtents = {2.0f, 2.0f, 2.0f}});
            }
        }
    }
}

}  // namespace scenes::parts
