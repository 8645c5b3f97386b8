// Default key and gamepad bindings for the driving controls.
#include "platform/input/ControlBindings.h"

#include <cctype>

namespace bd {

std::vector<Binding> defaultBindings() {
    using A = ControlAction;
    return {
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
        {"Pause", {"Escape", "P", "pad:start"}, {{"pause"}}},
        {"Autopilot on / off", {"Tab"}, {{"autopilot"}}},
        {"Minimap on / off", {"M"}, {{"mapToggle"}}},
        {"Cockpit front view", {"1"}, {{"viewFront"}}},
        {"Cockpit side view", {"2"}, {{"viewSide"}}},
        {"Cockpit back view", {"3"}, {{"viewBack"}}},
        {"Cockpit look-around off / on", {"V"}, {{"lookAround"}}},
    };
}

std::string inputDisplayName(const std::string& input) {
    if (input.rfind("pad:", 0) != 0) return input;
    std::string name = input.substr(4);
    if (name == "righttrigger") return "Pad RT";
    if (name == "lefttrigger") return "Pad LT";
    if (name == "leftshoulder") return "Pad LB";
    if (name == "rightshoulder") return "Pad RB";
    if (name == "leftx-") return "Pad stick left";
    if (name == "leftx+") return "Pad stick right";
    if (name.rfind("dp", 0) == 0) return "Pad d-pad " + name.substr(2);
    for (char& c : name) c = char(std::toupper((unsigned char)c));
    return "Pad " + name;
}

}  // namespace bd
