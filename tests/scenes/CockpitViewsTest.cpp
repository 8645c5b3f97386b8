// The driver's-seat camera played through its controls: the side, back and front views and the
// look-around switch on screen and on keys, steering with the wheel that leaves the view alone,
// and the chase camera that starts behind the bus wherever the route starts.
#include <cmath>
#include <string>

#include "driving/BusControls.h"
#include "driving/frontcamera.h"
#include "platform/input/ControlPresser.h"
#include "scenes/driving/RouteAutopilot.h"
#include "tests/scenes/PressFixture.h"

namespace {

class CockpitViews : public scenetest::PressTest {
protected:
    // Where the driver's-seat camera looks, in the bus's frame, as degrees right of straight ahead.
    float seatYaw() {
        const glm::vec3 f = scene->find("cockpitCamera")->transform().localRotation() * glm::vec3(0, 0, 1);
        return glm::degrees(std::atan2(f.x, f.z));
    }
    // Drags finger `id` from `from` by `dx` pixels sideways over ten frames, then lifts it.
    void drag(int id, bd::Vec2 from, float dx) {
        fingerDown(id, from);
        steps(1);
        for (int i = 1; i <= 10; ++i) {
            fingerMove(id, from + bd::Vec2(dx * float(i) / 10.0f, 0));
            steps(1);
        }
        fingerUp(id, from + bd::Vec2(dx, 0));
        steps(1);
    }
};

// On a watched drive the autopilot's control shares the right-hand column with the driver's-seat
// views: each of them, and the autopilot's, is the topmost thing where a finger presses it.
TEST_F(CockpitViews, TheAutopilotControlLeavesTheViewsFree) {
    drive("r2g");
    scenes::attachAutopilot(*scene, true);
    steps(1);
    tap("camera1");
    ASSERT_TRUE(shown("cockpitCamera"));
    for (const char* name : {"viewBack", "viewSide", "viewFront", "lookAround", "autopilot"}) tap(name);
    EXPECT_EQ(frontcamera::counStr, 2) << "the front view was pressed";
}

TEST_F(CockpitViews, ViewControlsShowInTheCockpitAndTurnItsCamera) {
    drive("r2g");
    EXPECT_FALSE(shown("viewBack")) << "the views belong to the driver's seat";
    tap("camera1");
    ASSERT_TRUE(shown("cockpitCamera"));
    EXPECT_NEAR(seatYaw(), 0.0f, 0.5f);
    tap("viewSide");  // the side view is where the seat starts
    EXPECT_NEAR(seatYaw(), 0.0f, 0.5f);
    tap("viewBack");
    EXPECT_NEAR(seatYaw(), 90.0f, 0.5f);
    EXPECT_EQ(frontcamera::counStr, 1);
    tap("viewFront");
    EXPECT_NEAR(seatYaw(), 0.0f, 0.5f);
    EXPECT_EQ(frontcamera::counStr, 2);
    tap("viewSide");
    EXPECT_NEAR(seatYaw(), -90.0f, 0.5f);

    // The same views on keys.
    bd::ControlPresser keys{busControls().bindings};
    for (const auto& [key, yaw] : {std::pair{"3", 0.0f}, std::pair{"1", -90.0f}, std::pair{"2", -180.0f}}) {
        EXPECT_TRUE(keys.inputDown(*scene, key)) << key;
        steps(1);
        keys.inputUp(*scene, key);
        steps(1);
        EXPECT_NEAR(std::remainder(seatYaw() - yaw, 360.0f), 0.0f, 0.5f) << key;
    }

    tap("camera2");
    EXPECT_FALSE(shown("viewBack"));
}

// A finger that goes down on the wheel steers and nothing else; a finger on open road looks
// round, until the look-around is switched off.
TEST_F(CockpitViews, SteeringWheelDragDoesNotSwingTheView) {
    drive("r2g");
    tap("camera1");
    const bd::Vec2 wheel = centre(*shownObject("steerwheel")) + bd::Vec2(0, 100);
    drag(0, wheel, 100.0f);
    EXPECT_NEAR(seatYaw(), 0.0f, 0.5f);

    const bd::Vec2 road{640, 330};
    ASSERT_EQ(scene->service<bd::EventSystem>().raycast(road), nullptr) << "open road under the finger";
    drag(0, road, -50.0f);
    const float looked = seatYaw();
    EXPECT_GT(looked, 5.0f) << "dragging left looks right";

    // With the first finger holding the wheel, a second finger still looks round.
    fingerDown(0, wheel);
    steps(1);
    drag(1, road, 50.0f);
    fingerUp(0, wheel);
    steps(1);
    EXPECT_LT(seatYaw(), looked - 5.0f);

    tap("lookAround");
    const float locked = seatYaw();
    drag(0, road, -80.0f);
    EXPECT_NEAR(seatYaw(), locked, 0.01f);
    tap("lookAround");
    drag(0, road, -80.0f);
    EXPECT_GT(seatYaw(), locked + 5.0f);
}

// On routes that start far from Colombo the chase camera is behind the bus from the first frame.
TEST_F(CockpitViews, ChaseCameraStartsBehindTheBusWhereverTheRouteStarts) {
    for (const char* code : {"r2g", "r31n", "r998b", "r320n"}) {
        SCOPED_TRACE(code);
        fresh();
        drive(code);
        const bd::Transform& bus = scene->find("bus")->transform();
        const bd::Transform& cam = scene->find("chaseCamera")->transform();
        for (int i = 0; i < 50; ++i) {
            EXPECT_LT(glm::length(cam.position() - bus.position()), 20.0f) << "step " << i;
            EXPECT_LT(glm::dot(cam.position() - bus.position(), bus.forward()), 0.0f) << "behind, step " << i;
            steps(1);
        }
    }
}

}  // namespace
