// The driving HUD shared by the test track and the island: speed label, the three pedals, the
// steering wheel and side-button panels, and the reset button with its panel. Every control is a
// UI object named after its control name; positions are on the 1280x720 reference. The HUD has
// three layers: the controls and messages, the panels above them (they take the touches first),
// and the pause menu above the panels.
#pragma once

#include <string>

#include "platform/core/Math.h"

namespace bd {
class Image;
class Scene;
class SceneObject;
class Text;
}  // namespace bd
class VELK_CarController;
class VELK_VButton;
class steeringwhl;
class sidebuttonh;

namespace scenes {

struct DrivingHud {
    // The controls, readouts and messages.
    bd::SceneObject* canvas = nullptr;
    // The panels that open over the road (reset, refuel, game over, trip complete, settings).
    bd::SceneObject* panels = nullptr;
    // The pause menu, above every panel.
    bd::SceneObject* pauseLayer = nullptr;
    bd::Text* speedText = nullptr;
    VELK_VButton* accelerator = nullptr;
    VELK_VButton* brake = nullptr;
    VELK_VButton* handbrake = nullptr;
    // The on-screen wheel ("steerwheel") and the panel holding the side buttons ("sideButtons").
    bd::SceneObject* wheelPanel = nullptr;
    steeringwhl* wheel = nullptr;
    bd::SceneObject* sidePanel = nullptr;
    sidebuttonh* sideButtons = nullptr;
    bd::SceneObject* resetPanel = nullptr;
    bd::SceneObject* resetButton = nullptr;
};

// Builds the HUD canvas (and the scene's event system) and wires its controls to `controller`.
DrivingHud buildDrivingHud(bd::Scene& scene, VELK_CarController& controller);

// Short forms of the UI kit's element, face and filling label (scenes/ui/UiKit) for the HUD's
// builders: a UI object under `parent` anchored at `anchor` (0..1 of the parent), centred `offset`
// from it.
bd::SceneObject& hudElement(bd::Scene& scene, bd::SceneObject& parent, const std::string& name, bd::Vec2 anchor,
                            bd::Vec2 offset, bd::Vec2 size);
// Gives `o` an image of `sprite` tinted by `color`.
bd::Image& hudImage(bd::SceneObject& o, const char* sprite, bd::Vec4 color = bd::Vec4(1.0f));
// A bold text filling `parent`.
bd::Text& hudLabel(bd::Scene& scene, bd::SceneObject& parent, const std::string& name, const std::string& text,
                   float fontSize);

}  // namespace scenes
