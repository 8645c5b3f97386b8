// The menu scene as a player meets it, pressed through pointer events at each control's place on
// the screen (so a panel lying over a control shows up as a failed press): the scene built headless
// with its controls bound, the name typed and stored, garage purchases shown on the garage bus and
// its cameras, and a route chosen and started into the driving scene behind the loading panel.
#include <string>

#include "driving/BusControls.h"
#include "menu/menuconl.h"
#include "menu/twnmenuh.h"
#include "platform/app/SceneLoader.h"
#include "platform/core/Scene.h"
#include "platform/render/Camera.h"
#include "platform/render/RenderSettings.h"
#include "platform/ui/Button.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/InputField.h"
#include "platform/ui/RectTransform.h"
#include "progress/ProgressKeys.h"
#include "tests/scenes/MenuFixture.h"

#include "driving/Autopilot.h"
#include "scenes/driving/AutopilotStart.h"

namespace {

using namespace progress;

class MenuSceneTest : public scenetest::MenuFixture {};

TEST_F(MenuSceneTest, BuildsWithEveryControlBoundAndANewProfileSeesItsStart) {
    ASSERT_EQ(engine->currentSceneIndex(), scenes::kMenuScene);
    // Every button does something when pressed.
    for (bd::Button* b : scene->findAll<bd::Button>()) EXPECT_FALSE(b->onClick.empty()) << b->object().name;

    // Every object field the garage shop reaches is wired.
    menuconl& m = menu();
    for (bd::SceneObject* o : {m.garagePanel, m.wheelPanl, m.buyChang, m.modfPanl, m.blubPanl, m.lvrPanl, m.howtoPanel,
                               m.confrPnl, m.mirrorSideFront, m.buyStckr, m.buyCurv})
        EXPECT_TRUE(o);
    for (bd::SceneObject* o : m.buyPrnh) EXPECT_TRUE(o);
    for (bd::SceneObject* o : m.buttonMat) EXPECT_TRUE(o);
    for (bd::SceneObject* o : m.buttonWnd) EXPECT_TRUE(o);
    for (bd::MeshRenderer* r : m.busRend) EXPECT_TRUE(r);
    EXPECT_EQ(m.ladderMat.size(), 5u);
    EXPECT_EQ(m.backWings.size(), 4u);
    EXPECT_EQ(m.wheelMate.size(), 5u);
    EXPECT_EQ(m.stckMat.size(), 4u);
    EXPECT_EQ(m.wndwMat.size(), 7u);

    // The starting balance is granted before the menu reads it; a new driver has no name yet.
    EXPECT_EQ(m.moneyVal, kStartingBalance);
    EXPECT_EQ(text("balanceValue"), "27000");
    EXPECT_EQ(text("driverValue"), "");
    EXPECT_TRUE(shown("mainScreen"));
    EXPECT_FALSE(shown("garagePanel"));
    EXPECT_EQ(activeCamera(), "menuCamera");

    // The experience notice tells a new driver where they stand; Colombo and Galle stay open.
    EXPECT_TRUE(shown("experienceNotice"));
    EXPECT_EQ(text("noticeExperience"), "0");
    tap("noticeClose");
    EXPECT_FALSE(shown("experienceNotice"));
    auto& towns = *scene->findFirstActive<twnmenuh>();
    ASSERT_EQ(towns.locatCou.size(), twnmenuh::kGatedTowns);
    for (const char* town : {"townColombo", "townGalle"})
        EXPECT_TRUE(object(town).getComponent<bd::Button>()->interactable);
    for (bd::Button* b : towns.locatCou) EXPECT_FALSE(b->interactable) << b->object().name;
}

// Every row of the how-to-play panel's key list lies inside its card, the last one too.
TEST_F(MenuSceneTest, HowToPlayKeyListFitsItsCard) {
    tap("noticeClose");
    tap("howtoOpen");
    ASSERT_TRUE(shown("howtoKeys"));
    const auto card = object("howtoKeys").getComponent<bd::RectTransform>()->screenCorners();
    int rows = 0;
    for (const auto& o : scene->objects()) {
        if (o->name != "howtoKey" && o->name != "howtoKeyName") continue;
        ++rows;
        for (const bd::Vec2 c : o->getComponent<bd::RectTransform>()->screenCorners()) {
            EXPECT_GE(c.y, card[0].y - 0.5f) << o->getComponent<bd::Text>()->text << " runs below the card";
            EXPECT_LE(c.y, card[2].y + 0.5f) << o->getComponent<bd::Text>()->text;
        }
    }
    EXPECT_EQ(rows, 2 * int(busControls().bindings.size()));
}

TEST_F(MenuSceneTest, ExperiencedDriverFindsEveryTownOpen) {
    set(engine->prefs(), keys::exprVal, 40);
    load(scenes::kMenuScene);
    EXPECT_FALSE(shown("experienceNotice"));
    tap("townBadulla");
    EXPECT_TRUE(shown("routePanel"));
    EXPECT_EQ(text("selectionHeading"), "Select the route");
}

TEST_F(MenuSceneTest, ALockedTownAnswersATapWithTheExperienceThatOpensIt) {
    tap("noticeClose");
    tap("townBadulla");
    EXPECT_FALSE(shown("routePanel")) << "still locked";
    EXPECT_EQ(text("lockMessage"),
              "Badulla opens at 40 experience points; you have 0. Beat the rival bus to checkpoints to earn more.");
    for (int i = 0; i < int(twnmenuh::kLockMessageSeconds * 60.0) + 2; ++i) engine->frame(kFrame);
    EXPECT_EQ(text("lockMessage"), "") << "the message goes after a few seconds";
    // A second locked town tapped while the first one's message shows keeps its own full time.
    tap("townMonaragala");
    for (int i = 0; i < 60; ++i) engine->frame(kFrame);
    tap("townKatharagama");
    for (int i = 0; i < int(twnmenuh::kLockMessageSeconds * 60.0) - 90; ++i) engine->frame(kFrame);
    EXPECT_NE(text("lockMessage").find("Katharagama opens at 40"), std::string::npos);
    tap("townGalle");
    EXPECT_TRUE(shown("routePanel")) << "an open town opens";
}

// The welcome is for a profile's first visit; one back from the road finds the towns locked as before.
TEST_F(MenuSceneTest, WelcomeShowsOnlyToAProfileThatHasNeverDriven) {
    EXPECT_TRUE(shown("experienceNotice"));
    EXPECT_EQ(text("noticeTitle"), "Welcome, new driver");
    load(scenes::kDrivingScene);
    load(scenes::kMenuScene);
    EXPECT_FALSE(shown("experienceNotice")) << "after a drive";
    for (bd::Button* b : scene->findFirstActive<twnmenuh>()->locatCou)
        EXPECT_FALSE(b->interactable) << b->object().name;
    tap("townBadulla");
    EXPECT_NE(text("lockMessage").find("you have 0"), std::string::npos);

    // A store written before: experience is only earned on the road.
    fresh();
    set(engine->prefs(), keys::exprVal, 12);
    load(scenes::kMenuScene);
    EXPECT_FALSE(shown("experienceNotice"));
}

TEST_F(MenuSceneTest, TypedNameIsStoredByTheSaveButtonAndComesBackInTheField) {
    tap("nameField");
    auto& field = *object("nameField").getComponent<bd::InputField>();
    ASSERT_TRUE(field.isFocused());
    field.insertText("Kamal Perera");
    EXPECT_EQ(text("nameTypeLoc"), "Kamal Perera");
    EXPECT_EQ(text("driverValue"), "");  // shown only once stored
    tap("nameSave");
    EXPECT_EQ(get(engine->prefs(), keys::nametype), "Kamal Perera");
    EXPECT_EQ(text("driverValue"), "Kamal Perera");

    load(scenes::kMenuScene);
    EXPECT_EQ(object("nameField").getComponent<bd::InputField>()->text(), "Kamal Perera");
    EXPECT_EQ(text("driverValue"), "Kamal Perera");
}

// Every price the garage shows is the price the menu charges, so a changed price cannot leave an
// old caption behind.
TEST_F(MenuSceneTest, ShopPriceLinesShowThePricesCharged) {
    const struct {
        const char* priceText;
        float price;
    } cases[] = {
        {"lampFogPrice", menuconl::kLampPrice},
        {"lampSideBulbsPrice", menuconl::kLampPrice},
        {"buyInnerHandlePrice", menuconl::kAccessoryPrice},
        {"buyFrontMirrorPrice", menuconl::kAccessoryPrice},
        {"buybodyPrice", menuconl::kBodySetPrice},
        {"buywindowPrice", menuconl::kWindowSetPrice},
    };
    for (const auto& c : cases) EXPECT_EQ(text(c.priceText), "Rs " + std::to_string(int(c.price))) << c.priceText;
    const std::string wheel = "Rs " + std::to_string(int(menuconl::kWheelPrice));
    EXPECT_NE(text("wheelHint").find(wheel), std::string::npos) << text("wheelHint");
    EXPECT_NE(text("fittingHint").find("Rs " + std::to_string(int(menuconl::kAccessoryPrice))), std::string::npos);
}

TEST_F(MenuSceneTest, GarageSellsALampThatShowsOnTheGarageBusThroughItsCameras) {
    tap("garageOpen");
    EXPECT_TRUE(shown("garagePanel"));
    EXPECT_FALSE(shown("mainScreen"));
    EXPECT_EQ(activeCamera(), "garageCamTurning");

    tap("tabLamps");
    EXPECT_FALSE(shown("fogLight"));
    tap("lampFog");
    EXPECT_EQ(get(engine->prefs(), keys::moneycoun), kStartingBalance - menuconl::kLampPrice);
    EXPECT_EQ(text("balanceValue"), "25500");
    EXPECT_EQ(text("garageMessage"), "you successfully purchase Item");
    EXPECT_TRUE(shown("fogLight"));

    const struct {
        const char* button;
        const char* camera;
    } views[] = {{"camFront", "garageCamFront"},
                 {"camBack", "garageCamBack"},
                 {"camEngine", "garageCamEngine"},
                 {"camTurn", "garageCamTurning"}};
    for (const auto& v : views) {
        tap(v.button);
        EXPECT_EQ(activeCamera(), v.camera) << v.button;
    }

    // Back on the menu the garage cameras step aside, and the lamp is still fitted next time.
    tap("garageClose");
    EXPECT_TRUE(shown("mainScreen"));
    EXPECT_EQ(activeCamera(), "menuCamera");
    load(scenes::kMenuScene);
    EXPECT_TRUE(shown("fogLight"));
    EXPECT_EQ(text("balanceValue"), "25500");
}

TEST_F(MenuSceneTest, FittingIsBoughtOnceThroughTheConfirmationAndItsStylesFitFree) {
    tap("garageOpen");
    tap("tabFittings");
    tap("buyLadder");
    EXPECT_TRUE(shown("confirmPanel"));
    tap("confirmBuy");
    EXPECT_FALSE(shown("confirmPanel"));
    EXPECT_EQ(get(engine->prefs(), keys::moneycoun), kStartingBalance - menuconl::kAccessoryPrice);
    // The buy button gives way to the category's own button, and its styles are on offer.
    EXPECT_FALSE(shown("buyLadder"));
    EXPECT_TRUE(shown("panelLadder"));
    tap("itemLadder4");
    EXPECT_TRUE(object("ladder4").activeSelf());
    tap("itemLadder1");
    EXPECT_TRUE(object("ladder0").activeSelf());
    EXPECT_FALSE(object("ladder4").activeSelf());
    EXPECT_EQ(get(engine->prefs(), keys::moneycoun), kStartingBalance - menuconl::kAccessoryPrice);
    // Another category is still for sale, and its panel stays closed until it is bought.
    EXPECT_TRUE(shown("buyBackWings"));
    tap("buyBackWings");
    tap("cancelBuy");
    EXPECT_FALSE(shown("panelBackWings"));
}

TEST_F(MenuSceneTest, ColomboToGalleByNightStoresTheRouteAndStartLoadsTheDrivingScene) {
    tap("noticeClose");
    tap("townColombo");
    EXPECT_FALSE(shown("townPanel"));
    EXPECT_FALSE(shown("routeColombo"));  // no route from Colombo to itself
    tap("routeGalle");
    EXPECT_EQ(get(engine->prefs(), keys::routeName), "r2g");
    EXPECT_EQ(text("routeText"), "Your route Colombo Galle 2");
    tap("nightButton");
    EXPECT_EQ(get(engine->prefs(), keys::daytext), 2);
    EXPECT_EQ(text("dayText"), "Night");

    bd::Scene* menuScene = scene;
    tap("startButton");
    EXPECT_TRUE(menuScene->find("loadingPanel")->activeInHierarchy());
    engine->service<bd::SceneLoader>().waitForBuilds();
    engine->frame(kFrame);
    EXPECT_EQ(engine->currentSceneIndex(), scenes::kDrivingScene);
    EXPECT_EQ(get(engine->prefs(), keys::routeName), "r2g");
}

// The route picked last stands out in the list; picking another moves the mark, and going back to
// the towns clears it.
// A driver whose stored time of day is night has the garage's hidden warm-up compile the street
// lamps' programs too; by day, or before a time is chosen, the garage fades in without them.
TEST_F(MenuSceneTest, GarageCompilesTheLampProgramsAheadOnlyForANightDriver) {
    const struct {
        std::int32_t storedTime;
        bool lampsAhead;
    } cases[] = {{0, false}, {1, false}, {2, true}};
    for (const auto& c : cases) {
        set(engine->prefs(), keys::daytext, c.storedTime);
        load(scenes::kMenuScene);
        EXPECT_EQ(scene->service<bd::RenderSettings>().lampsAhead, c.lampsAhead) << "stored time " << c.storedTime;
        EXPECT_TRUE(scene->service<bd::RenderSettings>().worldAfterInterface);
    }
}

TEST_F(MenuSceneTest, ThePickedRouteIsMarkedInTheList) {
    tap("noticeClose");
    tap("townColombo");
    auto face = [&](const char* name) { return object(name).getComponent<bd::Image>()->color; };
    const bd::Vec4 plain = face("routeGalle");
    tap("routeGalle");
    EXPECT_NE(face("routeGalle"), plain);
    EXPECT_EQ(face("routeMathara"), plain);
    tap("routeMathara");
    EXPECT_EQ(face("routeGalle"), plain);
    EXPECT_NE(face("routeMathara"), plain);
    tap("routeBack");
    tap("townGalle");
    EXPECT_EQ(face("routeMathara"), plain) << "a new town's list starts unmarked";
}

// "Watch" after picking a route: the same trip, with the autopilot driving the bus from its start.
TEST_F(MenuSceneTest, WatchStartsTheChosenTripWithTheAutopilotDriving) {
    tap("noticeClose");
    tap("townColombo");
    tap("routeGalle");
    tap("watchButton");
    engine->service<bd::SceneLoader>().waitForBuilds();
    engine->frame(kFrame);
    ASSERT_EQ(engine->currentSceneIndex(), scenes::kDrivingScene);
    scene = &engine->scene();
    for (int i = 0; i < 20 * 60; ++i) engine->frame(kFrame);
    auto* ap = scene->findFirstActive<Autopilot>();
    ASSERT_NE(ap, nullptr) << "the autopilot drives";
    EXPECT_TRUE(ap->driving());
    EXPECT_GT(ap->follower().progress(), 60.0f) << "and has pulled away along the route";
    EXPECT_TRUE(shown("autopilot")) << "its control is on the HUD";
    EXPECT_EQ(text("autopilotText"), "AUTO ON");
    EXPECT_FALSE(scenes::AutopilotStart::requested) << "the next Start is the player's own drive";

    // A tap on the brake pedal takes over; the AUTO control hands the bus back.
    tap("brake");
    EXPECT_FALSE(ap->driving());
    engine->frame(kFrame);
    EXPECT_EQ(text("autopilotText"), "AUTO");
    tap("autopilot");
    EXPECT_TRUE(ap->driving());
}

TEST_F(MenuSceneTest, BackingOutOfTheRoutePanelLeavesNoRouteChosen) {
    tap("noticeClose");
    tap("townGalle");
    tap("routeColombo");
    tap("routeBack");
    EXPECT_TRUE(shown("townPanel"));
    EXPECT_FALSE(shown("routeConfirm"));
    EXPECT_EQ(get(engine->prefs(), keys::routeName), "r234567");
    EXPECT_EQ(text("selectionHeading"), "Select Location");
}

}  // namespace
