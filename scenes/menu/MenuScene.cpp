// Menu scene assembly: the components in the order their start routines must run (the settings
// panel gives a new profile its starting balance before the menu reads the balance), the garage
// room, the profile bar, the main screen with the name field and the menu buttons, the garage
// screen, the town and route selection, the how-to-play and settings panels, and the loading
// panel on top of everything.
#include "scenes/menu/MenuScene.h"

#include <algorithm>
#include <string>
#include <vector>

#include "driving/BusControls.h"
#include "equipment/TrafficSetting.h"
#include "equipment/expcolt.h"
#include "menu/menuconl.h"
#include "menu/sdelocath.h"
#include "menu/twnmenuh.h"
#include "platform/audio/AudioMixer.h"
#include "platform/core/Scene.h"
#include "platform/input/ControlBindings.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/InputField.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Slider.h"
#include "route/menuclk.h"
#include "scenes/menu/MenuSceneParts.h"
#include "scenes/menu/MenuSounds.h"
#include "scenes/ui/LoadFailurePanel.h"
#include "scenes/ui/SettingsSections.h"

namespace scenes {

namespace {

using namespace menu;
using bd::Vec2;

// Name, balance and fuel across the top, over the menu and the garage alike.
void profileBar(bd::Scene& scene, bd::SceneObject& canvas, menuconl& m, expcolt& settings) {
    auto& bar = element(scene, canvas, "profileBar", {0, 0}, {1280, 70});
    paint(bar, "", ui::style().profileBar);
    auto& title = label(scene, bar, "gameTitle", "BUSDRIVE", {24, 6}, {220, 36}, ui::style().titleFont, true);
    title.color = color::kAccent;
    auto& sub = label(scene, bar, "gameSubtitle", "Sri Lanka inter-city", {24, 40}, {220, 24}, ui::style().tileFont);
    sub.color = color::kMuted;

    const struct {
        const char* id;
        const char* caption;
        float x, width;
        bd::Text* menuconl::*field;
    } chips[3] = {{"driver", "DRIVER", 300, 330, &menuconl::nameHod},
                  {"balance", "BALANCE  Rs", 650, 250, &menuconl::moneyText},
                  {"fuel", "FUEL", 920, 150, &menuconl::fuelText}};
    for (const auto& c : chips) {
        auto& chip = panel(scene, bar, std::string(c.id) + "Chip", {c.x, 11}, {c.width, 48}, color::kCard);
        auto& caption =
            label(scene, chip, std::string(c.id) + "Caption", c.caption, {14, 0}, {130, 48}, ui::style().keyFont, true);
        caption.color = color::kMuted;
        const float at = c.id == std::string("balance") ? 116.0f : c.id == std::string("fuel") ? 60.0f : 78.0f;
        auto& value = label(scene, chip, std::string(c.id) + "Value", "", {at, 0}, {c.width - at - 10, 48},
                            ui::style().messageFont, true);
        m.*(c.field) = &value;
    }
    button(
        scene, bar, "settingsOpen", "Settings", {1090, 11}, {170, 48}, color::kGrey,
        [&settings] { settings.showPan(); }, 18.0f);
}

// The left column of the main screen: the name field and the menu buttons.
void mainColumn(bd::Scene& scene, bd::SceneObject& screen, menuconl& m, expcolt& settings) {
    auto& column = panel(scene, screen, "menuColumn", {20, 84}, {300, 600});
    auto& caption = label(scene, column, "nameCaption", "Your name", {20, 14}, {260, 28}, ui::style().smallFont, true);
    caption.color = color::kMuted;
    auto& fieldObject = element(scene, column, "nameField", {20, 46}, {260, 48});
    paint(fieldObject, "rounded", ui::style().field);
    auto& field = fieldObject.addComponent<bd::InputField>();
    field.placeholder = "Type your name";
    field.fontSize = 22.0f;
    field.characterLimit = 24;
    // The label the menu reads the typed name from; the field shows the text itself.
    auto& typed = label(scene, fieldObject, "nameTypeLoc", "", {0, 0}, {260, 48});
    typed.object().setActive(false);
    m.nameTypeLoc = &typed;
    field.onValueChanged.push_back([&typed](const std::string& text) { typed.text = text; });
    button(scene, column, "nameSave", "Save name", {20, 102}, {260, 46}, color::kButton, [&m] {
        m.setNameType();
        m.setName();
    });

    const struct {
        const char* name;
        const char* caption;
        float y;
        bd::Vec4 tint;
        std::function<void()> press;
    } items[] = {
        {"garageOpen", "GARAGE", 176, color::kAccent, [&m] { m.garagePanelOpen(); }},
        {"howtoOpen", "How to play", 250, color::kButton, [&m] { m.howtOpen(); }},
        {"settingsButton", "Settings", 314, color::kButton, [&settings] { settings.showPan(); }},
    };
    for (const auto& i : items)
        button(scene, column, i.name, i.caption, {20, i.y}, {260, i.y < 200 ? 62.0f : 54.0f}, i.tint, i.press,
               i.y < 200 ? ui::style().headingFont : ui::style().bodyFont);
    auto& follow =
        label(scene, column, "followCaption", "Follow us", {20, 392}, {260, 28}, ui::style().smallFont, true);
    follow.color = color::kMuted;
    button(
        scene, column, "facebookLink", "Facebook", {20, 424}, {125, 48}, ui::style().facebook, [&m] { m.openFbok(); },
        ui::style().smallFont);
    button(
        scene, column, "youtubeLink", "YouTube", {155, 424}, {125, 48}, ui::style().youtube, [&m] { m.openYou(); },
        ui::style().smallFont);
    button(
        scene, column, "quitButton", "Quit", {20, 526}, {260, 54}, color::kGrey, [&m] { m.clsApplc(); },
        ui::style().bodyFont);
}

// The how-to-play panel: touch controls on the left, the keyboard keys (from the game's own key
// table, so they never go out of date) on the right.
void howToPlay(bd::Scene& scene, bd::SceneObject& canvas, menuconl& m) {
    auto& dim = filling(scene, canvas, "howtoPanel");
    paint(dim, "", {0, 0, 0, 0.6f});
    m.howtoPanel = &dim;
    auto& card = panel(scene, dim, "howtoCard", {140, 84}, {1000, 600}, ui::style().dialog);
    auto& title = label(scene, card, "howtoTitle", "How to play", {30, 16}, {600, 48}, ui::style().pageTitleFont, true);
    title.color = color::kAccent;
    auto& text =
        label(scene, card, "howtoText",
              "1. Pick a town, a route and day or night, then press START DRIVE.\n"
              "2. Hold ACCEL to drive. BRAKE slows you and, held at a stop, reverses. The hand brake holds the bus.\n"
              "3. Steer with the on-screen wheel (drag it round) or switch to the left and right buttons.\n"
              "4. At each bus stop, stand still with the DOOR open: every stop pays Rs 100 into the trip.\n"
              "5. Race the rival bus to the checkpoints to earn experience; 40 points open every town.\n"
              "6. Fuel burns by the minute. Buy more at filling stations; an empty tank ends the trip.\n"
              "7. Reach the destination to pay the trip's earnings into your balance, then spend it in the garage.",
              {30, 76}, {560, 440}, ui::style().captionFont);
    text.alignment = bd::TextAnchor::UpperLeft;

    // The key list runs down the card's right side to its foot; its rows close up to fit however
    // many bindings the key table holds.
    const bd::Vec2 keysSize{350, 508};
    auto& keys = panel(scene, card, "howtoKeys", {620, 76}, keysSize, color::kCard);
    auto& keysTitle = label(scene, keys, "howtoKeysTitle", "Keyboard", {16, 8}, {300, 32}, ui::style().bodyFont, true);
    keysTitle.color = color::kAccent;
    const std::vector<bd::Binding>& bindings = busControls().bindings;
    const float top = 44.0f, foot = 8.0f;
    const float row = std::min(27.0f, (keysSize.y - top - foot) / float(std::max<std::size_t>(bindings.size(), 1)));
    float y = top;
    for (const bd::Binding& b : bindings) {
        std::string shown;
        for (const std::string& in : b.inputs)
            if (in.rfind("pad:", 0) != 0) shown += (shown.empty() ? "" : " / ") + in;
        label(scene, keys, "howtoKey", b.label, {16, y}, {200, row - 1.0f}, ui::style().keyFont);
        auto& key = label(scene, keys, "howtoKeyName", shown, {218, y}, {120, row - 1.0f}, ui::style().keyFont, true);
        key.color = {0.72f, 0.85f, 1.0f, 1};
        y += row;
    }
    // The menu has no operation that closes this panel; the button hides it directly.
    button(
        scene, card, "howtoClose", "Got it", {400, 530}, {200, 52}, color::kGreen, [&dim] { dim.setActive(false); },
        ui::style().bodyFont);
    dim.setActive(false);
}

// The settings panel: the player's experience, volume and graphics quality.
void settingsPanel(bd::Scene& scene, bd::SceneObject& canvas, expcolt& settings) {
    auto mixer = bd::AudioMixer::create("menu mixer");
    mixer->exposeVolume("volu", mixer->master());
    settings.sound = mixer;
    auto& dim = filling(scene, canvas, "settingsPanel");
    paint(dim, "", {0, 0, 0, 0.55f});
    settings.showPanel = &dim;
    auto& card = panel(scene, dim, "settingsCard", {390, 140}, {500, 430}, ui::style().dialog);
    auto& title = label(scene, card, "settingsTitle", "Settings", {30, 16}, {300, 44}, ui::style().titleFont, true);
    title.color = color::kAccent;
    // The same rows as the road's settings panel.
    ui::addSettingsRows(scene, card, {35, 80}, settings, card.addComponent<TrafficSetting>());
    button(
        scene, card, "settingsClose", "Close", {150, 350}, {200, 54}, color::kGreen,
        [&settings] { settings.clsPanl(); }, 20.0f);
    dim.setActive(false);
}

// The loading panel with its progress bar, on a canvas above every other.
void loadingPanel(bd::Scene& scene, menuclk& loader) {
    auto& canvas = scene.createObject("loadingCanvas");
    canvas.addComponent<bd::Canvas>().sortingOrder = 10;
    auto& panelObject = filling(scene, canvas, "loadingPanel");
    paint(panelObject, "", ui::style().loadingCover);
    auto& title = label(scene, panelObject, "loadingTitle", "Loading your route...", {340, 280}, {600, 60},
                        ui::style().bigTitleFont, true);
    title.alignment = bd::TextAnchor::MiddleCenter;
    title.color = color::kAccent;
    auto& bar = element(scene, panelObject, "loadingBar", {290, 370}, {700, 28}).addComponent<bd::Slider>();
    bar.interactable = false;
    bar.fillColor = color::kAccent;
    auto& tip =
        label(scene, panelObject, "loadingTip", "Tip: open the door only when the bus stands still in the stop.",
              {240, 420}, {800, 40}, ui::style().captionFont);
    tip.alignment = bd::TextAnchor::MiddleCenter;
    tip.color = color::kMuted;
    loader.loadPla = &panelObject;
    loader.slider = &bar;
    panelObject.setActive(false);
    addLoadFailurePanel(scene, canvas);
}

}  // namespace

void buildMenuScene(bd::Scene& scene) {
    scene.service<bd::EventSystem>();

    // Start routines run in creation order: the starting balance first, then the menu reads it.
    auto& settings = scene.createObject("settings").addComponent<expcolt>();
    auto& m = scene.createObject("menu").addComponent<menuconl>();
    auto& towns = scene.createObject("townSelection").addComponent<twnmenuh>();
    auto& cameras = scene.createObject("garageViews").addComponent<sdelocath>();
    auto& loader = scene.createObject("menuLoader").addComponent<menuclk>();

    GarageRoom room = buildGarageRoom(scene, m, cameras);

    auto& canvas = scene.createObject("menuCanvas");
    canvas.addComponent<bd::Canvas>();
    auto& screen = filling(scene, canvas, "mainScreen");
    mainColumn(scene, screen, m, settings);
    buildTownSelection(scene, screen, towns, loader);
    // The profile bar stays over the menu and the garage; the garage's confirmation and the two
    // panels come after it, so their dim layers cover it too.
    profileBar(scene, canvas, m, settings);
    buildGarageScreen(scene, canvas, m, cameras);
    howToPlay(scene, canvas, m);
    settingsPanel(scene, canvas, settings);
    loadingPanel(scene, loader);

    // The name field takes the stored name once the menu has shown it.
    auto& name = scene.createObject("nameFieldFill").addComponent<NameField>();
    name.field = scene.find("nameField")->getComponent<bd::InputField>();
    name.typed = m.nameTypeLoc;

    // While the garage is open its cameras show and the main screen steps aside.
    auto& follow = scene.createObject("garageFollow").addComponent<FollowPanel>();
    follow.source = m.garagePanel;
    follow.shown = {room.garageRig};
    follow.hidden = {&screen};

    // Last, so every button clicks.
    addMenuSounds(scene, settings.sound);
}

}  // namespace scenes
