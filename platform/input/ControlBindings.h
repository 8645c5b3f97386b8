// The shape of a keyboard and gamepad binding table: each binding names the on-screen controls it
// presses (the first one shown wins) and the inputs that press it. The game hands its table in. Key inputs are SDL key
// names ("W", "Up", "Space"); gamepad inputs are "pad:" plus the SDL controller button or axis name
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
    // Name of the control object the game gave it.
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

// A game's controls: its binding table and the line the help overlay shows under the list (how
// the pointer works the controls).
struct ControlScheme {
    std::vector<Binding> bindings;
    std::string pointerHelp;
};

// The control a SteerLeft or SteerRight target of the table turns (the wheel), or empty.
std::string steeringWheelControl(const std::vector<Binding>& bindings);

// Input name as the help overlay shows it ("pad:a" -> "Pad A", "Up" -> "Up").
std::string inputDisplayName(const std::string& input);

}  // namespace bd
