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
#include "platform/ui/Canvas.h"
#include "progress/ProgressKeys.h"
#include "scenes/SceneList.h"
#include "scenes/island/IslandCache.h"
#include "scenes/island/IslandProps.h"
#include "tests/render/OffscreenWindow.h"
#include "tests/support/TempDir.h"

namespace {

class LandTest : public ::testing::Test {
protected:
    static constexpr int kWidth = 960, kHeight = 540;
    void SetUp() override {
        bd::EngineConfig config;
        config.dataDir = dir.str();
        config.headless = false;
        config.echoLog = false;
        engine = std::make_unique<bd::Engine>(config);
        std::string error;
        window = rendertest::openOffscreenWindow(*engine, kWidth, kHeight, error);
        ASSERT_TRUE(window) << error;
        scenes::registerScenes(engine->scenes());
        // Panadura to Badulla: the coast road is always open, this route opens the climb to Haputale.
        progress::set(engine->prefs(), progress::keys::routeName, "r64b");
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

}  // namespace
