// The route map and the minimap in the driving scene: opened, closed and toggled through the
// controls a player taps (and the M key); never over a control or a panel, whoever brought the map
// up; drawn from the world data with the buses, stops and checkpoints as they stand.
#include <gtest/gtest.h>

#include <cmath>

#include "driving/BusControls.h"
#include "platform/input/ControlPresser.h"
#include "route/begencarh.h"
#include "route/conbush.h"
#include "route/mapcontroh.h"
#include "scenes/driving/RouteMapView.h"
#include "tests/scenes/PressFixture.h"

namespace {

using scenetest::PressTest;

class RouteMap : public PressTest {
protected:
    bd::SceneObject* mapCanvas() { return scene->find("mapCanvas"); }
    RouteMapView& full() { return *scene->find("mapPanel")->getComponent<RouteMapView>(); }
    RouteMapView& mini() { return *scene->find("mapHint")->getComponent<RouteMapView>(); }
    bool onMap(const bd::SceneObject* o) {
        for (; o; o = o->parent())
            if (o == mapCanvas()) return true;
        return false;
    }
    // The rival bus passes a map volume of the open route.
    void rivalPassesAMapVolume() {
        bd::SceneObject& rival = *scene->find("whelRod0")->findChild("opponentBus");
        ASSERT_EQ(rival.tag, "cardetl");
        volumes(0, "mapVolume").at(0)->getComponent<mapcontroh>()->onTriggerEnter(rival);
    }
    // Active map pieces of `view` drawn at area point `at` in `color`.
    int piecesAt(RouteMapView& view, bd::Vec2 at, bd::Vec4 color) {
        int n = 0;
        for (bd::Transform* c : view.object().transform().children()) {
            const bd::SceneObject& o = c->object();
            if (o.name != "mapPiece" || !o.activeSelf()) continue;
            const auto* rect = o.getComponent<bd::RectTransform>();
            const auto* img = o.getComponent<bd::Image>();
            if (glm::distance(rect->anchoredPosition, view.areaMin + at) < 0.5f &&
                glm::distance(img->color, color) < 1e-3f)
                ++n;
        }
        return n;
    }
};

// With the route map up (as the rival brings it) and each panel the player may have open, every
// shown control and panel of the HUD still takes a touch at its middle: none lies under a map.
TEST_F(RouteMap, NoMapEverCoversAControlOrAPanel) {
    drive("r2g");
    ASSERT_TRUE(shown("mapHint")) << "the minimap shows from the start";
    rivalPassesAMapVolume();
    ASSERT_TRUE(shown("mapPanel"));
    auto& events = scene->service<bd::EventSystem>();
    for (const char* openPanel : {"", "pause", "resetButton", "refuelPanel"}) {
        SCOPED_TRACE(openPanel);
        if (std::string(openPanel) == "refuelPanel")
            scene->find("refuelPanel")->setActive(true);
        else if (*openPanel)
            tap(openPanel);
        int checked = 0;
        for (bd::Graphic* g : events.graphicsInDrawOrder()) {
            if (!g->raycastTarget || onMap(&g->object())) continue;
            // Its middle and, a little inside, its four corners.
            const auto c = g->object().getComponent<bd::RectTransform>()->screenCorners();
            const bd::Vec2 mid = (c[0] + c[2]) * 0.5f;
            for (bd::Vec2 p : {mid, c[0], c[1], c[2], c[3]}) {
                const bd::Vec2 at = p + glm::normalize(mid - p + bd::Vec2(1e-3f)) * 4.0f;
                bd::Graphic* hit = events.raycast(p == mid ? mid : at);
                if (!hit) continue;
                EXPECT_FALSE(onMap(&hit->object())) << g->object().name << " lies under the map";
            }
            ++checked;
        }
        EXPECT_GT(checked, 15);
        if (shown("pauseResume")) tap("pauseResume");
        if (shown("resetCancel")) tap("resetCancel");
        scene->find("refuelPanel")->setActive(false);
    }
}

// Tap the minimap: the route map opens in its place; its X brings the minimap back; the MAP control
// and the M key hide and show the minimap, and MAP also closes an open route map.
TEST_F(RouteMap, MinimapOpensTheRouteMapAndTheMapControlTogglesIt) {
    drive("r2g");
    // The rival leaves from the same stand, past a map volume: the route map may be up already.
    if (shown("mapPanel")) tap("mapClose");
    ASSERT_TRUE(shown("mapHint"));
    EXPECT_FALSE(shown("mapPanel"));
    tap("mapHint");
    EXPECT_TRUE(shown("mapPanel"));
    EXPECT_FALSE(shown("mapHint"));
    tap("mapClose");
    EXPECT_FALSE(shown("mapPanel"));
    EXPECT_TRUE(shown("mapHint"));
    tap("mapToggle");
    EXPECT_FALSE(shown("mapHint"));
    bd::ControlPresser keys{busControls().bindings};
    keys.inputDown(*scene, "M");
    keys.inputUp(*scene, "M");
    steps(1);
    EXPECT_TRUE(shown("mapHint"));
    tap("mapHint");
    tap("mapToggle");
    EXPECT_FALSE(shown("mapPanel"));
    EXPECT_TRUE(shown("mapHint"));
}

// The route map fits the chosen route, names it, and shows what happens on the trip: the bus where
// it is, a checkpoint the rival took in the rival's colour, one the player took in the player's, a
// served stop in green. The minimap keeps the bus in its middle with the way ahead straight up.
TEST_F(RouteMap, MapsShowTheTripAsItStands) {
    drive("r2g");
    if (!shown("mapPanel")) tap("mapHint");
    steps(30);
    RouteMapView& map = full();
    ASSERT_NE(map.activePath(), nullptr);
    EXPECT_EQ(text("mapRouteText"), "Route map  -  Colombo Galle");
    EXPECT_GT(map.drawnCount(), 200) << "land, roads, route and marks";
    for (bd::Vec2 p : *map.activePath()) {
        const bd::Vec2 a = map.toArea(p);
        EXPECT_TRUE(a.x >= 0 && a.y >= 0 && a.x <= map.areaSize.x && a.y <= map.areaSize.y) << "route fits the panel";
    }

    std::vector<bd::SceneObject*> checkpoints = volumes(0, "checkpoint"), stops = volumes(0, "stop");
    ASSERT_GE(checkpoints.size(), 2u);
    ASSERT_GE(stops.size(), 1u);
    bd::SceneObject& rival = *scene->find("whelRod0")->findChild("opponentBus");
    bd::SceneObject& player = *scene->find("bus");
    checkpoints[0]->getComponent<begencarh>()->onTriggerEnter(rival);
    checkpoints[1]->getComponent<begencarh>()->onTriggerEnter(player);
    stops[0]->getComponent<conbush>()->busloadh = 1;
    map.redraw();
    auto xz = [](const bd::SceneObject* o) {
        return bd::Vec2(o->transform().position().x, o->transform().position().z);
    };
    const bd::Vec4 red{0.85f, 0.12f, 0.12f, 1}, blue{0.12f, 0.35f, 0.95f, 1}, green{0.15f, 0.65f, 0.25f, 1};
    EXPECT_EQ(piecesAt(map, map.toArea(xz(checkpoints[0])), red), 1);
    EXPECT_EQ(piecesAt(map, map.toArea(xz(checkpoints[1])), blue), 1);
    EXPECT_EQ(piecesAt(map, map.toArea(xz(stops[0])), green), 1);
    const bd::SceneObject* bus = scene->find("bus");
    EXPECT_EQ(piecesAt(map, map.toArea(xz(bus)), blue), 1) << "the player's arrow";

    tap("mapClose");
    steps(10);
    RouteMapView& m = mini();
    const bd::Vec3 ahead = bus->transform().position() + bus->transform().forward() * 100.0f;
    const bd::Vec2 middle = m.toArea(xz(bus)), up = m.toArea(bd::Vec2(ahead.x, ahead.z));
    EXPECT_NEAR(glm::distance(middle, m.areaSize * 0.5f), 0.0f, 1.0f);
    EXPECT_NEAR(up.x, middle.x, 0.5f);
    EXPECT_NEAR(up.y - middle.y, 100.0f / m.metresPerPixel, 1.0f);
}

}  // namespace
