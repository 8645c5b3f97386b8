// The driving HUD's panels and messages as a player meets them, pressed through pointer events on
// the controls: messages come and go in a place that covers no control and no panel, the refuel
// panel names its figures, waits for the bus to stand and stays under the pause menu, the game-over
// panel's "Re Fill fuel" control, the titled "Sound & settings" panel, the fare by the balance and
// the gear letter that follows the direction of travel.
#include <algorithm>
#include <cmath>
#include <string>
#include <utility>

#include "driving/VELK_VButton.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/physics/RigidBody.h"
#include "platform/store/PrefStore.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/EventTrigger.h"
#include "route/begencarh.h"
#include "route/gamecounvh.h"
#include "scenes/driving/DrivingSceneParts.h"
#include "scenes/island/IslandCache.h"
#include "scenes/ui/MessageLine.h"
#include "tests/scenes/PressFixture.h"

namespace {

using namespace progress;

class HudPanels : public scenetest::PressTest {
protected:
    // Puts the bus at rest in the first filling station of route object 0 and lets it settle.
    void pullIntoStation() {
        const world::Volume& v = scenes::loadedIsland()->world.whelRod[0].gasStations.front().volume;
        placeBus({v.centre - v.rotation * glm::vec3(0, v.size.y * 0.5f, 0), v.rotation});
        steps(50);
    }
    gamecounvh& fuel() { return *scene->find("fuel")->getComponent<gamecounvh>(); }
    // The rival takes the first checkpoint of the route being driven.
    void rivalTakesACheckpoint() {
        auto* checkpoint = scene->findFirstActive<begencarh>();
        ASSERT_TRUE(checkpoint);
        checkpoint->onTriggerEnter(*scene->find("opponentBus"));
    }
    static bool overlap(const bd::SceneObject& a, const bd::SceneObject& b) {
        const auto ca = a.getComponent<bd::RectTransform>()->screenCorners();
        const auto cb = b.getComponent<bd::RectTransform>()->screenCorners();
        return ca[0].x < cb[2].x && cb[0].x < ca[2].x && ca[0].y < cb[2].y && cb[0].y < ca[2].y;
    }
    static bool isControl(const bd::SceneObject& o) {
        return o.getComponent<bd::Button>() || o.getComponent<VELK_VButton>() || o.getComponent<bd::EventTrigger>();
    }
};

// The rival's banner shows on the message line for a few seconds, then goes; a newer message takes
// the line at once.
TEST_F(HudPanels, MessagesShowForAFewSecondsThenGo) {
    drive("r2g");
    EXPECT_FALSE(shown("messageLine"));
    rivalTakesACheckpoint();
    steps(1);
    ASSERT_TRUE(shown("messageLine"));
    const std::string banner = text("messageLineText");
    EXPECT_EQ(banner.rfind("Opponent bus reach to ", 0), 0u) << banner;
    EXPECT_NE(banner.find(" before you"), std::string::npos) << banner;
    steps(int(scenes::MessageLine::kShowSeconds / 0.02f) - 10);
    EXPECT_TRUE(shown("messageLine")) << "still up just before its time";
    steps(20);
    EXPECT_FALSE(shown("messageLine")) << "gone after its time";

    scene->find("stopMessage")->getComponent<bd::Text>()->text = "Bus stop";
    steps(1);
    EXPECT_TRUE(shown("messageLine"));
    EXPECT_EQ(text("messageLineText"), "Bus stop");
}

// Whatever the camera and the steering, a message covers no control and none of the panels, and every panel
// draws over the messages (on a canvas above), so a control on a panel is always pressed.
TEST_F(HudPanels, MessagesCoverNoControlAndNoPanelAndPanelsStandAboveThem) {
    drive("r2g");
    rivalTakesACheckpoint();
    steps(1);
    bd::SceneObject& line = *scene->find("messageLine");
    ASSERT_TRUE(line.activeInHierarchy());
    const char* panels[] = {"resetPanel",   "pauseMenu",     "refuelPanel", "gameOverPanel",
                            "tripComplete", "settingsPanel", "mapPanel",    "mapHint"};
    // Each camera in turn, then the side-button steering.
    for (const char* next : {"camera1", "camera2", "camera0", "steerMode", "steerMode"}) {
        SCOPED_TRACE(std::string("before pressing ") + next);
        for (const auto& o : scene->objects()) {
            if (o->activeInHierarchy() && o->getComponent<bd::RectTransform>() && isControl(*o)) {
                EXPECT_FALSE(overlap(line, *o)) << "the message covers " << o->name;
            }
        }
        for (const char* p : panels) EXPECT_FALSE(overlap(line, *scene->find(p))) << "the message covers " << p;
        tap(next);
    }
    const int hudOrder = scene->find("hud")->getComponent<bd::Canvas>()->sortingOrder;
    for (const char* p : {"resetPanel", "refuelPanel", "gameOverPanel", "tripComplete", "settingsPanel", "pauseMenu"}) {
        const bd::Canvas* c = scene->find(p)->getComponent<bd::RectTransform>()->canvas();
        ASSERT_TRUE(c) << p;
        EXPECT_GT(c->sortingOrder, hudOrder) << p << " draws above the messages";
    }
}

// A lasting save problem (another copy of the game holds the profile) is told on the message line's
// place: the banner covers no control, the route map's close button among them, which is pressed
// while the banner shows; every panel draws over it.
TEST_F(HudPanels, TheSaveProblemBannerCoversNoControlOnTheRoad) {
    engine.reset();
    bd::Log otherLog;
    otherLog.setEcho(false);
    bd::PrefStore otherCopy((dir.path() / "prefs.sqlite").string(), otherLog);
    fresh();
    drive("r2g");
    steps(40);
    ASSERT_EQ(engine->prefs().status().problem, bd::SaveProblem::ProfileInUse);
    bd::SceneObject* banner = shownObject("saveNotice");
    ASSERT_TRUE(banner);
    if (!shown("mapPanel")) tap("mapHint");  // the stand's map volume has usually brought it up
    ASSERT_TRUE(shown("mapPanel"));
    for (const char* next : {"camera1", "camera2", "camera0", "steerMode", "steerMode"}) {
        SCOPED_TRACE(std::string("before pressing ") + next);
        for (const auto& o : scene->objects())
            if (o->activeInHierarchy() && o->getComponent<bd::RectTransform>() && isControl(*o) && o.get() != banner) {
                EXPECT_FALSE(overlap(*banner, *o)) << "the save notice covers " << o->name;
            }
        EXPECT_FALSE(overlap(*banner, *scene->find("mapPanel"))) << "the save notice covers the route map";
        tap(next);
    }
    const int bannerOrder = banner->getComponent<bd::RectTransform>()->canvas()->sortingOrder;
    for (const char* p : {"resetPanel", "refuelPanel", "gameOverPanel", "tripComplete", "settingsPanel", "pauseMenu"})
        EXPECT_GT(scene->find(p)->getComponent<bd::RectTransform>()->canvas()->sortingOrder, bannerOrder) << p;
    tap("mapClose");
    EXPECT_FALSE(shown("mapPanel"));
    EXPECT_TRUE(shown("saveNotice")) << "the problem lasts";
}

// The on-screen wheel turns under the finger that drags it; the steering-mode swap above it stays
// where it is, upright, and is pressed there; it goes with the wheel and comes back with it.
TEST_F(HudPanels, TheSteeringSwapStaysPutWhileTheWheelTurns) {
    drive("r2g");
    bd::SceneObject* swap = shownObject("steerMode");
    ASSERT_TRUE(swap);
    const auto before = swap->getComponent<bd::RectTransform>()->screenCorners();
    bd::SceneObject& wheel = *shownObject("steerwheel");
    const bd::Vec2 c = centre(wheel);
    fingerDown(1, c + bd::Vec2(0, 100));
    steps(1);
    fingerMove(1, c + bd::Vec2(70, 70));
    steps(1);
    fingerMove(1, c + bd::Vec2(100, 0));
    steps(2);
    EXPECT_GT(std::abs(wheel.getComponent<bd::RectTransform>()->rotation), 45.0f) << "the wheel turned";
    const auto after = swap->getComponent<bd::RectTransform>()->screenCorners();
    for (std::size_t i = 0; i < before.size(); ++i) {
        EXPECT_NEAR(after[i].x, before[i].x, 0.5f) << "corner " << i;
        EXPECT_NEAR(after[i].y, before[i].y, 0.5f) << "corner " << i;
    }
    tap("steerMode");  // pressed where it stands, while the finger still holds the wheel
    fingerUp(1, c + bd::Vec2(100, 0));
    steps(1);
    EXPECT_FALSE(shown("steerwheel"));
    EXPECT_TRUE(shown("sideButtons"));
    EXPECT_EQ(text("steerModeText"), "WHEEL") << "only the side panel's swap shows";
    tap("steerMode");
    EXPECT_TRUE(shown("steerwheel"));
    EXPECT_EQ(shownObject("steerMode"), swap);
}

// A pedal or steering arrow held by a finger looks pressed, darker than at rest, and looks as
// before once the finger lifts; a second finger on another control leaves the first one's look.
TEST_F(HudPanels, HeldPedalsAndArrowsLookPressed) {
    drive("r2g");
    tap("steerMode");  // the side arrows
    auto faceOf = [&](const char* name) { return shownObject(name)->getComponent<bd::Image>()->color; };
    for (const char* name : {"accelerator", "brake", "handbrake", "steerLeft", "steerRight"}) {
        SCOPED_TRACE(name);
        ASSERT_TRUE(shownObject(name));
        const bd::Vec4 rest = faceOf(name);
        const bd::Vec2 at = centre(*shownObject(name));
        fingerDown(0, at);
        steps(1);
        const bd::Vec4 held = faceOf(name);
        EXPECT_LT(held.r + held.g + held.b, 0.8f * (rest.r + rest.g + rest.b)) << "darker while held";
        fingerUp(0, at);
        steps(1);
        EXPECT_EQ(faceOf(name), rest) << "back to its rest look";
    }
    const bd::Vec2 pedal = centre(*shownObject("accelerator")), arrow = centre(*shownObject("steerRight"));
    const bd::Vec4 pedalRest = faceOf("accelerator");
    fingerDown(0, pedal);
    fingerDown(1, arrow);
    steps(1);
    fingerUp(1, arrow);
    steps(1);
    EXPECT_NE(faceOf("accelerator"), pedalRest) << "the pedal is still held";
    fingerUp(0, pedal);
    steps(1);
    EXPECT_EQ(faceOf("accelerator"), pedalRest);
}

// Rolling through a station opens nothing; standing in it opens the panel, whose figures are
// named; the pause menu opens over it and its Resume is pressed, not the panel.
TEST_F(HudPanels, RefuelPanelWaitsForTheBusToStandNamesItsFiguresAndStaysUnderThePause) {
    drive("r2g");
    const world::Volume& v = scenes::loadedIsland()->world.whelRod[0].gasStations.front().volume;
    placeBus({v.centre - v.rotation * glm::vec3(0, v.size.y * 0.5f - 0.3f, v.size.z * 0.45f), v.rotation});
    scene->find("bus")->getComponent<bd::RigidBody>()->setVelocity(v.rotation * glm::vec3(0, 0, 12.0f));
    int inside = 0;
    for (int i = 0; i < 20; ++i) {
        steps(1);
        inside += v.contains(scene->find("bus")->transform().position()) ? 1 : 0;
        EXPECT_FALSE(shown("refuelPanel")) << "opened while the bus rolls, step " << i;
    }
    EXPECT_GT(inside, 10) << "the bus rolled through the station";
    fresh();
    drive("r2g");
    pullIntoStation();
    ASSERT_TRUE(shown("refuelPanel"));
    for (const auto& [caption, figure] :
         {std::pair{"refuelTankCaption", "refuelTank"}, std::pair{"refuelAmountCaption", "refuelAmount"},
          std::pair{"refuelPriceCaption", "refuelPrice"}}) {
        EXPECT_FALSE(text(caption).empty()) << caption;
        EXPECT_FALSE(text(figure).empty()) << figure;
        EXPECT_TRUE(overlap(*scene->find(caption), *scene->find(figure)) ||
                    centre(*scene->find(caption)).y > centre(*scene->find(figure)).y)
            << "the caption sits over its figure";
    }
    EXPECT_EQ(text("refuelTankCaption"), "In tank");
    EXPECT_EQ(text("refuelAmountCaption"), "To buy");
    EXPECT_EQ(text("refuelPriceCaption"), "Price (Rs)");
    tap("pause");
    ASSERT_TRUE(shown("pauseMenu"));
    tap("pauseResume");  // fails if the refuel panel lay over it
    EXPECT_FALSE(shown("pauseMenu"));
    EXPECT_TRUE(shown("refuelPanel"));
    tap("closeFuel");
    EXPECT_FALSE(shown("refuelPanel"));
    steps(20);
    EXPECT_FALSE(shown("refuelPanel")) << "a closed panel stays closed while the bus stands";
}

// A bus that drives off with the refuel panel open leaves the offer behind: the panel stays while
// the bus stands, and closes once the bus, on the accelerator held down, is out of the station.
TEST_F(HudPanels, RefuelPanelClosesWhenTheBusDrivesOffTheStation) {
    drive("r2g");
    pullIntoStation();
    ASSERT_TRUE(shown("refuelPanel"));
    steps(30);
    EXPECT_TRUE(shown("refuelPanel")) << "open while the bus stands";

    const world::Volume& v = scenes::loadedIsland()->world.whelRod[0].gasStations.front().volume;
    bd::SceneObject& pedal = *shownObject("accelerator");
    const bd::Vec2 at = centre(pedal);
    bd::Graphic* hit = scene->service<bd::EventSystem>().raycast(at);
    ASSERT_TRUE(hit && (&hit->object() == &pedal || hit->object().parent() == &pedal)) << "the panel covers the pedal";
    fingerDown(0, at);
    int step = 0;
    for (; step < 1500 && v.contains(scene->find("bus")->transform().position()); ++step) {
        steps(1);
        EXPECT_TRUE(shown("refuelPanel")) << "closed while the bus was still in the station, step " << step;
    }
    ASSERT_LT(step, 1500) << "the bus never left the station";
    // Its tail clears the volume a bus length later.
    for (int i = 0; i < 200 && shown("refuelPanel"); ++i) steps(1);
    fingerUp(0, at);
    EXPECT_FALSE(shown("refuelPanel")) << "still offering fuel to a bus that has left";
}

// An empty tank: the gauge reads 0, never below; "Re Fill fuel" is a control that, away from a
// station, names the nearest one, and in a station opens the refuel panel over the game-over panel.
TEST_F(HudPanels, GameOverGaugeStopsAtZeroAndReFillFuelFindsAStation) {
    drive("r2g");
    fuel().fuelValSampl = 0.5f;  // the last half unit burns at the end of this minute
    fuel().secnVal = 59.99f;
    steps(1);
    ASSERT_TRUE(shown("gameOverPanel"));
    EXPECT_EQ(text("gameOverTitleText"), "Game Over - No fuel");
    EXPECT_EQ(text("gameOverHintText"), "Re Fill fuel");
    EXPECT_EQ(text("fuelGauge"), "0");
    tap("gameOverHint");
    EXPECT_EQ(text("gameOverWhere").rfind("Nearest filling station: Ceypetco ", 0), 0u) << text("gameOverWhere");
    EXPECT_NE(text("gameOverWhere").find(" km away"), std::string::npos) << text("gameOverWhere");
    EXPECT_FALSE(shown("refuelPanel"));

    pullIntoStation();
    scene->find("refuelPanel")->setActive(false);  // the player closed the one that opened
    steps(1);
    tap("gameOverHint");
    ASSERT_TRUE(shown("refuelPanel"));
    const float balance = get(engine->prefs(), keys::moneycoun);
    tap("buyFuel");  // the refuel panel lies over the game-over panel
    EXPECT_LT(get(engine->prefs(), keys::moneycoun), balance);
    EXPECT_GT(fuel().fuelValSampl, 1.0f);
    tap("closeFuel");
    EXPECT_FALSE(shown("gameOverPanel")) << "refilled, the trip goes on";
    EXPECT_FALSE(shown("refuelPanel"));
}

// The in-drive settings: a titled panel with named sections and a close button; every control on
// it is pressed (nothing lies over it) and the toggle closes it again.
TEST_F(HudPanels, SoundAndSettingsIsATitledPanelWithNamedSectionsAndAClose) {
    drive("r2g");
    EXPECT_FALSE(shown("settingsPanel"));
    tap("soundToggle");
    ASSERT_TRUE(shown("settingsPanel"));
    EXPECT_EQ(text("settingsPanelTitle"), "Sound & settings");
    const auto texts = shownTexts(*scene->find("settingsPanel"));
    for (const char* section : {"Horns", "Music", "Volume", "Graphics", "Traffic"})
        EXPECT_NE(std::find(texts.begin(), texts.end(), section), texts.end()) << section;
    for (const char* control :
         {"hornA", "engineRevOff", "songReplay", "qualityMedium", "trafficHeavy", "trafficNormal"})
        tap(control);
    EXPECT_EQ(get(engine->prefs(), keys::trafficDensity), 2);
    tap("settingsClose");
    EXPECT_FALSE(shown("settingsPanel"));
    tap("soundToggle");
    tap("soundToggle");
    EXPECT_FALSE(shown("settingsPanel")) << "the toggle closes it too";
}

// A served stop shows the trip's earnings as "+ Rs 100" in the trip bar, beside the balance.
TEST_F(HudPanels, TheFareShowsByTheBalance) {
    drive("r2g");
    bd::SceneObject* stop = scene->find("whelRod0")->findChild("stop");
    placeBus(stop->findChild("transformMod")->transform().placement());
    steps(100);
    tap("door");
    steps(60);
    EXPECT_EQ(text("earnings"), "+ Rs 100");
    bd::SceneObject& fare = *scene->find("earnings");
    bd::SceneObject& balance = *scene->find("balance");
    EXPECT_EQ(fare.parent(), balance.parent()) << "in the trip bar";
    EXPECT_GT(centre(fare).x, centre(balance).x);
    EXPECT_LT(centre(fare).x - centre(balance).x, 160.0f) << "right by the balance";
}

// The gear letter follows the bus: R while it rolls backwards, D while it rolls forwards, the
// chosen gear while it stands.
TEST_F(HudPanels, TheGearLetterFollowsTheDirectionOfTravel) {
    drive("r2g");
    auto* body = scene->find("bus")->getComponent<bd::RigidBody>();
    const glm::vec3 ahead = scene->find("bus")->transform().forward();
    EXPECT_TRUE(shown("gearForward"));
    body->setVelocity(-3.0f * ahead);  // the brake pedal reversing a stopped bus
    engine->frame(0.0);
    EXPECT_TRUE(shown("gearReverse"));
    EXPECT_FALSE(shown("gearForward"));
    body->setVelocity(5.0f * ahead);
    engine->frame(0.0);
    EXPECT_TRUE(shown("gearForward"));
    EXPECT_FALSE(shown("gearReverse"));
    body->setVelocity(glm::vec3(0.0f));
    tap("gear");  // to R, standing
    EXPECT_TRUE(shown("gearReverse"));
}

}  // namespace

