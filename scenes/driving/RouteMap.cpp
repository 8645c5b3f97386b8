// Route map assembly: the map canvas, the route map panel, the minimap, the MAP control, and the
// map views' data from the island and the route objects.
#include "scenes/driving/RouteMap.h"

#include "platform/core/Scene.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"
#include "scenes/driving/RouteMapView.h"
#include "scenes/island/IslandCache.h"
#include "scenes/ui/UiKit.h"

namespace scenes {

namespace {

namespace ui = scenes::ui;

using bd::Vec2;
using bd::Vec4;

const Vec4 kSea{0.55f, 0.72f, 0.86f, 1};
// Route map panel: left of the road, between the top row and the steering controls.
const Vec2 kMapSize{420, 250};
const Vec2 kMapOffset{225, 155};  // from the left middle of the screen
// Minimap: the same corner, smaller.
const Vec2 kMiniSize{190, 190};
const Vec2 kMiniOffset{110, 180};

Vec2 xz(const glm::dvec3& p) { return Vec2(float(p.x), float(p.z)); }
Vec2 xz(const bd::Vec3& p) { return Vec2(p.x, p.z); }

// The island, the roads and every route object's stops, checkpoints, stations, stands and paths.
void fillData(RouteMapView& view, const Island* island, const std::vector<parts::RouteContents>& routes) {
    if (island) {
        for (const world::RouteEntry& r : island->world.routes) view.boards.emplace_back(r.code, r.board);
        for (const glm::dvec2& c : island->terrain.coast) view.coast.push_back(Vec2(float(c.x), float(c.y)));
        for (const world::Road& r : island->world.roads) {
            std::vector<Vec2> line;
            const auto& pts = r.line.samples();
            for (std::size_t i = 0; i < pts.size(); i += 4) line.push_back(xz(pts[i]));
            if (!pts.empty()) line.push_back(xz(pts.back()));
            view.roads.push_back(std::move(line));
        }
    }
    for (std::size_t i = 0; i < routes.size(); ++i) {
        const parts::RouteContents& rc = routes[i];
        RouteMapView::RouteObjectMap m;
        m.object = rc.object;
        using Kind = RouteMapView::MarkerKind;
        auto mark = [&](Kind kind, bd::SceneObject* volume) {
            if (volume) m.markers.push_back({kind, xz(volume->transform().position()), volume});
        };
        for (const auto& s : rc.stops) mark(Kind::Stop, s.volume);
        for (const auto& c : rc.checkpoints) mark(Kind::Checkpoint, c.volume);
        for (bd::SceneObject* g : rc.gasStations) mark(Kind::GasStation, g);
        for (const auto& d : rc.destinations) mark(Kind::Terminal, d.volume);
        if (island && i < island->world.whelRod.size())
            for (const world::OpponentPath& p : island->world.whelRod[i].opponentPaths) {
                std::vector<Vec2> path;
                for (const glm::vec3& w : p.waypoints) path.push_back(Vec2(w.x, w.z));
                m.paths.emplace_back(p.code, std::move(path));
            }
        m.rival = rc.object ? rc.object->findChild("opponentBus") : nullptr;
        view.routeObjects.push_back(std::move(m));
    }
}

// The legend along the route map's foot: a swatch and a word for each kind of mark.
void legend(bd::Scene& scene, bd::SceneObject& map) {
    const struct {
        const char* word;
        Vec4 color;
        const char* sprite;
    } items[] = {{"You", {0.12f, 0.35f, 0.95f, 1}, "arrow_right"}, {"Rival", {0.85f, 0.12f, 0.12f, 1}, "arrow_right"},
                 {"Stop", {0.98f, 0.98f, 0.98f, 1}, "circle"},     {"Served", {0.15f, 0.65f, 0.25f, 1}, "circle"},
                 {"Check", {0.98f, 0.85f, 0.1f, 1}, ""},           {"Fuel", {0.55f, 0.2f, 0.7f, 1}, "rounded"},
                 {"Stand", {0.1f, 0.1f, 0.12f, 1}, "rounded"}};
    const ui::UiStyle& look = ui::style();
    float x = 12.0f;
    for (const auto& item : items) {
        auto& swatch =
            ui::element(scene, map, std::string("mapKey") + item.word, ui::at({0, 0}, {x + 6, 13}, {11, 11}));
        ui::paint(swatch, item.sprite, item.color).raycastTarget = false;
        auto& word =
            ui::element(scene, map, std::string("mapKeyWord") + item.word, ui::at({0, 0}, {x + 33, 13}, {42, 16}));
        ui::caption(scene, word, std::string("mapKeyWord") + item.word + "Text", item.word,
                    {.fontSize = look.mapKeyFont, .color = look.dark});
        x += 58.0f;
    }
}

}  // namespace

void buildRouteMap(bd::Scene& scene, bd::SceneObject& hudCanvas, bd::SceneObject& openMap, bd::SceneObject& closMap,
                   const Island* island, const std::vector<parts::RouteContents>& routes, bd::SceneObject& playerBus) {
    // Beneath the HUD canvas: every control and panel draws over the maps and takes touches first.
    auto& mapCanvas = scene.createObject("mapCanvas");
    mapCanvas.addComponent<bd::Canvas>().sortingOrder = -1;
    mapCanvas.addComponent<bd::RectTransform>().stretch();
    // The minimap first: the route map draws over it when both show.
    closMap.setParent(&mapCanvas);
    openMap.setParent(&mapCanvas);

    // The route map: a sea-blue panel with the land, roads and marks, a title, a legend, its close button.
    openMap.getComponent<bd::RectTransform>()->place({0.0f, 0.5f}, kMapOffset, kMapSize);
    if (auto* img = openMap.getComponent<bd::Image>()) img->color = kSea;
    auto& full = openMap.addComponent<RouteMapView>();
    full.areaMin = {6, 26};
    full.areaSize = kMapSize - Vec2(12, 58);
    full.player = &playerBus.transform();
    full.markerScale = 0.85f;
    fillData(full, island, routes);
    full.makePool(scene, 700);
    if (bd::SceneObject* title = scene.find("mapRoute")) {
        // The panel's caption moves to the top left, over the map.
        title->getComponent<bd::RectTransform>()->place({0.0f, 1.0f}, {170, -14}, {320, 24});
        if (auto* t = title->findChild("mapRouteText"); t && t->getComponent<bd::Text>()) {
            t->getComponent<bd::Text>()->fontSize = ui::style().tinyFont;
            full.title = t->getComponent<bd::Text>();
        }
        // Drawn after the pool, over the land: moved to the end of the panel's children.
        title->setParent(nullptr);
        title->setParent(&openMap);
    }
    legend(scene, openMap);
    if (bd::SceneObject* close = scene.find("mapClose")) {
        close->setParent(nullptr);
        close->setParent(&openMap);
    }

    // The minimap: centred on the bus, heading up; a tap opens the route map.
    closMap.getComponent<bd::RectTransform>()->place({0.0f, 0.5f}, kMiniOffset, kMiniSize);
    if (auto* img = closMap.getComponent<bd::Image>()) {
        img->sprite = "rounded";
        img->color = kSea;
        img->raycastTarget = true;
    }
    if (bd::SceneObject* hintText = scene.find("mapHintText")) hintText->setActive(false);
    auto& mini = closMap.addComponent<RouteMapView>();
    mini.followPlayer = true;
    mini.metresPerPixel = 3.5f;
    mini.refreshSeconds = 0.1f;
    mini.areaMin = {6, 6};
    mini.areaSize = kMiniSize - Vec2(12, 12);
    mini.player = &playerBus.transform();
    fillData(mini, island, routes);
    mini.makePool(scene, 300);
    bd::SceneObject* fullMap = &openMap;
    bd::SceneObject* miniMap = &closMap;
    closMap.addComponent<bd::Button>().onClick.push_back([fullMap, miniMap] {
        fullMap->setActive(true);
        miniMap->setActive(false);
    });

    // The MAP control, beside the sound and settings button: shows or hides the minimap.
    const ui::UiStyle& look = ui::style();
    ui::button(
        scene, hudCanvas, "mapToggle", "MAP", ui::at({0.0f, 1.0f}, {258, -35}, {70, 40}), look.button,
        [fullMap, miniMap] {
            if (fullMap->activeSelf()) {
                fullMap->setActive(false);
                miniMap->setActive(true);
            } else {
                miniMap->setActive(!miniMap->activeSelf());
            }
        },
        look.captionFont, "mapToggleText");
}

}  // namespace scenes
