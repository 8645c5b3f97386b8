// The garage screen: the shop card with its four sections (wheels, fittings, lamps, paint), the
// camera buttons, the message line and the purchase confirmation. Every button calls one
// operation of the menu component or of the garage cameras; the garage marks keep each thing's
// price line saying "Owned" or "Fitted" once it is the player's, and paint the open tab, the rim
// on view and the fitted styles as chosen.
#include <array>
#include <functional>
#include <string>
#include <vector>

#include "menu/GarageOffer.h"
#include "menu/menuconl.h"
#include "menu/sdelocath.h"
#include "platform/core/Scene.h"
#include "platform/core/Transform.h"
#include "platform/ui/Button.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"
#include "progress/ProgressKeys.h"
#include "scenes/menu/GarageMarks.h"
#include "scenes/menu/MenuSceneParts.h"

namespace scenes::menu {

namespace {

using bd::Vec2;
using bd::Vec4;

// The section area inside the shop card.
constexpr Vec2 kSectionAt{16.0f, 112.0f};
// The shop card is 470 by 600, so 16 on the left plus 438 leaves 16 on the right, and 112 plus 470
// ends at 582, inside the card's bottom edge. The rows and tiles below are sized to fill exactly
// this width.
constexpr Vec2 kSectionSize{438.0f, 470.0f};

using garage::rupees;

// A button with a name line and a price line (its label is `name` + "Price"), for the things sold in
// the garage.
bd::Button& priced(bd::Scene& scene, bd::SceneObject& parent, const std::string& name, const std::string& what,
                   const std::string& price, Vec2 topLeft, Vec2 size, Vec4 tint, std::function<void()> onClick) {
    // The button's own caption is left empty because the two labels below take its place. That
    // caption object still exists as a child, so the price line has to be looked up by name and
    // not by its position among the children.
    bd::Button& b = button(scene, parent, name, "", topLeft, size, tint, std::move(onClick), ui::style().tileFont);
    bd::SceneObject& o = b.object();
    // The name takes the upper half and the price the lower. On a tile 52 high the name covers 3
    // to 29 and the price 24 to 50, both 8 in from the sides.
    auto& whatText =
        label(scene, o, name + "What", what, {8, 3}, {size.x - 16, size.y * 0.5f}, ui::style().tileFont, true);
    whatText.alignment = bd::TextAnchor::MiddleCenter;
    // The "Price" ending is what followPriceLine searches for, so the two must change together.
    auto& priceText = label(scene, o, name + "Price", price, {8, size.y * 0.5f - 2}, {size.x - 16, size.y * 0.5f},
                            ui::style().tileFont, true);
    priceText.alignment = bd::TextAnchor::MiddleCenter;
    priceText.color = color::kAccent;
    return b;
}

bd::Text& heading(bd::Scene& scene, bd::SceneObject& parent, const std::string& name, const std::string& text,
                  float y) {
    auto& t = label(scene, parent, name, text, {4, y}, {kSectionSize.x - 8, 30}, ui::style().bodyFont, true);
    t.color = color::kAccent;
    return t;
}

// The default height leaves room for a text that wraps; callers whose hint sits close above their
// first row pass a smaller one.
bd::Text& hint(bd::Scene& scene, bd::SceneObject& parent, const std::string& name, const std::string& text, float y,
               float height = 44.0f) {
    auto& t = label(scene, parent, name, text, {4, y}, {kSectionSize.x - 8, height}, ui::style().tileFont);
    t.color = color::kMuted;
    t.alignment = bd::TextAnchor::UpperLeft;
    return t;
}

// The four sections share one place on the card, so each starts hidden and only one should be
// active at a time. The caller stores the returned object in the menu's field for that section.
bd::SceneObject& section(bd::Scene& scene, bd::SceneObject& card, const std::string& name) {
    auto& o = element(scene, card, name, kSectionAt, kSectionSize);
    o.setActive(false);
    return o;
}

// The price line of `button` (made by priced), following `make`.
void followPriceLine(GarageMarks& marks, bd::Button& button, std::function<std::string()> make) {
    // Only direct children are searched, for the exact name that priced() gave the label. A button
    // made by plain button() has no such child, so nothing is registered for it and its texts stay
    // as built.
    bd::SceneObject& o = button.object();
    bd::SceneObject* line = nullptr;
    for (bd::Transform* c : o.transform().children())
        if (c->object().name == o.name + "Price") line = &c->object();
    // The marks keep a bare pointer to the text together with the function that makes its words,
    // so the label must live as long as the marks do.
    if (line) marks.captions.push_back({line->getComponent<bd::Text>(), std::move(make)});
}

// Builds five rim rows and one shared buy button. Tapping a row only calls changeWheel with its
// index; the purchase goes through the separate button, which acts on whatever rim the menu then
// holds.
void wheelSection(bd::Scene& scene, bd::SceneObject& card, menuconl& menu, GarageMarks& marks) {
    auto& s = section(scene, card, "wheelSection");
    menu.wheelPanl = &s;
    heading(scene, s, "wheelHeading", "Wheel rims", 0);
    hint(scene, s, "wheelHint",
         "Tap a rim to see it on the bus. Steel comes with the bus; the others cost " + rupees(menuconl::kWheelPrice) +
             " each.",
         32);
    const struct {
        const char* caption;
        Vec4 swatch;
    } rims[5] = {{"Standard steel", {0.35f, 0.35f, 0.38f, 1}},
                 {"Chrome", {0.75f, 0.77f, 0.8f, 1}},
                 {"Gold", {0.85f, 0.63f, 0.18f, 1}},
                 {"Red", {0.75f, 0.12f, 0.1f, 1}},
                 {"Blue", {0.15f, 0.3f, 0.8f, 1}}};
    // Rows start at 84 and step by 58, so the fifth starts at 316 and ends at 366, leaving 18
    // before the buy button at 384. The index is also the rim number passed to changeWheel and
    // wheelOffer, so the order of the table matters.
    for (int i = 0; i < 5; ++i) {
        const float y = 84.0f + 58.0f * float(i);
        // The index is captured by value because the loop variable is gone when the button is
        // pressed. The menu is captured by reference and must outlive the buttons, as in the other
        // callbacks here.
        auto& b = button(scene, s, "wheel" + std::to_string(i), rims[i].caption, {0, y}, {kSectionSize.x, 50},
                         color::kCard, [&menu, i] { menu.changeWheel(i); });
        // The swatch lies on top of the row's button, so it is taken out of touch handling;
        // otherwise a tap on the circle would not reach the row. At 32 high with 9 above and
        // below, it is centred in the 50 high row.
        paint(element(scene, b.object(), "wheelSwatch" + std::to_string(i), {14, 9}, {32, 32}), "circle",
              rims[i].swatch)
            .raycastTarget = false;
        // Right of the caption: the price, or "Owned" / "Fitted" once the rims are the player's.
        auto& offer = label(scene, b.object(), "wheel" + std::to_string(i) + "Offer", "", {kSectionSize.x - 130, 0},
                            {116, 50}, ui::style().tinyFont, true);
        offer.alignment = bd::TextAnchor::MiddleRight;
        offer.color = color::kAccent;
        // The label is created empty and gets its words from this function, which reads the stored
        // progress on each call, so a purchase shows without the shop having to rewrite the label.
        marks.captions.push_back(
            {&offer,
             [&menu, i] { return garage::offerCaption(garage::wheelOffer(menu.prefs(), i), menuconl::kWheelPrice); }});
        // The mark follows the rim on view, not the one owned: a rim being tried out shows as
        // chosen while its label still gives the price.
        marks.addChoice(b.object(), [&menu, i] { return menu.matlVal == i; });
    }
    auto& buy = button(
        scene, s, "buyWheel", "Buy these rims  -  " + rupees(menuconl::kWheelPrice), {0, 384}, {kSectionSize.x, 54},
        color::kGreen, [&menu] { menu.buyWhel(); }, ui::style().bodyFont);
    // Hidden from the start, since nothing is being tried on yet. Nothing in the shop's building
    // code shows it again; the menu controls it through buyChang.
    buy.object().setActive(false);
    menu.buyChang = &buy.object();
}

// One accessory category: its name, panel field, opener, item values with their captions, and the
// item selector.
struct Category {
    const char* name;
    const char* id;
    // A pointer to member lets the table name the menu field that each category's panel is stored
    // in, so one loop can fill eleven different fields.
    bd::SceneObject* menuconl::*panel;
    void (*open)(menuconl&);
    // The number is passed to pick and also compared with the stored value to mark the fitted
    // style, so it must be the value the menu saves. The same number means different styles in
    // different categories: 1 is Chrome for the ladder but Black for the back wings.
    std::vector<std::pair<int, const char*>> items;
    // Categories with a single style ignore the number, because their menu operation takes no
    // argument.
    void (*pick)(menuconl&, int);
};

// The position in this list is the category's identity: it is passed to buyCoun and
// accessoryOffer, and it indexes buyPrnh and progress::kAccessories. Reordering or inserting an
// entry here without the same change there would sell one fitting and mark another.
std::vector<Category> categories() {
    return {
        {"Ladder",
         "Ladder",
         &menuconl::ladderPanl,
         [](menuconl& m) { m.openLadr(); },
         {{1, "Chrome"}, {2, "Black"}, {3, "Amber"}, {4, "Blue"}},
         [](menuconl& m, int v) { m.activeLadder(v); }},
        {"Back buffer",
         "BackBuffer",
         &menuconl::backGurdPanl,
         [](menuconl& m) { m.openBackGurd(); },
         {{1, "Chrome"}},
         [](menuconl& m, int) { m.activeBackgurd(); }},
        {"Side buffer",
         "SideBuffer",
         &menuconl::sideGurdPanl,
         [](menuconl& m) { m.openSideGurd(); },
         {{1, "Chrome"}, {2, "Black"}, {3, "Amber"}},
         [](menuconl& m, int v) { m.activeSidegurd(v); }},
        {"Side handle",
         "SideHandle",
         &menuconl::sideBarPanel,
         [](menuconl& m) { m.openSideBar(); },
         {{1, "Chrome"}},
         [](menuconl& m, int) { m.activeSidehanlde(); }},
        {"Front buffer",
         "FrontBuffer",
         &menuconl::frontGurd,
         [](menuconl& m) { m.openFrontGurd(); },
         {{1, "Chrome"}},
         [](menuconl& m, int) { m.activeFrontgurd(); }},
        {"Front rod",
         "FrontRod",
         &menuconl::frontRodPanel,
         [](menuconl& m) { m.openFrontRod(); },
         {{1, "Chrome"}},
         [](menuconl& m, int) { m.activeFrontrod(); }},
        {"Side rod",
         "SideRod",
         &menuconl::sideRodPanel,
         [](menuconl& m) { m.openSideRod(); },
         {{1, "Chrome"}},
         [](menuconl& m, int) { m.activeSiderod(); }},
        {"Back wings",
         "BackWings",
         &menuconl::wingPanel,
         [](menuconl& m) { m.openWingh(); },
         {{1, "Black"}, {2, "Chrome"}, {3, "Red"}},
         [](menuconl& m, int v) { m.activeWings(v); }},
        {"Inner handle",
         "InnerHandle",
         &menuconl::fancePanel,
         [](menuconl& m) { m.openFanc(); },
         {{1, "Chrome"}, {2, "Amber"}},
         [](menuconl& m, int v) { m.activeHandle(v); }},
        {"Inner ball",
         "InnerBall",
         &menuconl::ballPanel,
         [](menuconl& m) { m.openBalh(); },
         {{1, "Red"}, {2, "Blue"}},
         [](menuconl& m, int v) { m.activeBall(v); }},
        {"Front mirror",
         "FrontMirror",
         &menuconl::mirrorPanel,
         [](menuconl& m) { m.openMrroh(); },
         {{1, "Black"}},
         [](menuconl& m, int) { m.activeFrontmirror(); }},
    };
}

void fittingSection(bd::Scene& scene, bd::SceneObject& card, menuconl& menu, GarageMarks& marks) {
    auto& s = section(scene, card, "fittingSection");
    menu.modfPanl = &s;
    heading(scene, s, "fittingHeading", "Fittings", 0);
    hint(scene, s, "fittingHint",
         "Buy a fitting once for " + rupees(menuconl::kAccessoryPrice) + ", then fit any of its styles free.", 30, 24);
    // Three tiles of 140 with two gaps of 9 make 438, the full section width.
    const Vec2 tile{140.0f, 52.0f};
    const std::vector<Category> list = categories();
    for (std::size_t i = 0; i < list.size(); ++i) {
        const Category& c = list[i];
        // Column is the remainder by three and row the quotient. Index 7, the back wings, lands in
        // column 1 of row 2, at x 149 and y 176.
        const Vec2 at{float(i % 3) * (tile.x + 9.0f), 58.0f + float(i / 3) * (tile.y + 7.0f)};
        // The function pointer and the index are copied out because the category list is local and
        // is destroyed when this function returns, while the callbacks live on with the buttons.
        const auto open = c.open;
        const int index = int(i);
        // The category's own button, under the buy button until the category is bought.
        bd::Button& own = priced(scene, s, std::string("fit") + c.id, c.name, "", at, tile, color::kButton,
                                 [&menu, open] { open(menu); });
        followPriceLine(marks, own, [&menu, index] {
            return garage::offerCaption(garage::accessoryOffer(menu.prefs(), index), menuconl::kAccessoryPrice);
        });
        // Placed exactly over the category's own button and created after it, so it is the one
        // that gets pressed while both are shown. Its price is fixed text; only the button beneath
        // follows the offer.
        bd::Button& buy = priced(scene, s, std::string("buy") + c.id, c.name, rupees(menuconl::kAccessoryPrice), at,
                                 tile, color::kGreen, [&menu, index] { menu.buyCoun(index); });
        // The menu finds the buy button by the same index that buyCoun receives, so buyPrnh needs
        // a slot for each category in the list.
        menu.buyPrnh[i] = &buy.object();

        // Its panel with the item buttons, below the tiles.
        auto& p = element(scene, s, std::string("panel") + c.id, {0, 300}, {kSectionSize.x, 100});
        paint(p, "rounded", color::kCard);
        p.setActive(false);
        menu.*(c.panel) = &p;
        marks.addChoice(own.object(), [&p] { return p.activeSelf(); });
        auto& title = label(scene, p, std::string("panel") + c.id + "Title", std::string(c.name) + ": pick a style",
                            {12, 6}, {kSectionSize.x - 24, 28}, ui::style().smallFont, true);
        title.color = color::kAccent;
        const auto pick = c.pick;
        // Buttons are 96 wide and step by 104 from 12, so a fourth style ends at 420, inside the
        // 438 wide panel. A fifth would end at 524 and stick out.
        for (std::size_t k = 0; k < c.items.size(); ++k) {
            const int value = c.items[k].first;
            bd::Button& item = button(
                scene, p, std::string("item") + c.id + std::to_string(value), c.items[k].second,
                {12.0f + float(k) * 104.0f, 42}, {96, 44}, color::kButton, [&menu, pick, value] { pick(menu, value); },
                ui::style().tinyFont);
            // The style counts as chosen when the category's stored number equals this button's
            // value. The key is copied so the check does not depend on the loop index later.
            const progress::IntKey key = progress::kAccessories[i].key;
            marks.addChoice(item.object(), [&menu, key, value] { return progress::get(menu.prefs(), key) == value; });
        }
    }
    // Sits in the twelfth cell of the tile grid, column 2 of row 3, at x 298 and y 235. The eleven
    // categories fill the cells before it, so a twelfth would land on this button.
    button(
        scene, s, "removeFittings", "Take all off", {2.0f * (tile.x + 9.0f), 58.0f + 3.0f * (tile.y + 7.0f)}, tile,
        color::kRed, [&menu] { menu.removePanl(); }, ui::style().tinyFont);
}

void lampSection(bd::Scene& scene, bd::SceneObject& card, menuconl& menu, GarageMarks& marks) {
    auto& s = section(scene, card, "lampSection");
    menu.blubPanl = &s;
    heading(scene, s, "lampHeading", "Lamps", 0);
    hint(scene, s, "lampHint", rupees(menuconl::kLampPrice) + " each. Lamps you take off go back on free.", 30, 24);
    // The order must match the lamp numbers that garage::lampOffer uses, because the row's index
    // is all that links a tile to its price line and mark. The operation comes from the table
    // itself.
    const struct {
        const char* name;
        const char* id;
        void (*buy)(menuconl&);
    } lamps[10] = {
        {"Fog lamp", "lampFog", [](menuconl& m) { m.fogLightActive(); }},
        {"Front slow lamp", "lampFrontSlow", [](menuconl& m) { m.frontSlowLightActive(); }},
        {"Front read lamp", "lampFrontRead", [](menuconl& m) { m.frontReadLightActive(); }},
        {"Back red lamp 1", "lampBackRed1", [](menuconl& m) { m.backRedLightm01Active(); }},
        {"Back red lamp 2", "lampBackRed2", [](menuconl& m) { m.backRedLightm02Active(); }},
        {"Back slow lamp", "lampBackSlow", [](menuconl& m) { m.backSlowLightActive(); }},
        {"Back red bulbs", "lampBackBulbs", [](menuconl& m) { m.backRedBlubeActive(); }},
        {"Side colour lamp", "lampSideColour", [](menuconl& m) { m.sideColorLightActive(); }},
        {"Side bar lamp", "lampSideBar", [](menuconl& m) { m.sideBarLightActive(); }},
        {"Side bulbs", "lampSideBulbs", [](menuconl& m) { m.sideBlubeObjActive(); }},
    };
    // Two tiles of 214 and a gap of 10 fill the 438 width. Index 9 lands in column 1 of row 4, at
    // x 224 and y 294, and ends at 346, above the button at 366 that takes all lamps off.
    const Vec2 tile{214.0f, 52.0f};
    for (int i = 0; i < 10; ++i) {
        const auto buy = lamps[i].buy;
        // The tile calls one operation whether the lamp is still for sale, owned or already
        // fitted; telling these cases apart is left to the menu.
        bd::Button& b = priced(scene, s, lamps[i].id, lamps[i].name, rupees(menuconl::kLampPrice),
                               {float(i % 2) * (tile.x + 10.0f), 58.0f + float(i / 2) * (tile.y + 7.0f)}, tile,
                               color::kButton, [&menu, buy] { buy(menu); });
        const std::size_t lamp = std::size_t(i);
        followPriceLine(marks, b, [&menu, lamp] {
            return garage::offerCaption(garage::lampOffer(menu.prefs(), lamp), menuconl::kLampPrice);
        });
        // Only a fitted lamp is marked. One that is owned but taken off keeps its caption without
        // looking chosen.
        marks.addChoice(b.object(),
                        [&menu, lamp] { return garage::lampOffer(menu.prefs(), lamp) == GarageOffer::Fitted; });
    }
    button(
        scene, s, "lampsOff", "Take all lamps off", {0, 366}, {kSectionSize.x, 48}, color::kRed,
        [&menu] { menu.removeBlubeActive(); }, ui::style().captionFont);
}

// One design set's picker: what it is called, where it sits, the controls and buy button it fills
// in on the menu, the operations its buttons call, and whether the design on view is the one fitted.
struct Picker {
    std::string id;
    float y;
    std::string opener;
    std::string buyWhat;
    float price;
    // Points at the menu's own array, which picker() fills in a fixed order: 0 the opener, 1 the
    // use button, 2 step down, 3 step up.
    std::array<bd::SceneObject*, 4>* controls;
    // The address of the menu's field, not its value, since the button does not exist until
    // picker() makes it.
    bd::SceneObject** buyButton;
    std::function<void()> open, buy, left, select, right;
    // Has to check that the set is bought as well as compare the numbers, because the use button's
    // caption rests on this answer alone.
    std::function<bool()> onViewIsFitted;
};

// Buy button over the picker's opener (which says "Owned" once the set is bought), then step
// down, use, step up. The use button says "Fitted" while the design on view is the one fitted.
void picker(bd::Scene& scene, bd::SceneObject& s, GarageMarks& marks, Picker p) {
    // The Picker arrives by value so its callbacks can be moved into the buttons; each of them is
    // empty after its button is made and cannot be used again here.
    std::array<bd::SceneObject*, 4>& controls = *p.controls;
    // The opener and the buy button share one place, the buy button created second and so on top.
    // That is why "Owned" can be fixed text: it comes into view when the buy button is hidden.
    controls[0] = &priced(scene, s, p.id + "Designs", p.opener, "Owned", {0, p.y}, {kSectionSize.x, 52}, color::kButton,
                          std::move(p.open))
                       .object();
    *p.buyButton = &priced(scene, s, "buy" + p.id, p.buyWhat, rupees(p.price), {0, p.y}, {kSectionSize.x, 52},
                           color::kGreen, std::move(p.buy))
                        .object();
    // The step-down arrow goes in slot 2 although it is leftmost on screen; slot 1 belongs to the
    // use button. The menu reads the array by slot, so keep this order.
    controls[2] = &button(scene, s, p.id + "Left", "<", {0, p.y + 60}, {80, 48}, color::kCard, std::move(p.left),
                          ui::style().readoutFont)
                       .object();
    // Starting at 92 and 254 wide, it ends at 346, which leaves a gap of 12 to each 80 wide arrow.
    bd::Button& use = button(scene, s, p.id + "Select", "Use this one", {92, p.y + 60}, {kSectionSize.x - 184, 48},
                             color::kAccent, std::move(p.select), ui::style().captionFont);
    controls[1] = &use.object();
    controls[3] = &button(scene, s, p.id + "Right", ">", {kSectionSize.x - 80, p.y + 60}, {80, 48}, color::kCard,
                          std::move(p.right), ui::style().readoutFont)
                       .object();
    // Starts at 1 so that the opener stays active while the three step controls are hidden until
    // the menu shows them.
    for (int i = 1; i < 4; ++i) controls[std::size_t(i)]->setActive(false);
    // Relies on button() making the caption its first child. If that child carries no text, the
    // caption is simply not followed and keeps reading "Use this one".
    if (auto* caption = use.object().transform().children().front()->object().getComponent<bd::Text>())
        marks.captions.push_back(
            {caption, [fitted = std::move(p.onViewIsFitted)] { return fitted() ? "Fitted" : "Use this one"; }});
}

void paintSection(bd::Scene& scene, bd::SceneObject& card, menuconl& menu, GarageMarks& marks) {
    using namespace progress;
    auto& s = section(scene, card, "paintSection");
    menu.lvrPanl = &s;
    heading(scene, s, "paintHeading", "Paint and stickers", 0);
    hint(scene, s, "paintHint", "Buy a set, then step through its designs with the arrows and keep one with \"Use this one\".", 30);
    heading(scene, s, "bodyHeading", "Body stripes: red, blue, green, gold", 84);
    // The set must be bought before the numbers are compared; otherwise a stored design number
    // that happens to equal the one on view would read "Fitted" for a set the player does not
    // have. The picker covers 120 to 228, clear of the next heading at 262.
    picker(scene, s, marks,
           {"body", 120, "Choose body stripes", "All four body stripes", menuconl::kBodySetPrice, &menu.buttonMat,
            &menu.buyStckr, [&menu] { menu.openLevr(); }, [&menu] { menu.buyLver(); }, [&menu] { menu.leftLvr(); },
            [&menu] { menu.selectLvr(); }, [&menu] { menu.rightLvr(); },
            [&menu] { return bodySetBought(menu.prefs()) && get(menu.prefs(), keys::lver) == menu.countLvr; }});
    heading(scene, s, "windowHeading", "Windscreen sticker: seven colours", 262);
    // Same arrangement as the body stripes, 178 lower, with the windscreen set's own counter, key
    // and purchase check. Mixing the two sets' fields would make one picker's arrows change the
    // other's caption.
    picker(scene, s, marks,
           {"window", 298, "Choose windscreen sticker", "All seven stickers", menuconl::kWindowSetPrice,
            &menu.buttonWnd, &menu.buyCurv, [&menu] { menu.openWndw(); }, [&menu] { menu.buyGlas(); },
            [&menu] { menu.leftWnd(); }, [&menu] { menu.selectWnd(); }, [&menu] { menu.rightWnd(); },
            [&menu] { return windowSetBought(menu.prefs()) && get(menu.prefs(), keys::wndw) == menu.countWnd; }});
}

void confirmation(bd::Scene& scene, bd::SceneObject& garage, menuconl& menu) {
    // A dim layer over the whole screen, so only its two buttons can be pressed.
    auto& dim = filling(scene, garage, "confirmPanel");
    paint(dim, "", {0, 0, 0, 0.55f});
    menu.confrPnl = &dim;
    auto& card = element(scene, dim, "confirmCard", {390, 230}, {500, 250});
    // Places the card again from the middle of the dim layer with no offset, replacing the corner
    // position given when the element was created.
    card.getComponent<bd::RectTransform>()->place({0.5f, 0.5f}, {0, 0}, {500, 250});
    paint(card, "rounded", color::kCard);
    auto& title =
        label(scene, card, "confirmTitle", "Buy this fitting?", {24, 18}, {452, 40}, ui::style().readoutFont, true);
    title.alignment = bd::TextAnchor::MiddleCenter;
    // The wording and price speak of a fitting, so this confirmation suits only accessory
    // purchases; rims, lamps and sets have other prices.
    auto& text = label(scene, card, "confirmText",
                       rupees(menuconl::kAccessoryPrice) +
                           " comes off your balance. Every style of this fitting is then yours to fit for free.",
                       {30, 66}, {440, 80}, ui::style().captionFont);
    text.alignment = bd::TextAnchor::MiddleCenter;
    text.color = color::kMuted;
    button(
        scene, card, "confirmBuy", "Buy  " + rupees(menuconl::kAccessoryPrice), {30, 170}, {210, 56}, color::kGreen,
        [&menu] { menu.conrLoc(); }, ui::style().bodyFont);
    button(
        scene, card, "cancelBuy", "Cancel", {260, 170}, {210, 56}, color::kGrey, [&menu] { menu.clsoNfr(); },
        ui::style().bodyFont);
    // Hidden last, after everything in it is built. The menu shows it through confrPnl.
    dim.setActive(false);
}

}  // namespace

// The order of building matters: the marks come first because the sections register with them, the
// sections come before the tab marks that read their menu fields, and the confirmation comes last
// so that it lies over the rest.
void buildGarageScreen(bd::Scene& scene, bd::SceneObject& canvas, menuconl& menu, sdelocath& cameras) {
    auto& garage = filling(scene, canvas, "garagePanel");
    menu.garagePanel = &garage;
    // On an object of its own that is always shown, so it runs before the garage's first frame.
    auto& marks = scene.createObject("garageMarks").addComponent<GarageMarks>();
    marks.garage = &garage;

    auto& card = panel(scene, garage, "shopCard", {20, 84}, {470, 600});
    auto& title = label(scene, card, "garageTitle", "GARAGE", {18, 10}, {300, 44}, ui::style().titleFont, true);
    title.color = color::kAccent;
    const struct {
        const char* name;
        const char* caption;
        void (*open)(menuconl&);
    } tabs[4] = {{"tabWheels", "Wheels", [](menuconl& m) { m.openWheel(); }},
                 {"tabFittings", "Fittings", [](menuconl& m) { m.openModf(); }},
                 {"tabLamps", "Lamps", [](menuconl& m) { m.openBlub(); }},
                 {"tabPaint", "Paint", [](menuconl& m) { m.openLvr(); }}};
    // Kept because the tab buttons are made before the sections, while their marks need the
    // sections to exist.
    bd::Button* tabButtons[4] = {};
    // Tabs step by 112 from 16, so the fourth spans 352 to 456 on the 470 wide card.
    for (int i = 0; i < 4; ++i) {
        const auto open = tabs[i].open;
        tabButtons[i] = &button(
            scene, card, tabs[i].name, tabs[i].caption, {16.0f + 112.0f * float(i), 58}, {104, 44}, color::kButton,
            [&menu, open] { open(menu); }, ui::style().captionFont);
    }
    wheelSection(scene, card, menu, marks);
    fittingSection(scene, card, menu, marks);
    lampSection(scene, card, menu, marks);
    paintSection(scene, card, menu, marks);
    // All four sections were created hidden, so one is switched on here; without it the garage
    // would open with tabs and an empty card.
    menu.wheelPanl->setActive(true);
    // The open section's tab shows as chosen.
    bd::SceneObject* sections[4] = {menu.wheelPanl, menu.modfPanl, menu.blubPanl, menu.lvrPanl};
    // The order of this array must match the tab table, as tab and section are paired by index
    // alone. The pointer is copied into the callback because the array is local.
    for (int i = 0; i < 4; ++i) {
        bd::SceneObject* open = sections[i];
        marks.addChoice(tabButtons[i]->object(), [open] { return open->activeSelf(); });
    }

    // The message line over the camera buttons, where purchases report.
    auto& message = label(scene, garage, "garageMessage", "", {510, 574}, {750, 40}, ui::style().messageFont, true);
    message.alignment = bd::TextAnchor::MiddleCenter;
    message.color = color::kAccent;
    menu.detlText = &message;

    auto& views = panel(scene, garage, "cameraBar", {640, 620}, {620, 64});
    const struct {
        const char* name;
        const char* caption;
        void (*show)(sdelocath&);
    } cams[4] = {{"camFront", "Front", [](sdelocath& c) { c.vewFron(); }},
                 {"camBack", "Back", [](sdelocath& c) { c.vewBack(); }},
                 {"camEngine", "Engine side", [](sdelocath& c) { c.vewEngm(); }},
                 {"camTurn", "Turntable", [](sdelocath& c) { c.vewRote(); }}};
    // Buttons step by 152 from 10, so the fourth ends at 610 and leaves the same 10 margin on the
    // right of the 620 wide bar.
    for (int i = 0; i < 4; ++i) {
        const auto show = cams[i].show;
        button(
            scene, views, cams[i].name, cams[i].caption, {10.0f + 152.0f * float(i), 8}, {144, 48}, color::kCard,
            [&cameras, show] { show(cameras); }, ui::style().captionFont);
    }
    button(
        scene, garage, "garageClose", "Back to menu", {1080, 90}, {180, 52}, color::kRed,
        [&menu] { menu.garagePanelCl(); }, 19.0f);

    confirmation(scene, garage, menu);
    // Hides the whole screen until the menu opens it through garagePanel. The wheel section keeps
    // its own active state underneath, so it is there when the garage is first shown.
    garage.setActive(false);
}

}  // namespace scenes::menu
