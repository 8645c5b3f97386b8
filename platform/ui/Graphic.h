// On-screen drawables: the base Graphic, images and panels, and text labels.
#pragma once

#include <string>

#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace bd {

// Something drawn in its element's rectangle; with raycastTarget it also catches pointers.
class Graphic : public Component {
public:
    Vec4 color{1.0f};
    bool raycastTarget = true;
};

// A filled rectangle, optionally with a built-in shape or an image file.
class Image : public Graphic {
public:
    // Built-in shapes the renderer draws: "" (plain rectangle), "rounded", "circle", "ring",
    // "arrow_left", "arrow_right", "bar", or a shape the scene added (platform/ui/SpriteShapes.h).
    std::string sprite;
    // Optional image file (PNG) under the asset folder; drawn instead of the shape.
    std::string imageFile;
};

enum class TextAnchor {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight
};

// A text label.
class Text : public Graphic {
public:
    Text() { raycastTarget = false; }
    // UTF-8.
    std::string text;
    // Line height in reference pixels.
    float fontSize = 24.0f;
    bool bold = false;
    TextAnchor alignment = TextAnchor::MiddleCenter;
};

}  // namespace bd
