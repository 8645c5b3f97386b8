// Garage cameras: exactly one of the four is shown after each view button, none after hiding all.
#include <gtest/gtest.h>

#include "menu/sdelocath.h"
#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"
#include "tests/support/TempDir.h"

namespace {

// Builds a scene with just the camera switcher and four plain objects as its cameras, runs one
// frame, then presses each view button and compares all four objects. The button order in the
// table matches the camera order in cam.
TEST(GarageCameras, EachViewShowsOnlyItsCameraAndHidingAllLeavesNone) {
    testsupport::TempDir dir;
    bd::Engine engine{bd::EngineConfig{.dataDir = dir.str(), .echoLog = false}};
    auto scene = engine.makeScene("garage");
    auto& views = scene->createObject("views").addComponent<sdelocath>();
    // The cameras are wired before the first frame, so the component does not start with empty
    // entries.
    for (std::size_t i = 0; i < views.cam.size(); ++i) views.cam[i] = &scene->createObject("cam" + std::to_string(i));
    engine.setScene(std::move(scene));
    engine.frame(0.02);

    using View = void (sdelocath::*)();
    const View buttons[] = {&sdelocath::vewFron, &sdelocath::vewBack, &sdelocath::vewEngm, &sdelocath::vewRote};
    for (int pressTwice = 0; pressTwice < 2; ++pressTwice)
        for (std::size_t v = 0; v < 4; ++v) {
            const View press = buttons[v];
            (views.*press)();
            // The second round repeats each press, because a view button selects its camera and
            // must not toggle it off.
            if (pressTwice) (views.*press)();
            for (std::size_t c = 0; c < 4; ++c) EXPECT_EQ(views.cam[c]->activeSelf(), c == v) << v << " " << c;
        }
    views.deactvCam();
    for (bd::SceneObject* c : views.cam) EXPECT_FALSE(c->activeSelf());
}

}  // namespace
