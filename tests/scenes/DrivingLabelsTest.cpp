// Where the driving scene writes things: the route code and the driver's name on the bus (not over
// the sky) and the stored time of day shown. Where messages show, and for how long, is in
// HudPanelsTest.
#include <string>

#include "platform/render/TextMesh.h"
#include "tests/scenes/PressFixture.h"

namespace {

using namespace progress;

class DrivingLabels : public scenetest::PressTest {
protected:
    // The world texts on the bus that read `text`.
    int onBus(const std::string& text) {
        int n = 0;
        for (bd::TextMesh* t : scene->findAll<bd::TextMesh>()) {
            if (t->text != text || !t->object().activeInHierarchy()) continue;
            for (bd::SceneObject* p = &t->object(); p; p = p->parent()) n += p->name == "bus" ? 1 : 0;
        }
        return n;
    }
};

TEST_F(DrivingLabels, RouteCodeAndDriverNameAreOnTheBus) {
    set(engine->prefs(), keys::nametype, "Kamal Perera");
    drive("r2g");
    EXPECT_GE(onBus("r2g"), 1) << "route number plate";
    EXPECT_EQ(onBus("Kamal Perera"), 1) << "driver's nameplate";
    for (const std::string& t : shownTexts(*scene->find("hud"))) {
        EXPECT_NE(t, "r2g") << "no route code over the road";
        EXPECT_NE(t, "Kamal Perera") << "no name over the road";
    }
}

TEST_F(DrivingLabels, TimeOfDayIsShownAsStored) {
    for (std::int32_t day : {0, 1, 2}) {
        fresh();
        set(engine->prefs(), keys::daytext, day);
        drive("r2g");
        tap("pause");
        EXPECT_EQ(text("dayNightValue"), std::to_string(day));
    }
}

}  // namespace
