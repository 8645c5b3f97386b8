// Helpers of the binding table: the wheel it steers, input names for the help overlay.
#include "platform/input/ControlBindings.h"

#include <cctype>

namespace bd {

// Answers two questions about a binding table: which control steering drags, namely the first
// target in table order that isn't a plain press, and what short label an input name gets on
// screen.
std::string steeringWheelControl(const std::vector<Binding>& bindings) {
    for (const Binding& b : bindings)
        for (const ControlTarget& t : b.targets)
            if (t.action != ControlAction::Press) return t.control;
    return "";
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
    // D-pad names keep their direction, so "pad:dpup" gives "Pad d-pad up"; names that match
    // nothing here are upper-cased below.
    if (name.rfind("dp", 0) == 0) return "Pad d-pad " + name.substr(2);
    for (char& c : name) c = char(std::toupper((unsigned char)c));
    return "Pad " + name;
}

}  // namespace bd
