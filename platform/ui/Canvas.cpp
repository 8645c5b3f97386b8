// Canvas scaling: the screen shows at least the whole reference rectangle, scaled by the smaller of
// the width and height ratios.
#include "platform/ui/Canvas.h"

#include <algorithm>

#include "platform/core/Engine.h"

namespace bd {

Vec2 Canvas::screenSize() const { return Vec2(float(engine().screenWidth()), float(engine().screenHeight())); }

float Canvas::scaleFactor() const {
    // The smaller ratio, so the canvas is never narrower nor lower than the reference: the layout
    // puts rows of controls side by side across the reference width and columns down its height,
    // and a blend of the two ratios made a 4:3 or 16:10 screen narrower than a row (controls off
    // the right edge, the top bar over the speed box). A screen of another shape gains room
    // between the anchored edges instead; at 16:9 nothing changes.
    Vec2 screen = screenSize();
    return std::min(screen.x / referenceResolution.x, screen.y / referenceResolution.y);
}

}  // namespace bd
