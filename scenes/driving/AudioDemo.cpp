// Audio demo wiring: every control is bound to one operation of sounaudio, musicplh, expcolt or
// loadlev, as the game's own scenes bind theirs.
#include "scenes/driving/AudioDemo.h"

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
#include "platform/ui/Graphic.h"
#include "platform/ui/InputField.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Slider.h"
#include "route/loadlev.h"
#include "route/managergol.h"
#include "scenes/ui/LoadFailurePanel.h"
#include "scenes/SceneList.h"
#include "scenes/driving/SoundLibrary.h"

namespace scenes {

namespace {

const bd::Vec4 kPanelColor{0.08f, 0.1f, 0.14f, 0.85f};
const bd::Vec4 kButtonColor{0.22f, 0.42f, 0.7f, 1.0f};
const bd::Vec4 kLabelColor{1.0f, 1.0f, 1.0f, 1.0f};

// An element with a rectangle at `offset` from its parent's top-left corner, of `size`.
bd::SceneObject& element(bd::Scene& scene, bd::SceneObject& parent, const std::string& name, bd::Vec2 offset,
                         bd::Vec2 size, bd::Vec2 anchor = {0.0f, 1.0f}, bd::Vec2 pivot = {0.0f, 1.0f}) {
    auto& o = scene.createObject(name, &parent);
    // With the default top-left anchor and pivot, x runs right and y runs up, so places inside the
    // parent have a negative y: {10, -64} is 10 to the right and 64 down. A caller that passes
    // another anchor and pivot measures from there instead.
    o.addComponent<bd::RectTransform>().place(anchor, offset, size, pivot);
    return o;
}

// Returns the text component, so a caller can keep a pointer to it for later writing or override
// what is set here, as the horn caption does with its colour.
bd::Text& label(bd::Scene& scene, bd::SceneObject& parent, const std::string& name, const std::string& text,
                bd::Vec2 offset, bd::Vec2 size, float fontSize = 20.0f) {
    auto& t = element(scene, parent, name, offset, size).addComponent<bd::Text>();
    t.text = text;
    t.fontSize = fontSize;
    t.color = kLabelColor;
    t.alignment = bd::TextAnchor::MiddleLeft;
    return t;
}

// Image and Button share one object, while the caption sits on a child stretched over it, so the
// caption follows the button's size. The handler joins the button's click list, so more can be
// added through the returned reference.
bd::Button& button(bd::Scene& scene, bd::SceneObject& parent, const std::string& name, const std::string& caption,
                   bd::Vec2 offset, bd::Vec2 size, std::function<void()> onClick) {
    auto& o = element(scene, parent, name, offset, size);
    auto& image = o.addComponent<bd::Image>();
    image.sprite = "rounded";
    image.color = kButtonColor;
    auto& b = o.addComponent<bd::Button>();
    b.onClick.push_back(std::move(onClick));
    auto& text = scene.createObject(name + " label", &o);
    text.addComponent<bd::RectTransform>().stretch();
    auto& t = text.addComponent<bd::Text>();
    t.text = caption;
    t.fontSize = 18.0f;
    t.color = kLabelColor;
    return b;
}

bd::SceneObject& panel(bd::Scene& scene, bd::SceneObject& parent, const std::string& name, bd::Vec2 offset,
                       bd::Vec2 size, bd::Vec2 anchor = {0.0f, 1.0f}, bd::Vec2 pivot = {0.0f, 1.0f}) {
    auto& o = element(scene, parent, name, offset, size, anchor, pivot);
    auto& image = o.addComponent<bd::Image>();
    image.sprite = "rounded";
    image.color = kPanelColor;
    return o;
}

}  // namespace

// Builds the whole demo under the given canvas: the sound bank and horn, the strip with its horn
// and music rows, the settings panel, then the loading panel and reload button. Components that do
// the work sit on their own objects outside the canvas, so hiding a panel does not deactivate
// them. The click handlers keep references to those components, so the components must live as
// long as the buttons.
void addAudioDemo(bd::Scene& scene, bd::SceneObject& canvasObject) {
    // One mixer for the demo's sounds and music; the volume slider sets its "volu" parameter.
    auto mixer = bd::AudioMixer::create("demo mixer");
    // The bank, the music source and the settings all get this one mixer, which is how a single
    // slider can reach both sounds and music.
    mixer->exposeVolume("volu", mixer->master());

    // Sound bank.
    auto& bank = scene.createObject("soundBank").addComponent<sounaudio>();
    for (const BankSound& s : busSounds()) bank.sound.push_back(sounmanage{s.clip, s.name, s.volume, s.pitch, nullptr});
    bank.musc = mixer;

    // A round horn button on the driving controls, as a real bus has it under the driver's hand.
    auto& hornObject = element(scene, canvasObject, "horn", {690.0f, 100.0f}, {110.0f, 110.0f}, {0.0f, 0.0f},
                               {0.5f, 0.5f});
    // Anchored to the canvas's bottom-left with a centred pivot, so {690, 100} is the middle of
    // the button, which spans 635 to 745 across and 45 to 155 up.
    auto& hornImage = hornObject.addComponent<bd::Image>();
    hornImage.sprite = "circle";
    hornImage.color = {0.95f, 0.75f, 0.15f, 0.95f};
    hornObject.addComponent<bd::Button>().onClick.push_back([&bank] { bank.sounPlay(); });
    label(scene, hornObject, "hornCaption", "HORN", {22.0f, -35.0f}, {80.0f, 40.0f}, 22.0f).color = {0.15f, 0.1f, 0.0f, 1.0f};

    // The sound strip opens from a small button, so it does not cover the road while driving.
    auto& strip = panel(scene, canvasObject, "audioDemo", {10.0f, -70.0f}, {930.0f, 170.0f});
    // The strip starts hidden. Its toggle button hangs on the canvas, not on the strip, or it
    // would vanish with the strip and nothing could open it again.
    strip.setActive(false);
    button(scene, canvasObject, "soundToggle", "Sound & settings", {10.0f, -10.0f}, {200.0f, 50.0f},
           [&strip] { strip.setActive(!strip.activeSelf()); });
    const bd::Vec2 small{105.0f, 44.0f};
    struct Horn {
        const char* name;
        const char* caption;
        void (sounaudio::*op)();
    };
    // Each row pairs a button with a sounaudio method that takes no arguments. A new horn needs
    // only a row here, as long as the strip has room for it.
    const Horn horns[] = {
        {"hornPlain", "Horn", &sounaudio::sounPlay},    {"hornA", "Tune A", &sounaudio::hornSounA},
        {"hornB", "Tune B", &sounaudio::hornSounB},     {"hornC", "Tune C", &sounaudio::hornSounC},
        {"airHorn", "Air horn", &sounaudio::horSoun},   {"brakeHiss", "Brake", &sounaudio::slowSoun},
        {"engineRev", "Rev", &sounaudio::fastSoun},     {"engineRevOff", "Rev off", &sounaudio::fastSounSlo},
    };
    float x = 10.0f;
    for (const Horn& h : horns) {
        // The method pointer is copied because the handler runs long after this local table is
        // gone; capturing `h` by reference would leave it dangling.
        auto op = h.op;
        button(scene, strip, h.name, h.caption, {x, -10.0f}, small, [&bank, op] { (bank.*op)(); });
        // Each step is the button width plus a gap of 8, that is 113. The eighth button starts at
        // 801 and ends at 906, inside the strip's 930, so a ninth would not fit.
        x += small.x + 8.0f;
    }

    // Music player with a path field.
    auto& playerObject = scene.createObject("musicPlayer");
    auto& musicSource = playerObject.addComponent<bd::AudioSource>();
    musicSource.outputAudioMixerGroup = mixer->outputGroup();
    auto& player = playerObject.addComponent<musicplh>();
    auto& fieldObject = element(scene, strip, "songPath", {10.0f, -64.0f}, {420.0f, 44.0f});
    auto& field = fieldObject.addComponent<bd::InputField>();
    field.placeholder = "Song path or file:// URL";
    field.fontSize = 18.0f;
    // The field is read when the button is clicked, so the path typed last is the one opened.
    // OpenFile takes a path; openFile, used by the next button, takes none and differs only in the
    // case of its first letter.
    button(scene, strip, "songOpen", "Open", {438.0f, -64.0f}, small, [&player, &field] { player.OpenFile(field.text()); });
    button(scene, strip, "songDataFolder", "Data song", {551.0f, -64.0f}, small, [&player] { player.openFile(); });
    button(scene, strip, "songReplay", "Replay", {664.0f, -64.0f}, small, [&player] { player.playMusic(); });
    player.txt = &label(scene, strip, "songLabel", "", {10.0f, -116.0f}, {600.0f, 44.0f}, 16.0f);

    // Settings panel, closed at first.
    auto& settingsObject = scene.createObject("settings");
    auto& settings = settingsObject.addComponent<expcolt>();
    settings.sound = mixer;
    auto& settingsPanel = panel(scene, canvasObject, "settingsPanel", {0.0f, 0.0f}, {440.0f, 350.0f}, {0.5f, 0.5f},
                                {0.5f, 0.5f});
    settings.showPanel = &settingsPanel;
    label(scene, settingsPanel, "settingsTitle", "Settings", {20.0f, -10.0f}, {300.0f, 40.0f}, 26.0f);
    label(scene, settingsPanel, "expCaption", "Experience", {20.0f, -56.0f}, {160.0f, 36.0f});
    settings.exp = &label(scene, settingsPanel, "expValue", "0", {190.0f, -56.0f}, {200.0f, 36.0f});
    label(scene, settingsPanel, "volumeCaption", "Volume (dB)", {20.0f, -104.0f}, {160.0f, 36.0f});
    auto& volume = element(scene, settingsPanel, "volume", {190.0f, -108.0f}, {230.0f, 28.0f}).addComponent<bd::Slider>();
    volume.minValue = bd::AudioMixerGroup::kMinDb;  // silent at the left end
    volume.maxValue = 0.0f;                         // unchanged at the right end
    // Starts at 0 dB, the top of the range, without calling the change listeners.
    volume.setValueWithoutNotify(0.0f);
    volume.onValueChanged.push_back([&settings](float v) { settings.changeVol(v); });
    settings.volumeSlider = &volume;
    label(scene, settingsPanel, "qualityCaption", "Graphics", {20.0f, -152.0f}, {160.0f, 36.0f});
    const char* levels[] = {"Low", "Medium", "High"};
    for (int i = 0; i < 3; ++i) {
        // Buttons start at 140, 235 and 330, the last ending at 418 in a panel 440 wide. The mark
        // is 60 wide under a button of 88, so an inset of 14 centres it.
        const float x = 140.0f + 95.0f * float(i);
        button(scene, settingsPanel, std::string("quality") + levels[i], levels[i], {x, -150.0f}, {88.0f, 40.0f},
               [&settings, i] { settings.changeGrc(i); });
        // A bar under the level in use.
        auto& mark = element(scene, settingsPanel, std::string("qualityMark") + levels[i], {x + 14.0f, -193.0f},
                             {60.0f, 5.0f});
        auto& bar = mark.addComponent<bd::Image>();
        bar.color = {0.95f, 0.75f, 0.15f, 1.0f};
        bar.raycastTarget = false;
        // Marks are added in level order, so the mark at index i belongs to the button that calls
        // changeGrc(i). Keep both in step when levels change.
        settings.qualityMarks.push_back(&mark);
    }
    label(scene, settingsPanel, "trafficCaption", "Traffic", {20.0f, -206.0f}, {120.0f, 36.0f});
    auto& traffic = settingsObject.addComponent<TrafficSetting>();
    const char* densities[] = {"Off", "Light", "Normal", "Heavy"};
    for (int i = 0; i < 4; ++i) {
        // Four buttons from 110 in steps of 78 also end at 418; an inset of 7 centres the 60 wide
        // mark under 74.
        const float x = 110.0f + 78.0f * float(i);
        button(scene, settingsPanel, std::string("traffic") + densities[i], densities[i], {x, -204.0f}, {74.0f, 40.0f},
               [&traffic, i] { traffic.choose(i); });
        auto& mark = element(scene, settingsPanel, std::string("trafficMark") + densities[i], {x + 7.0f, -247.0f},
                             {60.0f, 5.0f});
        auto& bar = mark.addComponent<bd::Image>();
        bar.color = {0.95f, 0.75f, 0.15f, 1.0f};
        bar.raycastTarget = false;
        // The same order rule holds here: mark i goes with choose(i).
        traffic.marks.push_back(&mark);
    }
    button(scene, settingsPanel, "settingsClose", "Close", {160.0f, -290.0f}, {120.0f, 44.0f},
           [&settings] { settings.clsPanl(); });
    settingsPanel.setActive(false);
    button(scene, strip, "settingsOpen", "Settings", {777.0f, -64.0f}, small, [&settings] { settings.showPan(); });

    // Loading panel and the reload control.
    auto& loadingPanel = scene.createObject("loadingPanel", &canvasObject);
    loadingPanel.addComponent<bd::RectTransform>().stretch();
    loadingPanel.addComponent<bd::Image>().color = bd::Vec4(0.02f, 0.03f, 0.05f, 0.92f);
    auto& loadingText = element(scene, loadingPanel, "loadingText", {0.0f, 40.0f}, {400.0f, 50.0f}, {0.5f, 0.5f},
                                {0.5f, 0.5f})
                            .addComponent<bd::Text>();
    loadingText.text = "Loading...";
    loadingText.fontSize = 32.0f;
    loadingText.color = kLabelColor;
    auto& bar = element(scene, loadingPanel, "loadingBar", {0.0f, -20.0f}, {600.0f, 26.0f}, {0.5f, 0.5f}, {0.5f, 0.5f})
                    .addComponent<bd::Slider>();
    // The bar only displays progress, so the player must not be able to drag it.
    bar.interactable = false;
    loadingPanel.setActive(false);
    addLoadFailurePanel(scene, canvasObject);
    auto& loader = scene.createObject("loader").addComponent<loadlev>();
    loader.loadPla = &loadingPanel;
    loader.slider = &bar;
    button(scene, strip, "reloadScene", "Reload", {777.0f, -116.0f}, small, [&loader] {
        // The scene index is asked for at each click. A negative index means there is no listed
        // scene to reload, so the test track is loaded instead; index 2, for example, reloads
        // scene 2.
        const int current = loader.engine().currentSceneIndex();
        loader.loadlevel(current >= 0 ? current : kTestTrackScene);
    });

    // The advert manager lowers the flag that loadlev raises.
    if (scene.findAll<managergol>().empty()) scene.createObject("adverts").addComponent<managergol>();
}

}  // namespace scenes
