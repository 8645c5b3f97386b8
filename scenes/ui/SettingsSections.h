// The settings every settings panel holds, built once for the menu and the road: the player's
// experience, the volume, the graphics level and the traffic, each a named row with the option in
// use marked. The rows are laid out from a top-left corner in the panel that holds them.
#pragma once

#include "platform/core/Math.h"

namespace bd {
class Scene;
class SceneObject;
}  // namespace bd
class expcolt;
class TrafficSetting;

namespace scenes::ui {

// Width the rows take, reference pixels.
inline constexpr float kSettingsRowsWidth = 430.0f;
// Height the rows take.
inline constexpr float kSettingsRowsHeight = 250.0f;

// Adds the rows to `panel` with their top-left corner at `topLeft` (from the panel's top-left),
// bound to `settings` and `traffic`: "expValue", the "volume" slider, "qualityLow".."qualityHigh"
// and "trafficOff".."trafficHeavy", with their captions and marks.
void addSettingsRows(bd::Scene& scene, bd::SceneObject& panel, bd::Vec2 topLeft, expcolt& settings,
                     TrafficSetting& traffic);

}  // namespace scenes::ui
