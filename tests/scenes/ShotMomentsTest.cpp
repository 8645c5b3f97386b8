// The sights a watched drive takes screenshots of (--shots): each picture is taken from the camera
// that shows it, and the player's own camera is back, as it was, on the frame after.
#include <gtest/gtest.h>

#include <algorithm>

#include "platform/core/Scene.h"
#include "scenes/driving/DriveRun.h"
#include "tests/scenes/SceneFixture.h"

namespace {

class ShotMoments : public scenetest::SceneTest {
protected:
    bool shownInScene(const std::string& name) {
        bd::SceneObject* o = engine->scene().find(name);
        return o && o->activeInHierarchy();
    }
};

// On r2g the autopilot reaches the driver's-seat sight on the open road and then the first stop.
// While a picture is due the camera it wants is in use; one frame later the chase camera is back
// and the orbit camera stands where it stood.
TEST_F(ShotMoments, EachPictureHasItsCameraAndThePlayersComesBack) {
    scenes::DriveSession session(*engine, {.code = "r2g", .autopilot = true, .timeLimit = 300});
    ASSERT_TRUE(session.start());
    session.watchForShots();
    const bd::Quat orbitAtStart = engine->scene().find("orbitCamera")->transform().localRotation();
    std::vector<std::string> taken;
    auto took = [&](const char* name) { return std::find(taken.begin(), taken.end(), name) != taken.end(); };
    while (!session.finished() && !(took("cockpit") && took("stop-passengers"))) {
        engine->frame(0.05);
        session.watch();
        const std::string due = session.shotDue();
        if (due.empty()) continue;
        taken.push_back(due);
        if (due == "cockpit") {
            EXPECT_TRUE(shownInScene("cockpitCamera"));
        }
        if (due == "stop-passengers") {
            EXPECT_TRUE(shownInScene("orbitCameraLens"));
            EXPECT_FALSE(shownInScene("chaseCamera"));
        }
        engine->frame(0.05);  // the frame that draws the picture
        session.watch();
        EXPECT_TRUE(shownInScene("chaseCamera")) << "after " << due;
        EXPECT_FALSE(shownInScene("cockpitCamera")) << "after " << due;
        const bd::Quat orbit = engine->scene().find("orbitCamera")->transform().localRotation();
        EXPECT_NEAR(glm::dot(orbit, orbitAtStart), 1.0f, 1e-4f) << "after " << due;
    }
    EXPECT_TRUE(took("cockpit"));
    EXPECT_TRUE(took("stop-passengers"));
    const std::vector<std::string> missing = session.shotsMissing();
    EXPECT_EQ(std::find(missing.begin(), missing.end(), "cockpit"), missing.end());
}

}  // namespace
