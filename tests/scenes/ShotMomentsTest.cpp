// The sights a watched drive takes screenshots of (--shots): each picture is taken from the camera
// that shows it, and the player's own camera is back, as it was, on the frame after; a three-wheeler
// being overtaken is shot from close behind the pass, wherever near the bus it happens.
#include <gtest/gtest.h>

#include <algorithm>

#include "driving/TrafficDriver.h"
#include "platform/core/Scene.h"
#include "progress/ProgressKeys.h"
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

// With heavy traffic on r2t a car soon overtakes a three-wheeler on the road ahead. When the
// picture is due the orbit camera stands close behind the two, both before it and in its view.
TEST_F(ShotMoments, AThreeWheelerOvertakenIsShotFromCloseBehindThePass) {
    progress::set(engine->prefs(), progress::keys::trafficDensity, 3);
    scenes::DriveSession session(*engine, {.code = "r2t", .autopilot = true, .timeLimit = 120});
    ASSERT_TRUE(session.start());
    session.watchForShots();
    std::string due;
    while (!session.finished() && due != "three-wheeler-overtaken") {
        engine->frame(0.05);
        session.watch();
        due = session.shotDue();
    }
    ASSERT_EQ(due, "three-wheeler-overtaken") << "no pass of a three-wheeler in the first two minutes";
    const bd::Transform& lens = engine->scene().find("orbitCameraLens")->transform();
    ASSERT_TRUE(shownInScene("orbitCameraLens"));
    // The nearest three-wheeler to the camera, and the nearest other vehicle beside it.
    const TrafficDriver* slow = nullptr;
    float nearest = 1e9f;
    for (const TrafficDriver* t : engine->scene().findAll<TrafficDriver>())
        if (t->kind->id == TrafficKind::Id::ThreeWheeler && t->object().activeInHierarchy())
            if (const float d = glm::distance(t->object().transform().position(), lens.position()); d < nearest) {
                nearest = d;
                slow = t;
            }
    ASSERT_NE(slow, nullptr);
    EXPECT_LT(nearest, 25.0f) << "the camera is close to the three-wheeler";
    const bd::Vec3 toIt = glm::normalize(slow->object().transform().position() - lens.position());
    EXPECT_GT(glm::dot(lens.forward(), toIt), 0.9f) << "and looks at it";
    bool passer = false;
    for (const TrafficDriver* t : engine->scene().findAll<TrafficDriver>()) {
        const bd::Vec3 d = t->object().transform().position() - slow->object().transform().position();
        if (t != slow && glm::length(d) < 10.0f && glm::dot(d, slow->object().transform().right()) > 1.5f &&
            glm::dot(glm::normalize(d - (lens.position() - slow->object().transform().position())), lens.forward()) >
                0.8f)
            passer = true;
    }
    EXPECT_TRUE(passer) << "a vehicle passes it on its right, in the picture";
}

}  // namespace
