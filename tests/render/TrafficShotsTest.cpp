// Traffic drawn offscreen for a look, only with BUSDRIVE_SHOT_DIR set (skipped otherwise, so the
// suite stays quick): a busy town stretch from above, a three-wheeler being overtaken, and traffic
// waiting behind the bus standing at a stop with its door open.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "driving/TrafficDriver.h"
#include "driving/TrafficSpawner.h"
#include "driving/VELK_Follow.h"
#include "platform/core/Engine.h"
#include "platform/core/Scene.h"
#include "platform/gl/Window.h"
#include "platform/physics/RigidBody.h"
#include "progress/ProgressKeys.h"
#include "scenes/SceneList.h"
#include "tests/render/GameWindowTest.h"
#include "tests/support/ClassWideValues.h"
#include "tests/support/TempDir.h"

namespace {

class TrafficShots : public rendertest::GameWindowTest {
protected:
    void SetUp() override {
        out = std::getenv("BUSDRIVE_SHOT_DIR");
        if (!out) GTEST_SKIP() << "BUSDRIVE_SHOT_DIR not set";
        openGame(1280, 720);
    }
    bd::Scene& drive(const std::string& code, int density) {
        progress::set(engine->prefs(), progress::keys::routeName, code);
        progress::set(engine->prefs(), progress::keys::trafficDensity, density);
        engine->loadSceneNow(scenes::kDrivingScene);
        engine->frame(0.02);
        return engine->scene();
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) engine->frame(0.02);
    }
    void keep(const std::string& name) {
        window->requestScreenshot(std::string(out) + "/" + name + ".png");
        engine->frame(0.02);
        window->finishScreenshots();
    }
    // The camera in use, taken off the bus and put at `from`, looking at `at`.
    void look(bd::Scene& scene, bd::Vec3 from, bd::Vec3 at) {
        bd::SceneObject& chase = *scene.find("chaseCamera");
        chase.getComponent<VELK_Follow>()->enabled = false;
        chase.transform().setPosition(from);
        chase.transform().lookAt(at);
    }
    // The open lane running most nearly along `forward` through the point nearest `p`, and how far along.
    static std::pair<int, float> laneAt(const TrafficNetwork& net, bd::Vec3 p, bd::Vec3 forward) {
        std::pair<int, float> best{-1, 0.0f};
        float bestDist = 1e9f;
        for (std::size_t i = 0; i < net.lanes.size(); ++i) {
            if (!net.open(int(i))) continue;
            const auto& pts = net.lanes[i].points;
            float run = 0.0f;
            for (std::size_t k = 1; k < pts.size(); ++k) {
                const bd::Vec3 d = pts[k] - pts[k - 1];
                run += glm::length(d);
                if (glm::dot(glm::normalize(d), forward) < 0.8f) continue;
                const float dist = glm::length(pts[k] - p);
                if (dist < bestDist) {
                    bestDist = dist;
                    best = {int(i), run};
                }
            }
        }
        return best;
    }
    TrafficDriver* vehicleOf(TrafficSpawner& s, const std::string& name, int skip = 0) {
        for (TrafficDriver* v : s.vehicles)
            if (v->object().name == name && skip-- == 0) return v;
        return nullptr;
    }

    const char* out = nullptr;
};

