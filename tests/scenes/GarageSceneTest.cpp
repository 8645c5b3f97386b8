// The garage as a player uses it, pressed through pointer events: a design only looked at leaves
// the bus when the player leaves its section or the garage, things the player owns say "Owned" or
// "Fitted" where their price stood, and the open tab, the rim on view and the fitted styles show
// as chosen.
#include <string>

#include "menu/menuconl.h"
#include "platform/render/MeshRenderer.h"
#include "platform/ui/Graphic.h"
#include "progress/ProgressKeys.h"
#include "scenes/menu/GarageMarks.h"
#include "tests/scenes/MenuFixture.h"

namespace {

using namespace progress;
using scenes::menu::GarageMarks;

class GarageSceneTest : public scenetest::MenuFixture {
protected:
    void SetUp() override {
        MenuFixture::SetUp();
        tap("garageOpen");
    }
    // The wheel design the garage bus wears, or -1.
    int wheelOnBus() {
        menuconl& m = menu();
        for (std::size_t i = 0; i < m.wheelMate.size(); ++i)
            if (m.wheelRou1->sharedMaterial == m.wheelMate[i]) {
                for (bd::MeshRenderer* r : {m.wheelRou2, m.wheelRou3, m.wheelRou4})
                    EXPECT_EQ(r->sharedMaterial, m.wheelMate[i]) << "all four wheels alike";
                return int(i);
            }
        return -1;
    }
    int bodyOnBus() {
        menuconl& m = menu();
        for (std::size_t i = 0; i < m.stckMat.size(); ++i)
            if (m.busRend[0]->sharedMaterial == m.stckMat[i]) return int(i);
        return -1;
    }
    bool chosen(const std::string& button) {
        return object(button).getComponent<bd::Image>()->color == GarageMarks::kSelectedTint;
    }
};

TEST_F(GarageSceneTest, ALookAtUnboughtRimsEndsWhenThePlayerLeavesTheWheelsOrTheGarage) {
    for (const char* leave : {"tabFittings", "tabLamps", "tabPaint", "garageClose"}) {
        SCOPED_TRACE(leave);
        if (!shown("garagePanel")) tap("garageOpen");
        tap("tabWheels");
        tap("wheel3");
        ASSERT_EQ(wheelOnBus(), 3) << "on view while the player looks";
        EXPECT_TRUE(shown("buyWheel"));
        tap(leave);
        EXPECT_EQ(wheelOnBus(), 0) << "the rims the player owns and has fitted are back";
        EXPECT_EQ(get(engine->prefs(), keys::whelmat), 0);
        EXPECT_EQ(get(engine->prefs(), keys::moneycoun), kStartingBalance) << "nothing was sold";
    }
    // Back in the garage, the fitted rims are the ones on view and nothing is offered for sale.
    tap("garageOpen");
    tap("tabWheels");
    EXPECT_TRUE(chosen("wheel0"));
    EXPECT_FALSE(chosen("wheel3"));
    EXPECT_FALSE(shown("buyWheel"));

    // Rims bought stay on the bus through every tab.
    tap("wheel2");
    tap("buyWheel");
    tap("tabLamps");
    EXPECT_EQ(wheelOnBus(), 2);
}

TEST_F(GarageSceneTest, ABodyDesignSteppedToButNotChosenLeavesWithThePaintSection) {
    tap("tabPaint");
    tap("buybody");
    ASSERT_EQ(get(engine->prefs(), keys::lver), 1);
    tap("bodyRight");
    tap("bodyRight");
    tap("bodyRight");
    ASSERT_EQ(bodyOnBus(), 3);
    EXPECT_EQ(text("bodySelectCaption"), "Use this one");
    tap("tabWheels");
    EXPECT_EQ(bodyOnBus(), 1) << "the stored design is back";
    tap("tabPaint");
    EXPECT_FALSE(shown("bodyRight")) << "the picker opens afresh";
    EXPECT_EQ(text("bodyDesignsPrice"), "Owned");
    tap("bodyDesigns");
    tap("bodyLeft");
    EXPECT_EQ(bodyOnBus(), 0);
    tap("bodySelect");
    EXPECT_EQ(text("bodySelectCaption"), "Fitted");
    tap("garageClose");
    EXPECT_EQ(bodyOnBus(), 0) << "a chosen design stays";
}

// Each owned thing's price line, before buying, after, and after taking it off where the garage
// can: the lamp, the rims and the fitting.
TEST_F(GarageSceneTest, OwnedThingsSayOwnedOrFittedWhereTheirPriceStood) {
    tap("tabLamps");
    EXPECT_EQ(text("lampFogPrice"), "Rs 1500");
    tap("lampFog");
    EXPECT_EQ(text("lampFogPrice"), "Fitted");
    EXPECT_TRUE(chosen("lampFog"));
    tap("lampsOff");
    EXPECT_EQ(text("lampFogPrice"), "Owned");
    EXPECT_FALSE(chosen("lampFog"));
    EXPECT_EQ(text("lampSideBulbsPrice"), "Rs 1500") << "an unbought lamp keeps its price";
    tap("lampFog");
    EXPECT_EQ(text("lampFogPrice"), "Fitted");
    EXPECT_EQ(get(engine->prefs(), keys::moneycoun), kStartingBalance - menuconl::kLampPrice) << "refitted free";

    tap("tabWheels");
    EXPECT_EQ(text("wheel0Offer"), "Fitted");
    EXPECT_EQ(text("wheel2Offer"), "Rs 1000");
    tap("wheel2");
    tap("buyWheel");
    EXPECT_EQ(text("wheel2Offer"), "Fitted");
    EXPECT_EQ(text("wheel0Offer"), "Owned");

    tap("tabFittings");
    tap("buyLadder");
    tap("confirmBuy");
    EXPECT_EQ(text("fitLadderPrice"), "Owned");
    EXPECT_TRUE(chosen("fitLadder")) << "its panel is open";
    tap("itemLadder2");
    EXPECT_EQ(text("fitLadderPrice"), "Fitted");
    EXPECT_TRUE(chosen("itemLadder2"));
    EXPECT_FALSE(chosen("itemLadder1"));
    tap("removeFittings");
    EXPECT_EQ(text("fitLadderPrice"), "Owned");
    EXPECT_FALSE(chosen("itemLadder2"));

    // The next visit reads the same from the store.
    load(scenes::kMenuScene);
    tap("garageOpen");
    tap("tabLamps");
    EXPECT_EQ(text("lampFogPrice"), "Fitted");
}

TEST_F(GarageSceneTest, TheOpenTabAndTheRimsOnViewShowAsChosen) {
    EXPECT_TRUE(chosen("tabWheels"));
    EXPECT_TRUE(chosen("wheel0"));
    tap("wheel4");
    EXPECT_TRUE(chosen("wheel4"));
    EXPECT_FALSE(chosen("wheel0"));
    for (const char* tab : {"tabFittings", "tabLamps", "tabPaint", "tabWheels"}) {
        tap(tab);
        for (const char* other : {"tabWheels", "tabFittings", "tabLamps", "tabPaint"})
            EXPECT_EQ(chosen(other), std::string(other) == tab) << tab << " open, " << other;
    }
}

}  // namespace