namespace {

struct ScreenShape {
    int width, height;
};

bool related(const bd::SceneObject& a, const bd::SceneObject& b) {
    for (const bd::SceneObject* p = &a; p; p = p->parent())
        if (p == &b) return true;
    for (const bd::SceneObject* p = &b; p; p = p->parent())
        if (p == &a) return true;
    return false;
}

}  // namespace

// On a screen of any common shape (16:9, 16:10, 4:3, small and large) every control of the
// driving view lies wholly on the screen, no two of them overlap, and a press at its middle
// reaches it: nothing of the layout is cut off at the edges or lies over another control.
TEST_F(HudPanels, EveryControlIsOnScreenAndPressableOnScreensOfEveryShape) {
    const ScreenShape shapes[] = {{1280, 720}, {1280, 800}, {800, 600}, {1024, 768}, {1920, 1080}, {2560, 1080}};
    for (const ScreenShape& s : shapes) {
        SCOPED_TRACE(std::to_string(s.width) + "x" + std::to_string(s.height));
        fresh();
        engine->setScreenSize(s.width, s.height);
        drive("r2g");
        steps(2);
        std::vector<const bd::SceneObject*> controls;
        for (const auto& o : scene->objects())
            if (o->activeInHierarchy() && o->getComponent<bd::RectTransform>() && isControl(*o)) controls.push_back(o.get());
        ASSERT_GT(controls.size(), 10u);
        auto& events = scene->service<bd::EventSystem>();
        for (const bd::SceneObject* o : controls) {
            const auto c = o->getComponent<bd::RectTransform>()->screenCorners();
            EXPECT_GE(c[0].x, -0.5f) << o->name << " runs off the left edge";
            EXPECT_GE(c[0].y, -0.5f) << o->name << " runs off the bottom edge";
            EXPECT_LE(c[2].x, float(s.width) + 0.5f) << o->name << " runs off the right edge";
            EXPECT_LE(c[2].y, float(s.height) + 0.5f) << o->name << " runs off the top edge";
            bd::Graphic* hit = events.raycast(centre(*o));
            bool reached = false;
            for (const bd::SceneObject* p = hit ? &hit->object() : nullptr; p; p = p->parent()) reached = reached || p == o;
            EXPECT_TRUE(reached) << o->name << " is covered by " << (hit ? hit->object().name : "nothing");
            for (const bd::SceneObject* other : controls) {
                if (other < o && !related(*o, *other)) {
                    EXPECT_FALSE(overlap(*o, *other)) << o->name << " overlaps " << other->name;
                }
            }
        }
    }
}
