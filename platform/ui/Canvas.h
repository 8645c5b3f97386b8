// Root of a tree of on-screen elements, scaled from a 1280x720 reference to the screen so that the
// whole reference rectangle fits.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace bd {

class Canvas : public Component {
public:
    Vec2 referenceResolution{1280.0f, 720.0f};
    // Canvases draw in ascending order; later ones are on top and receive touches first.
    int sortingOrder = 0;

    // Screen size in pixels (the engine's).
    Vec2 screenSize() const;
    // Reference pixels to screen pixels.
    float scaleFactor() const;
    // Size of the canvas in reference pixels.
    Vec2 size() const { return screenSize() / scaleFactor(); }
};

}  // namespace bd
