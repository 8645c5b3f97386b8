// Where the driving scene writes things: the route code and the driver's name on the bus (not over
// the sky), messages clear of every control in each camera, and the stored time of day shown.
#include <string>

#include "driving/VELK_VButton.h"
#include "platform/render/TextMesh.h"
#include "platform/ui/Button.h"
#include "platform/ui/EventTrigger.h"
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
    static bool overlap(const bd::SceneObject& a, const bd::SceneObject& b) {
        const auto ca = a.getComponent<bd::RectTransform>()->screenCorners();
        const auto cb = b.getComponent<bd::RectTransform>()->screenCorners();
        return ca[0].x < cb[2].x && cb[0].x < ca[2].x && ca[0].y < cb[2].y && cb[0].y < ca[2].y;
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

TEST_F(DrivingLabels, MessagesLieClearOfEveryControl) {
    drive("r2g");
    for (const char* cameraButton : {"camera1", "camera2", "camera0"}) {
        SCOPED_TRACE(cameraButton);
        for (const char* message : {"stopMessage", "checkpointBanner"}) {
            bd::SceneObject& m = *scene->find(message);
            for (const auto& o : scene->objects()) {
                if (!o->activeInHierarchy() || !o->getComponent<bd::RectTransform>()) continue;
                if (!o->getComponent<bd::Button>() && !o->getComponent<VELK_VButton>() && !o->getComponent<bd::EventTrigger>())
                    continue;
                EXPECT_FALSE(overlap(m, *o)) << message << " covers " << o->name;
            }
        }
        tap(cameraButton);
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
