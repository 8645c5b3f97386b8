// The settings rows: experience, volume, graphics and traffic.
#include "scenes/ui/SettingsSections.h"

#include "equipment/TrafficSetting.h"
#include "equipment/expcolt.h"
#include "platform/audio/AudioMixer.h"
#include "platform/core/SceneObject.h"
#include "platform/ui/Slider.h"
#include "scenes/ui/UiKit.h"

namespace scenes::ui {

// Lays out four rows at fixed heights below topLeft, captions in a 110-pixel column and controls
// to its right. Each control calls straight into settings or traffic, and those two get pointers
// back to the value label, slider and option marks they have to update. Both must therefore
// outlive the panel's controls.
void addSettingsRows(bd::Scene& scene, bd::SceneObject& panel, bd::Vec2 topLeft, expcolt& settings,
                     TrafficSetting& traffic) {
    const UiStyle& look = style();
    const float captionWidth = 110.0f;
    auto caption = [&](const char* name, const char* text, float y) {
        label(scene, panel, name, text, fromTopLeft(topLeft + bd::Vec2(0, y), {captionWidth, 40}),
              {.fontSize = look.bodyFont, .bold = true, .alignment = bd::TextAnchor::MiddleLeft});
    };
    const bd::Vec2 controls = topLeft + bd::Vec2(captionWidth, 0);

    caption("expCaption", "Experience", 0);
    settings.exp = &label(
        scene, panel, "expValue", "0", fromTopLeft(controls + bd::Vec2(10, 0), {200, 40}),
        {.fontSize = look.headingFont, .bold = true, .alignment = bd::TextAnchor::MiddleLeft, .color = look.accent});

    caption("volumeCaption", "Volume", 56);
    auto& volume =
        element(scene, panel, "volume", fromTopLeft(controls + bd::Vec2(10, 62), {290, 28})).addComponent<bd::Slider>();
    volume.minValue = bd::AudioMixerGroup::kMinDb;  // silent at the left end
    volume.maxValue = 0.0f;                         // full volume at the right end
    // Zero is the right end of the range. The quiet setter leaves the change handlers out, so
    // building the row does not alter the volume.
    volume.setValueWithoutNotify(0.0f);
    volume.fillColor = look.accent;
    volume.onValueChanged.push_back([&settings](float v) { settings.changeVol(v); });
    settings.volumeSlider = &volume;

    caption("qualityCaption", "Graphics", 116);
    expcolt* s = &settings;
    // The marks come back in option order, so mark 0 belongs to "Low", the option that calls
    // changeGrc(0).
    settings.qualityMarks =
        optionRow(scene, panel, "quality", "qualityMark", {"Low", "Medium", "High"},
                  fromTopLeft(controls + bd::Vec2(0, 116), {96, 40}), 104, [s](int i) { s->changeGrc(i); });

    caption("trafficCaption", "Traffic", 186);
    TrafficSetting* t = &traffic;
    // Buttons 76 wide at steps of 80 leave gaps of 4, and the four end 3 * 80 + 76 = 316 pixels
    // from the controls' left edge.
    traffic.marks = optionRow(scene, panel, "traffic", "trafficMark", {"Off", "Light", "Normal", "Heavy"},
                              fromTopLeft(controls + bd::Vec2(0, 186), {76, 40}), 80, [t](int i) { t->choose(i); });
}

}  // namespace scenes::ui
