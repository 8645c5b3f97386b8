// The driving scene's sound and settings: every control bound to one operation of sounaudio,
// musicplh, expcolt, TrafficSetting or loadlev.
#include "scenes/driving/SoundAndSettings.h"

#include <functional>
#include <string>

#include "equipment/TrafficSetting.h"
#include "equipment/expcolt.h"
#include "equipment/musicplh.h"
#include "equipment/sounaudio.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Engine.h"
#include "platform/core/Scene.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/InputField.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Slider.h"
#include "route/loadlev.h"
#include "route/managergol.h"
#include "scenes/SceneList.h"
#include "scenes/driving/SoundLibrary.h"
#include "scenes/ui/LoadFailurePanel.h"
#include "scenes/ui/SettingsSections.h"
#include "scenes/ui/UiKit.h"

namespace scenes {

namespace {

using bd::Vec2;

// Four buttons of this width with 8 between them fill 4 * 82 + 3 * 8 = 352, the width that
// headings and the song field also use, so changing it breaks the left column's alignment.
const Vec2 kSmall{82.0f, 40.0f};
// Holds two columns: the left runs from x = 30 to 382, the right starts at 410. The Reload button
// ends at 830 by 402, just inside the lower right corner.
const Vec2 kPanelSize{860.0f, 420.0f};

// A section heading in the panel.
void heading(bd::Scene& scene, bd::SceneObject& panel, const char* name, const char* text, Vec2 topLeft) {
    const ui::UiStyle& look = ui::style();
    ui::label(
        scene, panel, name, text, ui::fromTopLeft(topLeft, {352, 30}),
        {.fontSize = look.headingFont, .bold = true, .alignment = bd::TextAnchor::MiddleLeft, .color = look.accent});
}

// Horns and engine sounds, two rows of four.
void hornSection(bd::Scene& scene, bd::SceneObject& panel, sounaudio& bank, Vec2 topLeft) {
    heading(scene, panel, "hornsHeading", "Horns", topLeft);
    struct Horn {
        const char* name;
        const char* caption;
        void (sounaudio::*op)();
    };
    // The order here is the order on screen, filled left to right and then down.
    const Horn horns[] = {
        {"hornPlain", "Horn", &sounaudio::sounPlay},  {"hornA", "Tune A", &sounaudio::hornSounA},
        {"hornB", "Tune B", &sounaudio::hornSounB},   {"hornC", "Tune C", &sounaudio::hornSounC},
        {"airHorn", "Air horn", &sounaudio::horSoun}, {"brakeHiss", "Brake", &sounaudio::slowSoun},
        {"engineRev", "Rev", &sounaudio::fastSoun},   {"engineRevOff", "Rev off", &sounaudio::fastSounSlo},
    };
    for (std::size_t i = 0; i < std::size(horns); ++i) {
        // Copied out of the table because the table is local and gone by the time the button is
        // pressed.
        auto op = horns[i].op;
        // Column is i % 4 and row is the whole-number i / 4, divided before the cast so that it
        // stays a row index. For i = 5 that is column 1, row 1: 90 across and 36 + 46 = 82 down.
        // The second row ends 122 below the section's top.
        const Vec2 at = topLeft + Vec2(float(i % 4) * (kSmall.x + 8.0f), 36.0f + float(i / 4) * (kSmall.y + 6.0f));
        ui::button(
            scene, panel, horns[i].name, horns[i].caption, ui::fromTopLeft(at, kSmall), ui::style().button,
            [&bank, op] { (bank.*op)(); }, ui::style().smallFont);
    }
}

// The music player: a path field, open, the data folder's song, replay, and what plays.
musicplh& musicSection(bd::Scene& scene, bd::SceneObject& panel, const bd::AudioMixerPtr& mixer, Vec2 topLeft) {
    const ui::UiStyle& look = ui::style();
    heading(scene, panel, "musicHeading", "Music", topLeft);
    auto& playerObject = scene.createObject("musicPlayer");
    auto& source = playerObject.addComponent<bd::AudioSource>();
    // Sends the song into the shared mixer; without this the volume slider's parameter would not
    // reach it.
    source.outputAudioMixerGroup = mixer->outputGroup();
    auto& player = playerObject.addComponent<musicplh>();
    auto& field = ui::element(scene, panel, "songPath", ui::fromTopLeft(topLeft + Vec2(0, 36), {352, 40}))
                      .addComponent<bd::InputField>();
    field.placeholder = "Song path or file:// URL";
    field.fontSize = look.captionFont;
    const Vec2 row = topLeft + Vec2(0, 84);
    const Vec2 size{112, 40};
    // The field is read at the press, so the text typed by then is what opens. OpenFile takes that
    // path, while openFile, used by the next button and differing only in case, takes none.
    ui::button(
        scene, panel, "songOpen", "Open", ui::fromTopLeft(row, size), look.button,
        [&player, &field] { player.OpenFile(field.text()); }, look.smallFont);
    ui::button(
        scene, panel, "songDataFolder", "Data song", ui::fromTopLeft(row + Vec2(120, 0), size), look.button,
        [&player] { player.openFile(); }, look.smallFont);
    ui::button(
        scene, panel, "songReplay", "Replay", ui::fromTopLeft(row + Vec2(240, 0), size), look.button,
        [&player] { player.playMusic(); }, look.smallFont);
    // The player keeps the address of this label, which starts empty, so the label must live as
    // long as the player does.
    player.txt = &ui::label(scene, panel, "songLabel", "", ui::fromTopLeft(topLeft + Vec2(0, 130), {352, 30}),
                            {.fontSize = look.tinyFont, .alignment = bd::TextAnchor::MiddleLeft, .color = look.muted});
    return player;
}

// The loading panel and the loader behind it, on a canvas above every other.
void loading(bd::Scene& scene, SoundAndSettings& made) {
    const ui::UiStyle& look = ui::style();
    auto& canvas = scene.createObject("loadingCanvas");
    canvas.addComponent<bd::Canvas>().sortingOrder = 10;
    auto& panel = ui::filling(scene, canvas, "loadingPanel");
    ui::paint(panel, "", look.loading);
    ui::label(scene, panel, "loadingText", "Loading...", ui::at({0.5f, 0.5f}, {0, 40}, {400, 50}),
              {.fontSize = look.bigTitleFont, .color = look.text});
    auto& bar =
        ui::element(scene, panel, "loadingBar", ui::at({0.5f, 0.5f}, {0, -20}, {600, 26})).addComponent<bd::Slider>();
    // The bar only shows progress, so the player must not be able to drag it.
    bar.interactable = false;
    bar.fillColor = look.accent;
    panel.setActive(false);
    // Placed on the canvas and not inside the loading panel, so hiding that panel does not hide
    // this one too.
    addLoadFailurePanel(scene, canvas);
    // The loader has an object of its own, outside the panel it is given, so it stays active while
    // the panel is hidden.
    auto& loader = scene.createObject("loader").addComponent<loadlev>();
    loader.loadPla = &panel;
    loader.slider = &bar;
    made.loader = &loader;
    made.loadingPanel = &panel;
    made.loadingBar = &bar;
}

}  // namespace

// The order of the steps matters: the mixer comes first because the bank, the music source and the
// settings all take it, and the loader must exist before the Reload button copies its pointer. The
// result holds plain pointers to objects created in the scene, so it is of use only while they
// exist.
SoundAndSettings buildSoundAndSettings(bd::Scene& scene, bd::SceneObject& controls, bd::SceneObject& panels) {
    const ui::UiStyle& look = ui::style();
    SoundAndSettings made;
    // One mixer for the horns and the music; the volume slider sets its "volu" parameter.
    auto mixer = bd::AudioMixer::create("driving mixer");
    mixer->exposeVolume("volu", mixer->master());

    auto& bank = scene.createObject("soundBank").addComponent<sounaudio>();
    // The clips are synthesised on the first call of busSounds() and shared after that, so a later
    // build only copies the entries.
    for (const BankSound& s : busSounds()) bank.sound.push_back(sounmanage{s.clip, s.name, s.volume, s.pitch, nullptr});
    bank.musc = mixer;
    made.soundBank = &bank;

    // A round horn button on the driving controls, as a real bus has it under the driver's hand.
    auto& horn = ui::element(scene, controls, "horn", ui::at({0.0f, 0.0f}, {690, 100}, {110, 110}));
    ui::paint(horn, "circle", look.horn);
    horn.addComponent<bd::Button>().onClick.push_back([&bank] { bank.sounPlay(); });
    ui::caption(scene, horn, "hornCaption", "HORN", {.fontSize = look.messageFont, .color = look.dark});
    made.horn = &horn;

    // The panel, closed at first; its button opens and closes it.
    auto& settingsObject = scene.createObject("settings");
    auto& settings = settingsObject.addComponent<expcolt>();
    settings.sound = mixer;
    auto& traffic = settingsObject.addComponent<TrafficSetting>();
    // The button actions below copy this pointer, as they run long after this function has
    // returned.
    expcolt* s = &settings;
    const ui::TitledPanel p = ui::titledPanel(
        scene, panels, "settingsPanel", "Sound & settings", ui::at({0.5f, 0.5f}, {0, 0}, kPanelSize),
        [s] { s->clsPanl(); }, look.hudPanel, "settingsClose");
    // The close action above was made before this is set, which works because it runs only on a
    // press.
    settings.showPanel = p.panel;
    hornSection(scene, *p.panel, bank, {30, 70});
    made.music = &musicSection(scene, *p.panel, mixer, {30, 220});
    heading(scene, *p.panel, "settingsHeading", "Settings", {410, 70});
    ui::addSettingsRows(scene, *p.panel, {410, 106}, settings, traffic);
    // Hidden only once it is filled. The button that opens it sits under the controls, so it stays
    // within reach.
    p.panel->setActive(false);
    made.settings = &settings;
    made.settingsPanel = p.panel;
    ui::button(
        scene, controls, "soundToggle", "Sound & settings", ui::fromTopLeft({10, 10}, {200, 50}), look.button,
        [s] {
            // Asks the panel itself and keeps no flag, so the toggle stays right after the panel's
            // own close button was used.
            if (s->showPanel && s->showPanel->activeSelf())
                s->clsPanl();
            else
                s->showPan();
        },
        look.captionFont);

    // Fills in the loader pointer that the next line reads.
    loading(scene, made);
    loadlev* loader = made.loader;
    ui::button(
        scene, *p.panel, "reloadScene", "Reload", ui::fromTopLeft({690, 362}, {140, 40}), look.grey,
        [loader] {
            // Read at the press, not while building. A negative index means no current scene in
            // the list, and the test track is loaded instead; index 0 is a valid scene and is
            // reloaded as it is.
            const int current = loader->engine().currentSceneIndex();
            loader->loadlevel(current >= 0 ? current : kTestTrackScene);
        },
        look.smallFont);

    // The advert manager lowers the flag that loadlev raises.
    if (scene.findAll<managergol>().empty()) scene.createObject("adverts").addComponent<managergol>();
    return made;
}

}  // namespace scenes
