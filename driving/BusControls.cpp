// The bus's key and gamepad bindings.
#include "driving/BusControls.h"

// Builds the whole key map afresh on each call and returns it by value, with no state kept between
// calls. A row joins a label and its key and pad names to one or more on-screen controls, named by
// plain strings that the compiler can't check against the scene.
bd::ControlScheme busControls() {
    using A = bd::ControlAction;
    bd::ControlScheme scheme;
    // No key or pad input appears in two rows, so a press belongs to one row; keep that when
    // adding one. A row may name several controls: steering left lists the wheel with a SteerLeft
    // action and also the steerLeft button, which needs no action. The confirming or resuming
    // control stands before the one that opens its panel, as resetConfirm before resetButton. The
    // rows from the autopilot down have keyboard keys only.
    scheme.bindings = {
        {"Accelerate", {"W", "Up", "pad:righttrigger"}, {{"accelerator"}}},
        {"Brake / reverse", {"S", "Down", "pad:lefttrigger"}, {{"brake"}}},
        {"Hand brake", {"Space", "pad:a"}, {{"handbrake"}}},
        {"Steer left", {"A", "Left", "pad:leftx-"}, {{"steerwheel", A::SteerLeft}, {"steerLeft"}}},
        {"Steer right", {"D", "Right", "pad:leftx+"}, {{"steerwheel", A::SteerRight}, {"steerRight"}}},
        {"Reset bus (twice to confirm)", {"R", "pad:back"}, {{"resetConfirm"}, {"resetButton"}}},
        {"Next camera", {"C", "pad:y"}, {{"camera0"}, {"camera1"}, {"camera2"}}},
        {"Left indicator", {"Q", "pad:leftshoulder"}, {{"indicatorLeft"}}},
        {"Right indicator", {"E", "pad:rightshoulder"}, {{"indicatorRight"}}},
        {"Head lamps", {"L", "pad:dpup"}, {{"headLamps"}}},
        {"Fog lamps", {"F", "pad:dpdown"}, {{"fogLamps"}}},
        {"Door", {"O", "pad:x"}, {{"door"}}},
        {"Horn", {"B", "pad:b"}, {{"horn"}}},
        // The same key closes the pause menu (its Resume) as opened it.
        {"Pause / resume", {"Escape", "P", "pad:start"}, {{"pauseResume"}, {"pause"}}},
        {"Autopilot on / off", {"Tab"}, {{"autopilot"}}},
        {"Minimap on / off", {"M"}, {{"mapToggle"}}},
        {"Cockpit front view", {"1"}, {{"viewFront"}}},
        {"Cockpit side view", {"2"}, {{"viewSide"}}},
        {"Cockpit back view", {"3"}, {{"viewBack"}}},
        {"Cockpit look-around off / on", {"V"}, {{"lookAround"}}},
    };
    // Dragging and holding have no row in the bindings, so this text is the scheme's only mention
    // of them.
    scheme.pointerHelp = "Mouse or finger: drag the wheel, hold the pedals";
    return scheme;
}
