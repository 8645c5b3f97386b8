// Town and route selection: every route row, the route buttons of every town, pairs with no route,
// the experience lock, day and night, and backing out of the route panel.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "menu/twnmenuh.h"
#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Graphic.h"
#include "progress/ProgressKeys.h"
#include "tests/support/TempDir.h"
#include "world/WorldLoader.h"

namespace {

using namespace progress;

class TownRouteTest : public ::testing::Test {
protected:
    // Builds the selection screen and runs the scene start with `experience` stored.
    twnmenuh& startScene(std::int32_t experience = 40) {
        set(engine.prefs(), keys::exprVal, experience);
        auto scene = engine.makeScene("menu");
        auto& s = scene->createObject("towns").addComponent<twnmenuh>();
        s.towPanel = &scene->createObject("towPanel");
        s.towPanelh = &scene->createObject("towPanelh");
        s.towPanelh->setActive(false);
        s.comText = &scene->createObject("comText").addComponent<bd::Text>();
        s.comText->text = "Select Location";
        for (std::size_t i = 0; i < s.townHal.size(); ++i)
            s.townHal[i] = &scene->createObject("route" + std::to_string(i + 1));
        s.dowPanel = &scene->createObject("dowPanel");
        s.dowPanel->setActive(false);
        s.dowText = &scene->createObject("dowText").addComponent<bd::Text>();
        s.dayText = &scene->createObject("dayText").addComponent<bd::Text>();
        for (int i = 0; i < 12; ++i)
            s.locatCou.push_back(&scene->createObject("town" + std::to_string(i)).addComponent<bd::Button>());
        s.townPal = &scene->createObject("townPal");
        s.townPal->setActive(false);
        s.expvTxt = &scene->createObject("expvTxt").addComponent<bd::Text>();
        engine.setScene(std::move(scene));
        engine.frame(1.0 / 60.0);
        return s;
    }
    // Town numbers whose route buttons are shown.
    static std::vector<int> shownRoutes(const twnmenuh& s) {
        std::vector<int> out;
        for (std::size_t i = 0; i < s.townHal.size(); ++i)
            if (s.townHal[i]->activeSelf()) out.push_back(int(i) + 1);
        return out;
    }
    std::string route() { return get(engine.prefs(), keys::routeName); }

