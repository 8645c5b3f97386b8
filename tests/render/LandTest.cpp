// The land as a player sees it from the driving scene, drawn offscreen: the Indian Ocean beside the
// coast road, and hills that rise above the road in the hill country. With BUSDRIVE_SHOT_DIR set
// the frames are kept there for a look.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <string>

#include "platform/core/Engine.h"
#include "platform/core/HeadlessRunner.h"
#include "platform/core/Scene.h"
#include "platform/gl/Window.h"
#include "platform/physics/StaticCollider.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/ui/Canvas.h"
#include "progress/ProgressKeys.h"
#include "scenes/SceneList.h"
#include "scenes/island/IslandCache.h"
#include "scenes/island/IslandProps.h"
#include "tests/render/OffscreenWindow.h"
#include "tests/support/TempDir.h"
#include "world/SkyLoader.h"

namespace {

class LandTest : public ::testing::Test {
protected:
    static constexpr int kWidth = 960, kHeight = 540;
    // Panadura to Badulla: the coast road is always open, this route opens the climb to Haputale.
    void SetUp() override { openDrive("r64b", false); }
    void openDrive(const char* route, bool night) {
        engine = std::make_unique<bd::Engine>(rendertest::drawingEngineConfig(dir.str()));
        std::string error;
        window = rendertest::openOffscreenWindow(*engine, kWidth, kHeight, error);
        ASSERT_TRUE(window) << error;
        scenes::registerScenes(engine->scenes());
        if (const char* asked = std::getenv("BUSDRIVE_LAND_ROUTE")) route = asked;
        progress::set(engine->prefs(), progress::keys::routeName, route);
        progress::set(engine->prefs(), progress::keys::daytext, night ? 2 : 1);
        ASSERT_TRUE(engine->loadSceneNow(scenes::kDrivingScene));
        bd::HeadlessRunner(*engine).run(2);
        // The controls would cover the view; the land is what is looked at here.
        for (bd::Canvas* c : engine->scene().findAll<bd::Canvas>()) c->object().setActive(false);
        island = scenes::loadedIsland();
        ASSERT_TRUE(island);
    }
    // A camera `height` metres over the road `road` at `at`, looking along it and `turn` degrees right.
    void viewFrom(const std::string& road, double at, int facing, float height, float turn, float drop = 4.0f) {
        const world::World& w = island->world;
        const world::Placement p = w.roadPlacement({w.roadIndex(road), at, facing}, 0.0);
        auto& cam = engine->scene().createObject("landCamera");
        const bd::Vec3 eye = p.position + bd::Vec3(0, height, 0);
        const bd::Vec3 look = glm::angleAxis(glm::radians(turn), bd::Vec3(0, 1, 0)) * p.forward();
        cam.transform().setPosition(eye);
        cam.transform().lookAt(eye + look * 100.0f - bd::Vec3(0, drop, 0));
        auto& c = cam.addComponent<bd::Camera>();
        c.depth = 100;
        c.farClip = 1600.0f;
        bd::HeadlessRunner(*engine).run(2);
        pixels = window->capture();
    }
    glm::vec3 at(float fx, float fy) const {
        const int x = int(fx * float(kWidth)), y = int(fy * float(kHeight));
        const std::size_t i = (std::size_t(kHeight - 1 - y) * kWidth + std::size_t(x)) * 3;
        return glm::vec3(pixels[i], pixels[i + 1], pixels[i + 2]) / 255.0f;
    }
    void keep(const std::string& name) {
        if (const char* out = std::getenv("BUSDRIVE_SHOT_DIR")) {
            window->requestScreenshot(std::string(out) + "/" + name + ".png");
            engine->frame(1.0 / 60.0);
            window->finishScreenshots();
        }
    }
    testsupport::TempDir dir;
    std::unique_ptr<bd::Engine> engine;
    bd::Window* window = nullptr;
    const scenes::Island* island = nullptr;
    std::vector<std::uint8_t> pixels;
};

TEST_F(LandTest, TheSeaLiesBesideTheCoastRoad) {
    // South of Bentota, driving towards Galle: the sea is on the right.
    viewFrom("coast", 1750.0, 1, 3.0f, 35.0f);
    keep("coast-road-day");
    // Looking straight out to sea from the road, a band of water lies between the beach and the sky.
    engine->scene().find("landCamera")->setActive(false);
    viewFrom("coast", 1750.0, 1, 3.0f, 90.0f, 12.0f);
    keep("coast-road-seaward");
    int waterRows = 0;
    for (int row = 0; row < kHeight; ++row) {
        const glm::vec3 c = at(0.5f, float(row) / float(kHeight));
        if (c.r < 0.3f && c.g > c.r + 0.15f && c.b > c.r + 0.15f) ++waterRows;  // the sky is paler
    }
    EXPECT_GT(waterRows, 10) << "blue-green water to the right of the road";
}

TEST_F(LandTest, HillsRiseAboveTheRoadInTheHillCountry) {
    // Climbing from Belihuloya towards Haputale.
    viewFrom("palmaduBalng", 1950.0, 1, 3.5f, -30.0f, -1.0f);
    keep("hill-country-day");
    const world::World& w = island->world;
    const world::Placement p = w.roadPlacement({w.roadIndex("palmaduBalng"), 1950.0, 1}, 0.0);
    EXPECT_GT(p.position.y, 900.0 * scenes::elevationScale(w)) << "the road has climbed past 900 m";
    // The highlands stand above the hill roads: the land's top is Pidurutalagala's height.
    const auto& h = island->terrain.heights;
    EXPECT_GT(*std::max_element(h.begin(), h.end()), 2300.0 * scenes::elevationScale(w));
}

// Metres along `road` to the point nearest the place `placeId`, to ten metres.
double alongTo(const world::World& w, const std::string& road, const std::string& placeId) {
    const world::Road& r = w.roads[std::size_t(w.roadIndex(road))];
    const glm::dvec3 at = w.places[std::size_t(w.placeIndex(placeId))].position;
    double best = 0.0, bestDistance = 1e18;
    for (double s = 0.0; s <= r.line.length(); s += 10.0) {
        const glm::dvec3 p = r.line.pointAt(s);
        const double d = glm::distance(glm::dvec2(p.x, p.z), glm::dvec2(at.x, at.z));
        if (d < bestDistance) {
            bestDistance = d;
            best = s;
        }
    }
    return best;
}

TEST_F(LandTest, TheHillRoadsRunBetweenRidgesAndDrops) {
    const world::World& w = island->world;
    const scenes::IslandTerrain& t = island->terrain;
    // Along the hill roads above 800 m, the land a hundred and fifty to four hundred metres to
    // either side: ridges well above the road, valleys well below it.
    struct Climb {
        const char* road;
        const char* from;
        double span;  // metres along the road from the place, either way
    };
    const Climb climbs[] = {{"palmaduBalng", "haputale", 1200.0}, {"kubalBan", "ella", 800.0}};
    for (const Climb& c : climbs) {
        SCOPED_TRACE(c.road);
        const world::Road& r = w.roads[std::size_t(w.roadIndex(c.road))];
        const double mid = alongTo(w, c.road, c.from);
        float highest = -1e9f, lowest = 1e9f;
        for (double s = std::max(0.0, mid - c.span); s < std::min(r.line.length(), mid + c.span); s += 40.0) {
            const glm::dvec3 p = r.line.pointAt(s), right = r.line.rightAt(s);
            for (double off : {-400.0, -300.0, -150.0, 150.0, 300.0, 400.0}) {
                const glm::dvec3 q = p + right * off;
                const float above = t.heightAt(float(q.x), float(q.z)) - float(p.y);
                highest = std::max(highest, above);
                lowest = std::min(lowest, above);
            }
        }
        EXPECT_GT(highest, 40.0f) << "ridges stand well above the road";
        EXPECT_LT(lowest, -8.0f) << "valleys fall below the road";
    }
    // From the road below Haputale and beyond Bandarawela (the roads this route opens), looking
    // along the climb.
    viewFrom("palmaduBalng", alongTo(w, "palmaduBalng", "haputale") - 300.0, 1, 3.5f, -30.0f, 0.0f);
    keep("hill-road-haputale-day");
    engine->scene().find("landCamera")->setActive(false);
    viewFrom("palmaduBalng", alongTo(w, "palmaduBalng", "bandarawela") + 400.0, 1, 3.5f, -40.0f, 4.0f);
    keep("hill-road-bandarawela-day");
}

TEST_F(LandTest, RoadsCrossRiversOnBridgesOverWater) {
    const world::World& w = island->world;
    const world::Road& coast = w.roads[std::size_t(w.roadIndex("coast"))];
    // The Galle Road crosses the Kalu Ganga at Kalutara, the Bentota Ganga and the Gin Ganga.
    int coastBridges = 0;
    const scenes::River* kalu = nullptr;
    scenes::BridgeSite kalutara{};
    for (const scenes::River& r : island->terrain.rivers)
        for (const scenes::BridgeSite& b : scenes::crossings(coast, r)) {
            ++coastBridges;
            if (std::string(r.name) == "Kalu Ganga") {
                kalu = &r;
                kalutara = b;
            }
        }
    EXPECT_EQ(coastBridges, 3);
    ASSERT_TRUE(kalu);
    // The parapets are solid where they are drawn: along the verges of the bridge, off the lanes.
    const bd::Vec3 crossing(coast.line.pointAt(kalutara.along));
    int pieces = 0;
    for (bd::StaticCollider* c : engine->scene().findAll<bd::StaticCollider>()) {
        if (c->object().name != "parapet") continue;
        const bd::Vec3 at = c->object().transform().position();
        if (glm::distance(bd::Vec2(at.x, at.z), bd::Vec2(crossing.x, crossing.z)) > 60.0f) continue;
        double fromCentre = 1e9;
        for (const glm::dvec3& q : coast.line.samples())
            fromCentre = std::min(fromCentre, std::hypot(q.x - at.x, q.z - at.z));
        EXPECT_NEAR(fromCentre, 5.3, 0.3) << "on the verge, clear of the lanes";
        ++pieces;
    }
    EXPECT_GE(pieces, 8) << "parapets along the Kalutara bridge";
    // Under the bridge the land lies below the river's water, and the water below the road.
    const bd::Vec3 deck(coast.line.pointAt(kalutara.along));
    const bd::Vec3 across =
        glm::normalize(glm::cross(bd::Vec3(coast.line.headingAt(kalutara.along)), bd::Vec3(0, 1, 0)));
    const bd::Vec3 beside = deck + across * 25.0f;
    EXPECT_LT(island->terrain.heightAt(beside.x, beside.z), kalutara.water);
    EXPECT_LT(kalutara.water, deck.y - 1.2f);

    // From the river bank downstream, the bridge over the water.
    auto& cam = engine->scene().createObject("bridgeCamera");
    const bd::Vec3 eye =
        deck + across * 70.0f + bd::Vec3(coast.line.headingAt(kalutara.along)) * 25.0f + bd::Vec3(0, 1.0f, 0);
    cam.transform().setPosition(eye);
    cam.transform().lookAt(deck - bd::Vec3(0, 1.0f, 0));
    cam.addComponent<bd::Camera>().depth = 100;
    bd::HeadlessRunner(*engine).run(2);
    keep("bridge-kalutara");
}

class NightSkyTest : public LandTest {
protected:
    void SetUp() override { openDrive("r31n", true); }
};

TEST_F(NightSkyTest, TheMoonStandsInTheNightSky) {
    // Looking from the road at Matara straight at the moon, and then well to its side.
    const world::SkyPresets::Night& n = world::gameSky().night;
    const bd::Vec3 toward = -(bd::euler(n.moonPitch, n.moonYaw, 0.0f) * bd::Vec3(0, 0, 1));
    ASSERT_GT(toward.y, 0.1f) << "the moon stands above the horizon";
    const world::World& w = island->world;
    const bd::Vec3 eye = bd::Vec3(w.places[std::size_t(w.placeIndex("matara"))].position) + bd::Vec3(0, 40.0f, 0);
    auto look = [&](bd::Vec3 direction) {
        for (bd::Camera* c : engine->scene().findAll<bd::Camera>())
            if (c->object().name == "skyCamera") c->object().setActive(false);
        auto& cam = engine->scene().createObject("skyCamera");
        cam.transform().setPosition(eye);
        cam.transform().lookAt(eye + direction * 100.0f);
        cam.addComponent<bd::Camera>().depth = 100;
        bd::HeadlessRunner(*engine).run(2);
        pixels = window->capture();
    };
    look(glm::normalize(toward + bd::Vec3(0, 0.12f, 0)));
    keep("night-sky-moon");
    const glm::vec3 sky = at(0.5f, 0.95f);
    look(toward);
    const glm::vec3 moon = at(0.5f, 0.5f);
    EXPECT_GT(moon.r + moon.g + moon.b, 2.0f) << "a pale disc where the moonlight comes from";
    EXPECT_LT(sky.r + sky.g + sky.b, 1.0f) << "a dark sky around it";
    // By day the same direction shows no disc.
    engine->scene().find("sun")->getComponent<bd::Light>()->intensity = world::gameSky().day.sunIntensity;
    look(toward);
    const glm::vec3 day = at(0.5f, 0.5f), beside = at(0.25f, 0.5f);
    EXPECT_LT(glm::length(day - beside), 0.08f) << "the plain day sky, no disc";
}

}  // namespace
