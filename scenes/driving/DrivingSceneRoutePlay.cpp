// Route play wired into the driving scene: the route board on the bus, the components on every
// route object's volumes (stops, checkpoints, bus stands, filling stations, map volumes), the trip
// bar, the fuel, refuel and game-over panels, the message line, and the HUD labels and panels they
// use.
#include "platform/core/Scene.h"
#include "platform/render/TextMesh.h"
#include "platform/ui/Button.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Slider.h"
#include "route/begencarh.h"
#include "route/buslabh.h"
#include "route/busstoph.h"
#include "route/conbush.h"
#include "route/gamecounvh.h"
#include "route/gasstatanh.h"
#include "route/mapcontroh.h"
#include "scenes/SceneList.h"
#include "scenes/bus/BusModel.h"
#include "scenes/driving/ArrivalTitle.h"
#include "scenes/driving/DrivingHud.h"
#include "scenes/driving/DrivingSceneParts.h"
#include "scenes/driving/RefuelHint.h"
#include "scenes/driving/RouteMap.h"
#include "scenes/ui/MessageLine.h"
#include "scenes/ui/SaveNotice.h"
#include "scenes/ui/UiKit.h"

namespace scenes::parts {

namespace {

using bd::Vec2;
using bd::Vec4;

// A label of its own; the route components write into it.
bd::Text& text(bd::Scene& scene, bd::SceneObject& parent, const std::string& name, Vec2 anchor, Vec2 offset, Vec2 size,
               float fontSize, const std::string& initial = "") {
    return ui::label(scene, parent, name, initial, ui::at(anchor, offset, size), {.fontSize = fontSize, .bold = true});
}

// A dialog button along a panel's bottom edge.
bd::SceneObject& button(bd::Scene& scene, bd::SceneObject& parent, const std::string& name, const std::string& caption,
                        Vec2 offset, std::function<void()> press, Vec4 tint = ui::style().button) {
    const ui::UiStyle& look = ui::style();
    return ui::button(scene, parent, name, caption, ui::at({0.5f, 0.0f}, offset, look.dialogButton), tint,
                      std::move(press), look.messageFont, name + "Text")
        .object();
}

// A panel over the road, closed at first.
bd::SceneObject& panel(bd::Scene& scene, bd::SceneObject& parent, const std::string& name, Vec2 size) {
    auto& o = ui::panel(scene, parent, name, ui::at({0.5f, 0.5f}, {0, 0}, size), ui::style().hudPanel);
    o.setActive(false);
    return o;
}

struct Hud {
    bd::Text* money = nullptr;  // the trip's earnings, by the balance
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

// The message line sits under the trip bar, between the map on the left and the speed, lamp and
// gear controls on the right, above where any panel reaches: a message covers no control and no
// panel, and the panels' layer draws over it besides.
void messageLine(bd::Scene& scene, const DrivingHud& hud, Hud& h) {
    const ui::UiStyle& look = ui::style();
    // What the stops and checkpoints write goes to labels that are never drawn.
    auto& sources = ui::element(scene, *hud.canvas, "messageSources", ui::at({0.5f, 0.5f}, {0, 0}, {10, 10}));
    h.stopMessage = &ui::caption(scene, sources, "stopMessage", "");
    auto& banner = ui::filling(scene, sources, "checkpointBanner");
    h.checkpoint = &ui::caption(scene, banner, "checkpointMessage", "");
    banner.setActive(false);
    h.checkpointBanner = &banner;
    sources.setActive(false);

    auto& box = ui::element(scene, *hud.canvas, "messageLine", ui::at({0.5f, 1.0f}, {0, -117}, {400, 62}));
    ui::backing(box, look.message);
    auto& line = scene.createObject("messageLineHolder").addComponent<MessageLine>();
    line.sources = {h.stopMessage, h.checkpoint};
    line.box = &box;
    line.shown = &ui::caption(scene, box, "messageLineText", "", {.fontSize = look.messageFont, .bold = true});
    // A save problem is told in the same place, over the line while it lasts: it covers no control
    // (the route map's close button among them) and the panels draw over it.
    ui::element(scene, *hud.canvas, kSaveNoticeSpot, ui::at({0.5f, 1.0f}, {0, -117}, {400, 62}));
}

Hud routeHud(bd::Scene& scene, const DrivingHud& hud, const std::function<void(int)>& leave) {
    Hud h;
    const ui::UiStyle& look = ui::style();
    bd::SceneObject& canvas = *hud.canvas;
    messageLine(scene, hud, h);
    // The trip's checkpoint count, under the speed.
    h.experience = &text(scene, canvas, "checkpointCount", {1.0f, 1.0f}, {-320, -104}, {200, 28}, look.captionFont);

    auto& done = panel(scene, *hud.panels, "tripComplete", {620, 360});
    h.routeTitles = &ui::element(scene, done, "tripRoute", ui::at({0.5f, 1.0f}, {0, -44}, {580, 44}));
    h.completed = &text(scene, done, "tripMessageText", {0.5f, 1.0f}, {0, -110}, {580, 40}, look.headingFont);
    h.total = &text(scene, done, "tripTotalText", {0.5f, 1.0f}, {0, -170}, {580, 50}, look.bigTitleFont);
    button(
        scene, done, "tripNext", "Drive again", {-120, 60}, [leave] { leave(kDrivingScene); }, look.green);
    button(scene, done, "tripMenu", "Main menu", {120, 60}, [leave] { leave(kMenuScene); });
    h.tripComplete = &done;

    // The map: a hint until the first map volume, then the route panel, closed again by its button.
    auto& hint = ui::element(scene, canvas, "mapHint", ui::at({0.0f, 0.5f}, {110, 120}, {190, 40}));
    ui::backing(hint, look.message);
    ui::caption(scene, hint, "mapHintText", "Map on the road", {.fontSize = look.captionFont, .bold = true});
    auto& map = ui::element(scene, canvas, "mapPanel", ui::at({0.0f, 0.5f}, {150, 120}, {270, 120}));
    ui::paint(map, "rounded", look.paper);  // opaque: it covers the hint when both show
    auto& mapTitle = ui::element(scene, map, "mapRoute", ui::at({0.5f, 0.5f}, {0, 10}, {250, 60}));
    ui::caption(scene, mapTitle, "mapRouteText", "Route map",
                {.fontSize = look.captionFont, .bold = true, .color = look.dark});
    bd::SceneObject* mapPtr = &map;
    bd::SceneObject* hintPtr = &hint;
    ui::button(
        scene, map, "mapClose", "X", ui::at({1.0f, 1.0f}, {-20, -20}, {34, 34}), look.red,
        [mapPtr, hintPtr] {
            mapPtr->setActive(false);
            hintPtr->setActive(true);
        },
        look.captionFont, "mapCloseText");
    map.setActive(false);
    h.openMap = &map;
    h.closMap = &hint;
    return h;
}

// A figure of the refuel panel with its caption above it.
bd::Text& figure(bd::Scene& scene, bd::SceneObject& panel, const std::string& name, const std::string& caption,
                 float x) {
    const ui::UiStyle& look = ui::style();
    ui::label(scene, panel, name + "Caption", caption, ui::at({0.5f, 1.0f}, {x, -92}, {160, 30}),
              {.fontSize = look.smallFont, .color = look.muted});
    return text(scene, panel, name, {0.5f, 1.0f}, {x, -126}, {160, 40}, look.titleFont);
}

// The trip bar (fuel, clock, balance and the trip's earnings by it), the game-over panel and the
// refuel panel, which draws over the game-over panel (its "Re Fill fuel" control opens it).
gamecounvh& fuelPanel(bd::Scene& scene, const RoutePlayParts& parts, Hud& h) {
    const ui::UiStyle& look = ui::style();
    const DrivingHud& hud = parts.hud;
    auto& o = scene.createObject("fuel");
    auto& g = o.addComponent<gamecounvh>();
    auto& bar = ui::element(scene, *hud.canvas, "tripBar", ui::at({0.5f, 1.0f}, {-75, -50}, {530, 56}));
    ui::backing(bar, look.backing);
    text(scene, bar, "fuelCaption", {0.0f, 0.5f}, {40, 0}, {70, 40}, look.captionFont, "FUEL");
    g.fuelVal = &text(scene, bar, "fuelGauge", {0.0f, 0.5f}, {100, 0}, {60, 40}, look.readoutFont);
    g.timeFill = &text(scene, bar, "tripClock", {0.0f, 0.5f}, {205, 0}, {90, 40}, look.readoutFont);
    text(scene, bar, "balanceCaption", {1.0f, 0.5f}, {-255, 0}, {40, 40}, look.captionFont, "Rs");
    g.moneyText = &text(scene, bar, "balance", {1.0f, 0.5f}, {-180, 0}, {110, 40}, look.readoutFont);
    h.money = &ui::label(scene, bar, "earnings", "", ui::at({1.0f, 0.5f}, {-62, 0}, {110, 40}),
                         {.fontSize = look.bodyFont, .bold = true, .color = look.accent});

    auto& over = panel(scene, *hud.panels, "gameOverPanel", {560, 320});
    g.nameTxt = &text(scene, over, "gameOverTitleText", {0.5f, 1.0f}, {0, -50}, {520, 50}, look.bigTitleFont);
    g.loadTxt = &text(scene, over, "gameOverLine", {0.5f, 1.0f}, {0, -96}, {520, 30}, look.bodyFont);
    auto& answer = ui::label(scene, over, "gameOverWhere", "", ui::at({0.5f, 1.0f}, {0, -190}, {520, 50}),
                             {.fontSize = look.bodyFont, .color = look.muted});
    auto& hint = scene.createObject("refuelHint").addComponent<RefuelHint>();
    hint.bus = &parts.bus.bus->transform();
    hint.answer = &answer;
    RefuelHint* hp = &hint;
    auto& refill = ui::button(
        scene, over, "gameOverHint", "", ui::at({0.5f, 1.0f}, {0, -142}, {260, 52}), look.green, [hp] { hp->press(); },
        look.messageFont, "gameOverHintText");
    g.messText = refill.object().findChild("gameOverHintText")->getComponent<bd::Text>();
    const auto& leave = parts.loadScene;
    button(scene, over, "gameOverMenu", "Main menu", {0, 50}, [leave] { leave(kMenuScene); });
    g.gamePnl = &over;

    auto& refuel = panel(scene, *hud.panels, "refuelPanel", {560, 340});
    text(scene, refuel, "refuelTitle", {0.5f, 1.0f}, {0, -40}, {520, 44}, look.titleFont, "Filling station").color =
        look.accent;
    g.reFillFuelAvalbl = &figure(scene, refuel, "refuelTank", "In tank", -170);
    g.fuelMagh = &figure(scene, refuel, "refuelAmount", "To buy", 0);
    g.fuelPrice = &figure(scene, refuel, "refuelPrice", "Price (Rs)", 170);
    auto& slider = ui::element(scene, refuel, "refuelAmountSlider", ui::at({0.5f, 0.5f}, {0, -30}, {440, 30}));
    g.silder = &slider.addComponent<bd::Slider>();
    g.silder->setValueWithoutNotify(1.0f);
    g.silder->fillColor = look.accent;
    gamecounvh* gp = &g;
    button(
        scene, refuel, "buyFuel", "Buy fuel", {-120, 50}, [gp] { gp->buyFuel(); }, look.green);
    button(
        scene, refuel, "closeFuel", "Close", {120, 50}, [gp] { gp->clsFuel(); }, look.red);
    g.fuelPanel = &refuel;
    hint.refuelPanel = &refuel;

    // The stations the control can send the player to: those of every route object, of which
    // only the one shown counts.
    if (parts.island)
        for (std::size_t r = 0; r < parts.routes.size() && r < parts.island->world.whelRod.size(); ++r)
            for (const world::GasStation& s : parts.island->world.whelRod[r].gasStations)
                hint.stations.push_back({s.name, s.volume, parts.routes[r].object});
    return g;
}

}  // namespace

void addRoutePlay(bd::Scene& scene, const RoutePlayParts& parts) {
    const Island* island = parts.island;
    const std::vector<RouteContents>& routes = parts.routes;
    const BusModel& bus = parts.bus;
    const BusDressing& dressing = parts.dressing;
    // The trip-end buttons load through the destination that was reached, behind the loading bar.
    auto leave = [&scene](int index) {
        if (auto* d = scene.findFirstActive<busstoph>()) d->loadlevel(index);
    };
    Hud h = routeHud(scene, parts.hud, leave);
    buildRouteMap(scene, *parts.hud.canvas, *h.openMap, *h.closMap, island, routes, *bus.bus);
    gamecounvh& fuel = fuelPanel(scene, parts, h);

    // The route board, after the controller on the same object, so the route's start decides the reset point.
    auto& board = bus.bus->addComponent<buslabh>();
    board.textFor = dressing.frontBoard;
    board.textLow = dressing.rearBoard;
    board.baseRod = parts.baseRod;
    board.gameObh = bus.bus;
    bd::SceneObject* const* s = parts.sections.sections.data();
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
            auto& t = ui::caption(scene, *h.routeTitles, "tripRoute" + std::to_string(i), "",
                                  {.fontSize = ui::style().titleFont, .bold = true});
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
            c.loadPla = parts.loadingPanel;
            c.slider = parts.loadingBar;
        }
        for (bd::SceneObject* g : r.gasStations) g->addComponent<gasstatanh>().fuelPanel = fuel.fuelPanel;
        for (bd::SceneObject* m : r.mapVolumes) {
            auto& c = m->addComponent<mapcontroh>();
            c.openMap = h.openMap;
            c.closMap = h.closMap;
        }
    }
}

}  // namespace scenes::parts
