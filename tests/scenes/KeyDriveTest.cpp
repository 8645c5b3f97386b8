// A person-like drive of Colombo - Galle (r2g) with the keys only, at the default handling: the
// driver looks at the road ahead with a human reaction delay and holds or lets go of the arrow
// keys (through the same key presser the window uses), never touching the wheel or the mouse. The
// bus stays on the road through every bend to the terminal.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <deque>
#include <fstream>

#include "driving/BusControls.h"
#include "driving/VELK_CarController.h"
#include "driving/steeringwhl.h"
#include "platform/input/ControlPresser.h"
#include "progress/ProgressKeys.h"
#include "scenes/driving/DriveTelemetry.h"
#include "scenes/island/IslandCache.h"
#include "tests/scenes/SceneFixture.h"

namespace {

using scenetest::SceneTest;

// The opponent's left-lane path of a route: the line a driver keeps to.
std::vector<bd::Vec3> lanePath(const std::string& code) {
    const scenes::Island* island = scenes::loadedIsland();
    if (!island) return {};
    for (const world::RouteObject& o : island->world.whelRod)
        for (const world::OpponentPath& p : o.opponentPaths)
            if (p.code == code) return {p.waypoints.begin(), p.waypoints.end()};
    return {};
}

struct Seen {
    float offset = 0.0f;     // metres right of the lane's centre
    float aimSteer = 0.0f;   // wheel position that would put the bus onto the road ahead, -1..1
    float bendSpeed = 0.0f;  // km/h the road ahead can be taken at
};

class KeyDrive : public SceneTest {};

TEST_F(KeyDrive, KeysOnlyKeepTheBusOnTheRoadThroughEveryBendOfR2g) {
    const std::vector<bd::Vec3> path = lanePath("r2g");
    ASSERT_GT(path.size(), 10u);
    progress::set(engine->prefs(), progress::keys::routeName, "r2g");
    // The driver below reads the road's bends only and would run into slower traffic in its lane:
    // the road is left to the bus.
    progress::set(engine->prefs(), progress::keys::trafficDensity, 0);
    load(scenes::kDrivingScene);
    bd::SceneObject* player = scene->find("bus");  // the player's bus, not the opponent's
    ASSERT_NE(player, nullptr);
    // This driver reads the road's bends only: the rival, standing at its stops in the lane ahead,
    // is taken off the road.
    scene->find("whelRod0")->findChild("opponentBus")->setActive(false);
    auto* bus = player->getComponent<VELK_CarController>();
    ASSERT_NE(bus, nullptr);
    bd::ControlPresser keys{busControls().bindings};
    const float frame = 1.0f / 60.0f;

    std::vector<float> along(path.size(), 0.0f);
    for (std::size_t i = 1; i < path.size(); ++i) along[i] = along[i - 1] + glm::distance(path[i - 1], path[i]);
    std::size_t near = 0;
    auto pointAt = [&](float s) {
        std::size_t i = near;
        while (i + 1 < path.size() && along[i + 1] < s) ++i;
        if (i + 1 >= path.size()) return path.back();
        const float t = (s - along[i]) / std::max(along[i + 1] - along[i], 1e-3f);
        return glm::mix(path[i], path[i + 1], t);
    };

    // What the driver sees now; acted on a fifth of a second later.
    std::deque<Seen> seen;
    auto look = [&] {
        const bd::Vec3 p = bus->transform().position();
        for (std::size_t i = near; i < std::min(near + 40, path.size()); ++i)
            if (glm::distance(p, path[i]) < glm::distance(p, path[near])) near = i;
        std::size_t seg = std::min(near, path.size() - 2);
        const bd::Vec3 heading = glm::normalize(path[seg + 1] - path[seg]);
        Seen s;
        s.offset = glm::dot(p - path[seg], glm::normalize(bd::Vec3(heading.z, 0, -heading.x)));
        const float mps = bus->CurrentSpeed() / 3.6f;
        const float ahead = 12.0f + 0.8f * mps;
        const bd::Vec3 target = bus->transform().inverseTransformPoint(pointAt(along[near] + ahead));
        const float alpha = std::atan2(target.x, target.z);
        const float steerDeg = glm::degrees(std::atan(2.0f * 7.8f * std::sin(alpha) / ahead));
        s.aimSteer = steerDeg / (bus->maxSteerAngle * bus->steerShare(mps));
        // The sharpest turn of the road over the next stretch, by how much it swings.
        float sharpest = 0.0f;
        for (float d = 0.0f; d < 40.0f + mps * 3.0f; d += 10.0f) {
            const bd::Vec3 a = pointAt(along[near] + d), b = pointAt(along[near] + d + 10.0f),
                           c = pointAt(along[near] + d + 20.0f);
            const float turn =
                std::acos(std::clamp(glm::dot(glm::normalize(b - a), glm::normalize(c - b)), -1.0f, 1.0f));
            sharpest = std::max(sharpest, turn / 10.0f);  // 1/metres
        }
        s.bendSpeed = std::clamp(std::sqrt(2.2f / std::max(sharpest, 1e-4f)) * 3.6f, 20.0f, 55.0f);
        seen.push_back(s);
    };

    std::string steerKey, pedalKey;
    float keyHeld = 0.0f;
    auto hold = [&](std::string& current, const std::string& want) {
        if (want == current) return;
        if (!current.empty()) keys.inputUp(*scene, current);
        current = want;
        if (!current.empty()) keys.inputDown(*scene, current);
        keyHeld = 0.0f;
    };

    float worst = 0.0f, worstAt = 0.0f;
    int presses = 0;
    std::string last;
    while (engine->time().time() < 600.0 && along[near] < along.back() - 40.0f) {
        look();
        if (seen.size() > 12) seen.pop_front();
        const Seen& s = seen.front();
        worst = std::max(worst, std::abs(s.offset));
        if (std::abs(s.offset) >= worst) worstAt = along[near];
        // Steering: a key toward where the wheel should be, let go once it is there; a key is held
        // at least a tenth of a second, as fingers do.
        keyHeld += frame;
        std::string want;
        if (steeringwhl::steerVal < s.aimSteer - 0.06f)
            want = "Right";
        else if (steeringwhl::steerVal > s.aimSteer + 0.06f)
            want = "Left";
        if (want != steerKey && keyHeld >= 0.1f) {
            if (!want.empty()) ++presses;
            hold(steerKey, want);
        }
        // Speed: the accelerator up to the speed the road ahead allows, the brake when well over.
        const float kph = bus->CurrentSpeed();
        hold(pedalKey, kph < s.bendSpeed - 3.0f ? "Up" : kph > s.bendSpeed + 6.0f ? "Down" : "");
        keys.update(*scene, frame);
        engine->frame(frame);
    }
    hold(steerKey, "");
    hold(pedalKey, "");
    std::printf("r2g by keys: %.0f of %.0f m in %.0f s, %d key presses, widest %.2f m off the lane at %.0f m\n",
                along[near], along.back(), engine->time().time(), presses, worst, worstAt);
    EXPECT_GT(along[near], along.back() - 60.0f) << "reached the terminal";
    // The lane is 3.5 m wide with a 1.5 m shoulder beyond it: the bus (2.5 m wide) stays on the road.
    EXPECT_LT(worst, 3.0f);
}

// The telemetry an outside key driver reads (tools/key_drive.py): the route's lane once, then the
// bus ten times a second with its position, heading, speed and the on-screen wheel.
TEST_F(KeyDrive, TelemetryGivesTheLaneThenTheBus) {
    const std::string file = dir.str() + "/telemetry.txt";
    progress::set(engine->prefs(), progress::keys::routeName, "r2g");
    // The driver below reads the road's bends only and would run into slower traffic in its lane:
    // the road is left to the bus.
    progress::set(engine->prefs(), progress::keys::trafficDensity, 0);
    load(scenes::kDrivingScene);
    auto* telemetry = scene->find("driveTelemetry")->getComponent<DriveTelemetry>();
    ASSERT_NE(telemetry, nullptr);
    EXPECT_FALSE(telemetry->enabled) << "idle unless asked for";
    auto& o = scene->createObject("telemetryUnderTest");
    o.addComponent<DriveTelemetry>().path = file;
    for (int i = 0; i < 60; ++i) engine->frame(1.0 / 60.0);
    std::ifstream in(file);
    std::string lane, line;
    std::getline(in, lane);
    EXPECT_EQ(lane.rfind("lane r2g ", 0), 0u);
    EXPECT_EQ(std::count(lane.begin(), lane.end(), ' ') % 2, 1) << "code, then x z pairs";
    int buses = 0;
    while (std::getline(in, line)) {
        EXPECT_EQ(line.rfind("bus ", 0), 0u);
        EXPECT_EQ(std::count(line.begin(), line.end(), ' '), 7) << line;
        ++buses;
    }
    EXPECT_GE(buses, 8);
    EXPECT_LE(buses, 11);
}

}  // namespace
