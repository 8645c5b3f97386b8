// The driving scene's panels pressed as a player presses them: the trip-complete panel at the stand
// actually reached (its title and its two buttons), the game-over panel's menu button, the pause
// menu (its first page and its main-menu button), a filling station's refuel panel and its buy
// button, and a scene that fails to build behind the loading panel.
#include <stdexcept>
#include <string>

#include "driving/BusControls.h"
#include "platform/app/SceneLoader.h"
#include "platform/core/Log.h"
#include "platform/core/SceneRegistry.h"
#include "platform/core/Time.h"
#include "platform/input/ControlPresser.h"
#include "route/busstoph.h"
#include "route/gamecounvh.h"
#include "scenes/driving/DriveRun.h"
#include "scenes/driving/DrivingSceneParts.h"
#include "scenes/island/IslandCache.h"
#include "tests/scenes/PressFixture.h"

namespace {

using namespace progress;

class TripPanels : public scenetest::PressTest {
protected:
    // Puts the bus in the bay of the stand at `place` on route object 0 and lets it settle there.
    void arriveAt(const std::string& place) {
        const world::World& w = scenes::loadedIsland()->world;
        for (const world::Terminal& t : w.whelRod[0].terminals) {
            if (t.place < 0 || w.places[std::size_t(t.place)].name != place) continue;
            placeBus(scenes::parts::toPlacement(t.bay));
            steps(50);
            return;
        }
        FAIL() << "no stand at " << place;
    }
    // Finishes a background load that a press started.
    void finishLoad() {
        engine->service<bd::SceneLoader>().waitForBuilds();
        engine->frame(0.02);
        scene = &engine->scene();
    }
    // Puts the bus in the first filling station of route object `route`.
    void pullIntoStation(int route) {
        const world::World& w = scenes::loadedIsland()->world;
        const world::Volume& v = w.whelRod[std::size_t(route)].gasStations.front().volume;
        placeBus({v.centre - v.rotation * glm::vec3(0, v.size.y * 0.5f, 0), v.rotation});
        steps(50);
    }
};

// Route object 0 holds four stands; whichever route is driven, the panel names the one reached.
TEST_F(TripPanels, TripCompleteNamesTheStandReached) {
    const struct {
        const char* code;
        const char* place;
    } trips[] = {
        {"r2g", "Galle"}, {"r2b", "Ambalangoda"}, {"r320n", "Balangoda"}, {"r320k", "Kataragama"}, {"", "Galle"}};
    for (const auto& trip : trips) {
        SCOPED_TRACE(std::string("route '") + trip.code + "' to " + trip.place);
        fresh();
        drive(trip.code);
        EXPECT_FALSE(shown("tripComplete"));
        arriveAt(trip.place);
        ASSERT_TRUE(shown("tripComplete"));
        const auto titles = shownTexts(*scene->find("tripRoute"));
        ASSERT_EQ(titles.size(), 1u);
        EXPECT_EQ(titles.front(), std::string("Arrived at ") + trip.place);
    }
}

TEST_F(TripPanels, TripCompleteNextDrivesAgainAndMenuGoesToTheMenu) {
    for (const char* button : {"tripNext", "tripMenu"}) {
        SCOPED_TRACE(button);
        fresh();
        drive("r2g");
        set(engine->prefs(), keys::moneyern, 300.0f);
        const float balance = get(engine->prefs(), keys::moneycoun);
        arriveAt("Galle");
        ASSERT_TRUE(shown("tripComplete"));
        EXPECT_EQ(text("tripTotalText"), "Total - Rs300");
        EXPECT_FLOAT_EQ(get(engine->prefs(), keys::moneycoun), balance + 300.0f);
        tap(button);
        // The press starts the load behind the loading panel; on a busy machine the build can be
        // over within the tap's own frame, and the next scene has already taken over.
        const bool switched = &engine->scene() != scene;
        EXPECT_TRUE(switched || shown("loadingPanel"));
        finishLoad();
        EXPECT_EQ(engine->currentSceneIndex(),
                  std::string(button) == "tripNext" ? scenes::kDrivingScene : scenes::kMenuScene);
    }
}

// A drive started from the command line (`busdrive --drive CODE` in a window) goes on being watched
// while the player plays; when the player leaves its scene - Reload in Sound & settings, or the
// pause menu's Main menu - the drive is over, and nothing more is read from the scene that went.
TEST_F(TripPanels, LeavingAWatchedDriveEndsIt) {
    for (const char* way : {"reloadScene", "pauseExit"}) {
        SCOPED_TRACE(way);
        fresh();
        scenes::DriveSession session(*engine, {.code = "r2g"});
        ASSERT_TRUE(session.start());
        scene = &engine->scene();
        for (int i = 0; i < 40; ++i) {
            engine->frame(0.05);
            session.watch();
        }
        tap(std::string(way) == "reloadScene" ? "soundToggle" : "pause");
        tap(way);
        finishLoad();
        for (int i = 0; i < 10; ++i) {
            engine->frame(0.05);
            session.watch();
        }
        EXPECT_TRUE(session.finished());
        const scenes::TripReport r = session.report(1.0);
        EXPECT_FALSE(r.terminalReached);
        EXPECT_EQ(r.why, "the player left the driving scene");
        EXPECT_EQ(r.code, "r2g");
    }
}

TEST_F(TripPanels, GameOverMenuGoesToTheMenu) {
    drive("r2g");
    scene->find("fuel")->getComponent<gamecounvh>()->fuelValSampl = 0.5f;
    steps(1);
    ASSERT_TRUE(shown("gameOverPanel"));
    EXPECT_EQ(text("gameOverTitleText"), "Game Over - No fuel");
    tap("gameOverMenu");
    finishLoad();
    EXPECT_EQ(engine->currentSceneIndex(), scenes::kMenuScene);
}

// P and Esc open the pause menu and the same key closes it again (through its Resume).
TEST_F(TripPanels, ThePauseKeyOpensAndClosesThePauseMenu) {
    drive("r2g");
    bd::ControlPresser keys{busControls().bindings};
    auto press = [&](const char* key) {
        keys.inputDown(*scene, key);
        keys.inputUp(*scene, key);
        keys.update(*scene, 0.02f);
        engine->frame(0.02);
    };
    for (const char* key : {"P", "Escape"}) {
        SCOPED_TRACE(key);
        press(key);
        ASSERT_TRUE(shown("pauseMenu"));
        EXPECT_EQ(engine->time().timeScale(), 0.0f);
        press(key);
        EXPECT_FALSE(shown("pauseMenu"));
        EXPECT_EQ(engine->time().timeScale(), 1.0f);
    }
}

TEST_F(TripPanels, PauseOpensOnItsFirstPageAndItsMainMenuLeaves) {
    drive("r2g");
    tap("pause");
    ASSERT_TRUE(shown("pauseMenu"));
    EXPECT_EQ(engine->time().timeScale(), 0.0f);
    EXPECT_TRUE(shown("pauseControlPage"));
    EXPECT_FALSE(shown("pauseHowtoPage"));
    EXPECT_FALSE(shown("pauseOtherPage"));
    tap("pauseHowto");
    EXPECT_TRUE(shown("pauseHowtoPage"));
    EXPECT_FALSE(shown("pauseControlPage"));
    tap("pauseExit");
    EXPECT_EQ(engine->time().timeScale(), 1.0f);
    finishLoad();
    EXPECT_EQ(engine->currentSceneIndex(), scenes::kMenuScene);
}

TEST_F(TripPanels, FillingStationOpensTheRefuelPanelAndBuyFillsTheTank) {
    drive("r2g");
    const float fuel = get(engine->prefs(), keys::fuelcoun);
    const float balance = get(engine->prefs(), keys::moneycoun);
    EXPECT_FALSE(shown("refuelPanel"));
    pullIntoStation(0);
    ASSERT_TRUE(shown("refuelPanel"));
    tap("buyFuel");
    EXPECT_GT(get(engine->prefs(), keys::fuelcoun), fuel);
    EXPECT_LT(get(engine->prefs(), keys::moneycoun), balance);
    EXPECT_GE(get(engine->prefs(), keys::moneycoun), 0.0f);
    tap("closeFuel");
    EXPECT_FALSE(shown("refuelPanel"));
}

// A scene that cannot be built: the loading panel goes, the drive goes on where it was, and the
// player reads what went wrong, as the log does.
TEST_F(TripPanels, AFailedSceneBuildLeavesThePlayerWhereTheyWereAndSaysSo) {
    engine->scenes().add(scenes::kMenuScene, "menu",
                         [](bd::Scene&) { throw std::runtime_error("menu data is missing"); });
    drive("r2g");
    bd::Scene* driving = scene;
    tap("pause");
    tap("pauseExit");
    finishLoad();
    steps(2);
    EXPECT_EQ(&engine->scene(), driving);
    EXPECT_EQ(engine->currentSceneIndex(), scenes::kDrivingScene);
    EXPECT_FALSE(shown("loadingPanel"));
    ASSERT_TRUE(shown("loadFailure"));
    EXPECT_NE(text("loadFailureText").find("menu data is missing"), std::string::npos) << text("loadFailureText");
    EXPECT_NE(engine->log().history().find("menu data is missing"), std::string::npos);
    // The controls answer again.
    tap("pause");
    EXPECT_TRUE(shown("pauseMenu"));
}

}  // namespace

namespace {

// The same from the menu: a route whose scene cannot be built leaves the player in the menu, told why.
TEST_F(TripPanels, AFailedDrivingSceneBuildLeavesThePlayerInTheMenu) {
    engine->scenes().add(scenes::kDrivingScene, "driving",
                         [](bd::Scene&) { throw std::runtime_error("island data is missing"); });
    load(scenes::kMenuScene);
    bd::Scene* menu = scene;
    tap("noticeClose");
    tap("townColombo");
    tap("routeGalle");
    tap("startButton");
    EXPECT_TRUE(shown("loadingPanel"));
    finishLoad();
    steps(2);
    EXPECT_EQ(&engine->scene(), menu);
    EXPECT_FALSE(shown("loadingPanel"));
    ASSERT_TRUE(shown("loadFailure"));
    EXPECT_NE(text("loadFailureText").find("island data is missing"), std::string::npos);
    tap("loadFailureClose");
    EXPECT_FALSE(shown("loadFailure"));
    tap("startButton");
    EXPECT_TRUE(shown("loadingPanel")) << "the menu answers again";
}

}  // namespace