TEST_F(TrafficShots, ABusyTownStretchAThreeWheelerOvertakenAndTrafficBehindTheBus) {
    bd::Scene& scene = drive("r2g", 3);
    frames(400);  // the bus drives off from Colombo with heavy traffic round it
    const bd::Transform& bus = scene.find("bus")->transform();
    look(scene, bus.transformPoint({-25, 30, -40}), bus.transformPoint({0, 0, 40}));
    keep("traffic-busy-town");

    // A three-wheeler crawling ahead of a car on a straight: the car goes round it.
    auto& spawner = *scene.findFirstActive<TrafficSpawner>();
    const auto [lane, along] = laneAt(spawner.network, bus.transformPoint({0, 0, 60}), bus.forward());
    ASSERT_GE(lane, 0);
    TrafficDriver* threeWheeler = vehicleOf(spawner, "traffic_threeWheeler");
    TrafficDriver* car = vehicleOf(spawner, "traffic_car");
    ASSERT_TRUE(threeWheeler && car);
    threeWheeler->place(lane, along + 60.0f, 2.0f);
    car->place(lane, along + 30.0f, 8.0f);
    for (int i = 0; i < 600 && !car->overtaking(); ++i) frames(1);
    for (int i = 0; i < 600; ++i) {
        frames(1);
        const bd::Vec3 d = car->transform().position() - threeWheeler->transform().position();
        if (glm::dot(d, threeWheeler->transform().forward()) > -2.0f) break;  // side by side
    }
    const bd::Transform& tw = threeWheeler->transform();
    look(scene, tw.transformPoint({-9, 5, -14}), tw.transformPoint({-2, 1, 4}));
    keep("traffic-three-wheeler-overtaken");

    // The bus standing at its first stop with the door open, and traffic waiting behind it.
    bd::SceneObject* reset = nullptr;
    for (const auto& o : scene.objects())
        if (o->name == "transformMod" && o->activeInHierarchy()) {
            reset = o.get();
            break;
        }
    ASSERT_TRUE(reset);
    auto* body = scene.find("bus")->getComponent<bd::RigidBody>();
    body->setPlacement(reset->transform().placement());
    body->setVelocity(bd::Vec3(0.0f));
    frames(5);
    const auto [busLane, busAlong] = laneAt(spawner.network, bus.position(), bus.forward());
    ASSERT_GE(busLane, 0);
    const char* behind[] = {"traffic_car", "traffic_threeWheeler", "traffic_van"};
    for (int k = 0; k < 3; ++k)
        if (TrafficDriver* v = vehicleOf(spawner, behind[k], 2))
            v->place(busLane, busAlong - 30.0f - 14.0f * float(k), 6.0f);
    // Someone coming the other way keeps them there.
    if (TrafficDriver* lorry = vehicleOf(spawner, "traffic_lorry", 1)) {
        const auto [other, otherAlong] = laneAt(spawner.network, bus.transformPoint({-3.5f, 0, 60}), -bus.forward());
        if (other >= 0) lorry->place(other, otherAlong, 3.0f);
    }
    frames(250);
    look(scene, bus.transformPoint({-8, 9, -38}), bus.transformPoint({0, 1, -4}));
    keep("traffic-waiting-behind-the-bus");
}

// By night: traffic round the bus in a town, from beside the road ahead, head lamps coming and tail
// lamps going.
TEST_F(TrafficShots, TrafficLampsByNight) {
    progress::set(engine->prefs(), progress::keys::daytext, 2);
    bd::Scene& scene = drive("r2g", 3);
    frames(400);
    const bd::Transform& bus = scene.find("bus")->transform();
    auto& spawner = *scene.findFirstActive<TrafficSpawner>();
    const auto [lane, along] = laneAt(spawner.network, bus.transformPoint({0, 0, 60}), bus.forward());
    ASSERT_GE(lane, 0);
    TrafficDriver* car = vehicleOf(spawner, "traffic_car");
    TrafficDriver* lorry = vehicleOf(spawner, "traffic_lorry");
    ASSERT_TRUE(car && lorry);
    car->place(lane, along + 40.0f, 0.0f);
    lorry->place(lane, along + 10.0f, 0.0f);
    frames(3);
    const bd::Transform& c = car->transform();
    look(scene, c.transformPoint({-3, 2.5f, 16}), c.transformPoint({0, 0.8f, -20}));
    keep("traffic-lamps-by-night-coming");
    look(scene, c.transformPoint({2, 2.5f, -44}), c.transformPoint({0, 0.8f, 0}));
    keep("traffic-lamps-by-night-going");
}

}  // namespace
