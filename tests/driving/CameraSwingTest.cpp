// The orbit camera's swing (camerarounh) on a camera carried by the bus: the first touch's drag
// turns it about the bus's own up axis, from the view the player had when the touch began, so a
// pedal press swings nothing and the camera rides round with the bus.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "driving/camerarounh.h"
#include "platform/core/Engine.h"
#include "platform/input/TouchInput.h"
#include "tests/support/TempDir.h"

namespace {

// Heading of a rotation in degrees, right positive: where its forward axis points seen from above.
float headingOf(const bd::Quat& q) {
    const bd::Vec3 f = q * bd::kForward;
    return glm::degrees(std::atan2(f.x, f.z));
}

float angleBetween(float a, float b) { return std::abs(std::remainder(a - b, 360.0f)); }

class CameraSwingTest : public ::testing::Test {
protected:
    testsupport::TempDir dir;
    std::unique_ptr<bd::Engine> engine;
    bd::SceneObject* bus = nullptr;
    bd::SceneObject* pivot = nullptr;

    void SetUp() override {
        engine = std::make_unique<bd::Engine>(bd::EngineConfig{.dataDir = dir.str(), .echoLog = false});
        auto s = engine->makeScene("swing");
        bus = &s->createObject("bus");
        bus->transform().setRotation(bd::angleAxis(90.0f, bd::kUp));  // the bus heads east
        pivot = &s->createObject("orbitCamera", bus);
        pivot->transform().setLocalPosition({0, 2, 0});
        pivot->transform().setLocalRotation(bd::angleAxis(30.0f, bd::kUp));  // swung earlier by the player
        pivot->addComponent<camerarounh>();
        engine->setScene(std::move(s));
        frame();
    }

    bd::TouchInput& touches() { return engine->service<bd::TouchInput>(); }
    void frame(double dt = 1.0 / 60.0) { engine->frame(dt); }
    void frames(int n) {
        for (int i = 0; i < n; ++i) frame();
    }
    // The camera's heading relative to the bus, and in the world.
    float onBus() const { return headingOf(pivot->transform().localRotation()); }
    float inWorld() const { return headingOf(pivot->transform().rotation()); }
};

TEST_F(CameraSwingTest, APedalPressKeepsTheViewThePlayerHad) {
    // A finger that lands on a pedal and stays there: its drag is 0.
    touches().fingerDown(0, {1200, 80});
    frames(120);
    EXPECT_NEAR(angleBetween(onBus(), 30.0f), 0.0f, 1e-3f);
    EXPECT_NEAR(angleBetween(inWorld(), 120.0f), 0.0f, 1e-3f);
    // Let go, press again elsewhere: still the same view.
    touches().fingerUp(0, {1200, 80});
    frames(2);
    touches().fingerDown(0, {300, 600});
    frames(60);
    EXPECT_NEAR(angleBetween(onBus(), 30.0f), 0.0f, 1e-3f);
}

TEST_F(CameraSwingTest, DragTurnsAboutTheBusFromTheViewHeldAndRidesWithTheBus) {
    touches().fingerDown(0, {640, 200});
    touches().fingerMove(0, {440, 200});  // 200 pixels to the left since contact: 20 degrees right
    frame();
    // One frame of 1/60 s moves 7/60 of the way from 30 toward 50.
    EXPECT_NEAR(onBus(), 30.0f + 20.0f * 7.0f / 60.0f, 0.05f);
    frames(120);
    EXPECT_NEAR(angleBetween(onBus(), 50.0f), 0.0f, 1e-2f);

    // The bus turns round a corner: the camera turns with it and keeps its place on the bus.
    bus->transform().setRotation(bd::angleAxis(180.0f, bd::kUp));
    frames(30);
    EXPECT_NEAR(angleBetween(onBus(), 50.0f), 0.0f, 1e-2f);
    EXPECT_NEAR(angleBetween(inWorld(), 230.0f), 0.0f, 1e-2f);

    // Paused: frame duration 0, the camera stands still whatever the finger does.
    engine->time().setTimeScale(0.0f);
    touches().fingerMove(0, {840, 200});
    frames(10);
    EXPECT_NEAR(angleBetween(onBus(), 50.0f), 0.0f, 1e-2f);
    touches().fingerUp(0, {840, 200});
    frames(2);
    engine->time().setTimeScale(1.0f);

    // A new drag starts from where this one left the view.
    touches().fingerDown(2, {500, 300});
    touches().fingerMove(2, {600, 300});  // 100 pixels to the right: 10 degrees left
    frames(120);
    EXPECT_NEAR(angleBetween(onBus(), 40.0f), 0.0f, 1e-2f);
}

TEST_F(CameraSwingTest, OnASlopeTheSwingKeepsTheCameraUprightOnTheBus) {
    bus->transform().setRotation(bd::angleAxis(90.0f, bd::kUp) * bd::angleAxis(-8.0f, bd::kRight));  // nose up a hill
    touches().fingerDown(0, {640, 200});
    touches().fingerMove(0, {340, 200});
    frames(150);
    EXPECT_NEAR(angleBetween(onBus(), 60.0f), 0.0f, 1e-2f);
    // The camera's up is the bus's up: it turned about the bus's axis, not the world's.
    EXPECT_GT(glm::dot(pivot->transform().up(), bus->transform().up()), 1.0f - 1e-5f);
}

}  // namespace
