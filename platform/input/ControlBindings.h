// The table of keyboard and gamepad bindings: each binding names the on-screen controls it presses
// (the first one shown wins) and the inputs that press it. Key inputs are SDL key names ("W",
// "Up", "Space"); gamepad inputs are "pad:" plus the SDL controller button or axis name
// ("pad:a", "pad:righttrigger", "pad:leftx-" for the stick pushed left).
#pragma once

#include <string>
#include <vector>

namespace bd {

enum class ControlAction {
    // Pointer down on the control while the input is held, pointer up on release.
    Press,
    // Turn the steering wheel control by dragging round its centre, left or right.
    SteerLeft,
    SteerRight,
};

struct ControlTarget {
    // Name of the control object ("accelerator", "steerwheel", ...).
    std::string control;
    ControlAction action = ControlAction::Press;
};

struct Binding {
    // What the binding does, for the help overlay ("Accelerate").
    std::string label;
    // Inputs that press it, in the order the help overlay lists them.
    std::vector<std::string> inputs;
    // Controls tried in order; the first one shown on screen is pressed.
    std::vector<ControlTarget> targets;
};

// Every driving control and the cockpit controls, on keyboard and gamepad.
std::vector<Binding> defaultBindings();

// Input name as the help overlay shows it ("pad:a" -> "Pad A", "Up" -> "Up").
std::string inputDisplayName(const std::string& input);

}  // namespace bd
