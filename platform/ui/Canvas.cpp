// Canvas scaling: a logarithmic blend of the width and height ratios.
#include "platform/ui/Canvas.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Engine.h"

namespace bd {

Vec2 Canvas::screenSize() const { return Vec2(float(engine().screenWidth()), float(engine().screenHeight())); }

float Canvas::scaleFactor() const {
    Vec2 screen = screenSize();
    float logW = std::log2(screen.x / referenceResolution.x);
    float logH = std::log2(screen.y / referenceResolution.y);
    float m = std::clamp(matchWidthOrHeight, 0.0f, 1.0f);
    return std::exp2(logW + (logH - logW) * m);
}

}  // namespace bd
