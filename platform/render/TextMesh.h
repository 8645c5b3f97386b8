// Text drawn in the world (the route boards on the bus), facing along its object's -Z.
#pragma once

#include <string>

#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace bd {

class TextMesh : public Component {
public:
    std::string text;
    // Height of a capital letter, metres.
    float characterSize = 0.25f;
    Vec4 color{1.0f, 0.85f, 0.2f, 1.0f};
    // Glows like a lit board at night.
    bool emissive = true;
    // Widest a line may be, metres: a longer text is drawn smaller until it fits (0: no limit).
    float maxWidth = 0.0f;
};

}  // namespace bd