    testsupport::TempDir dir;
    bd::Engine engine{bd::EngineConfig{.dataDir = dir.str(), .echoLog = false}};
};

TEST_F(TownRouteTest, EveryRouteRowStoresItsCodeAndShowsItsText) {
    // The screen's own table is the one written copy of its rows; each code it stores must be a
    // route world.json knows, or the drive would fall back to the default route.
    const world::World w = world::loadDefaultWorld();
    std::set<std::string> worldCodes;
    for (const world::RouteEntry& e : w.routes) worldCodes.insert(e.code);

    twnmenuh& s = startScene();
    std::set<std::string> codes;
    for (const twnmenuh::Route& r : twnmenuh::routes()) {
        SCOPED_TRACE(std::to_string(r.from) + " -> " + std::to_string(r.to));
        s.takeBtn(r.from);
        EXPECT_FALSE(s.dowPanel->activeSelf());
        ASSERT_TRUE(s.townHal[std::size_t(r.to - 1)]->activeSelf());
        s.townhBt(r.to);
        EXPECT_TRUE(s.dowPanel->activeSelf());
        EXPECT_EQ(route(), r.code);
        EXPECT_EQ(s.dowText->text, r.text);
        EXPECT_EQ(s.dowText->text.rfind("Your route ", 0), 0u);
        EXPECT_EQ(worldCodes.count(route()), 1u) << route() << " is not in world.json";
        codes.insert(std::string(r.code));
        s.canselBtn();
    }
    EXPECT_EQ(codes.size(), 20u);
    EXPECT_EQ(twnmenuh::routes().size(), 39u);
}

TEST_F(TownRouteTest, EachTownShowsItsOwnRouteButtonsAndOtherPairsDoNothing) {
    // Route buttons by index, as the town list lays them out.
    const std::vector<std::vector<int>> buttons = {
        {2, 3, 4, 6, 8, 9, 10, 11},
        {6, 8, 11},
        {0},
        {0, 6, 8, 10},
        {0, 7, 10, 11},
        {8},
        {0, 1, 3, 8},
        {4},
        {0, 1, 3, 5, 6},
        {0},
        {0, 1, 3, 4},
        {0, 1, 4},
    };
    twnmenuh& s = startScene();
    for (int townNo = 1; townNo <= 12; ++townNo) {
        SCOPED_TRACE(townNo);
        s.takeBtn(townNo);
        std::vector<int> expected;
        for (int index : buttons[std::size_t(townNo - 1)]) expected.push_back(index + 1);
        EXPECT_EQ(shownRoutes(s), expected);
        EXPECT_EQ(s.town, townNo);
        EXPECT_TRUE(s.towPanelh->activeSelf());
        EXPECT_FALSE(s.towPanel->activeSelf());
        EXPECT_EQ(s.comText->text, "Select the route");
        for (int other = 0; other <= 13; ++other) {
            if (std::find(expected.begin(), expected.end(), other) != expected.end()) continue;
            set(engine.prefs(), keys::routeName, "before");
            s.dowText->text = "";
            s.townhBt(other);
            EXPECT_EQ(route(), "before") << other;
            EXPECT_FALSE(s.dowPanel->activeSelf()) << other;
            EXPECT_EQ(s.dowText->text, "") << other;
        }
    }
}

TEST_F(TownRouteTest, TownsOutOfRangeAndNoTownYetOfferNoRoute) {
    twnmenuh& s = startScene();
    s.townhBt(1);  // no town chosen yet
    EXPECT_EQ(route(), "");
    EXPECT_FALSE(s.dowPanel->activeSelf());
    for (int bad : {0, 13, -1}) {
        s.takeBtn(1);
        s.takeBtn(bad);
        EXPECT_TRUE(shownRoutes(s).empty()) << bad;
        s.townhBt(1);
        EXPECT_FALSE(s.dowPanel->activeSelf()) << bad;
    }
}

TEST_F(TownRouteTest, AnotherRouteButtonReplacesTheChoiceAndBothDirectionsShareACode) {
    twnmenuh& s = startScene();
    s.takeBtn(1);
    s.townhBt(4);
    EXPECT_EQ(route(), "r2g");
    s.townhBt(9);
    EXPECT_EQ(route(), "r99b");
    EXPECT_EQ(s.dowText->text, "Your route Colombo Badulla 99");
    s.takeBtn(4);
    s.townhBt(1);
    EXPECT_EQ(route(), "r2g");
    EXPECT_EQ(s.dowText->text, "Your route Colombo Galle 2");
}

TEST_F(TownRouteTest, ExperienceBelowFortyLocksTheTenGatedTownsAtStartOnly) {
    struct Case {
        std::int32_t experience;
        bool locked;
    };
    for (Case c : {Case{39, true}, Case{40, false}, Case{0, true}, Case{120, false}}) {
        SCOPED_TRACE(c.experience);
        twnmenuh& s = startScene(c.experience);
        for (std::size_t i = 0; i < s.locatCou.size(); ++i)
            EXPECT_EQ(s.locatCou[i]->interactable, !(c.locked && i < 10)) << i;
        // The welcome is for a profile that has never driven; experience is earned only on the road.
        EXPECT_EQ(s.townPal->activeSelf(), c.locked && c.experience == 0);
        EXPECT_EQ(s.expvTxt->text, c.locked ? std::to_string(c.experience) : "");
        if (c.locked) {
            set(engine.prefs(), keys::exprVal, 50);  // experience earned now does not unlock this scene
            s.takeBtn(1);
            EXPECT_FALSE(s.locatCou[0]->interactable);
            s.clsPanl();
            EXPECT_FALSE(s.townPal->activeSelf());
        }
    }
}

TEST_F(TownRouteTest, ShorterGatedListLocksWhatIsThere) {
    startScene();
    auto scene = engine.makeScene("menu");
    auto& s = scene->createObject("towns").addComponent<twnmenuh>();
    s.locatCou.push_back(&scene->createObject("only").addComponent<bd::Button>());
    set(engine.prefs(), keys::exprVal, 3);
    engine.setScene(std::move(scene));
    engine.frame(1.0 / 60.0);
    EXPECT_FALSE(s.locatCou[0]->interactable);
}

TEST_F(TownRouteTest, TheDayLabelAlwaysShowsTheStoredTimeOfDay) {
    twnmenuh& s = startScene();
    s.nght();
    EXPECT_EQ(s.dayText->text, "Night");
    EXPECT_EQ(get(engine.prefs(), keys::daytext), 2);
    // Backing out and choosing another town starts the choice as day, and the label says so.
    s.canselBtn();
    s.takeBtn(5);
    EXPECT_EQ(get(engine.prefs(), keys::daytext), 1);
    EXPECT_EQ(s.dayText->text, "Day");
    s.day();
    EXPECT_EQ(s.dayText->text, "Day");
    EXPECT_EQ(get(engine.prefs(), keys::daytext), 1);
    s.nght();
    s.townhBt(1);  // choosing a route leaves the time of day alone
    EXPECT_EQ(get(engine.prefs(), keys::daytext), 2);

    // The next menu start shows what the store holds, before anything is pressed.
    for (auto [stored, shown] : {std::pair{2, "Night"}, std::pair{1, "Day"}, std::pair{0, "Day"}}) {
        set(engine.prefs(), keys::daytext, stored);
        EXPECT_EQ(startScene().dayText->text, shown) << stored;
    }
}

TEST_F(TownRouteTest, BackingOutStoresNoRouteAndReturnsToTheTownPanel) {
    twnmenuh& s = startScene();
    s.takeBtn(7);
    s.townhBt(1);
    ASSERT_EQ(route(), "r32k");
    ASSERT_EQ(s.dowText->text, "Your route Colombo Katharagama 32");
    s.canselBtn();
    EXPECT_EQ(route(), "r234567");
    EXPECT_FALSE(s.dowPanel->activeSelf());
    EXPECT_TRUE(s.towPanel->activeSelf());
    EXPECT_FALSE(s.towPanelh->activeSelf());
    EXPECT_EQ(s.comText->text, "Select Location");
    EXPECT_EQ(s.town, 7);  // kept until the next town is chosen
}

}  // namespace
