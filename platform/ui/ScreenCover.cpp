// Looks through the shown graphics for one full-screen, nearly opaque plain image.
#include "platform/ui/ScreenCover.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"

namespace bd {

bool ScreenCover::hidesScene(Scene& scene, int width, int height) {
    EventSystem* events = scene.findService<EventSystem>();
    if (!events || width <= 0 || height <= 0) return false;
    for (const Graphic* g : events->graphicsInDrawOrder()) {
        const auto* image = dynamic_cast<const Image*>(g);
        if (!image || !image->enabled || image->color.a < kHidingAlpha) continue;
        if (!image->sprite.empty() || !image->imageFile.empty()) continue;  // shapes and pictures may show gaps
        if (image->object().getComponent<Button>()) continue;               // a button's tint may fade it
        const RectTransform* rect = image->object().getComponent<RectTransform>();
        if (!rect) continue;
        const auto c = rect->screenCorners();
        // Square to the screen (not turned) and reaching past every edge.
        const bool square = std::abs(c[0].y - c[1].y) < 0.5f && std::abs(c[0].x - c[3].x) < 0.5f;
        const float left = std::min(c[0].x, c[2].x), right = std::max(c[0].x, c[2].x);
        const float bottom = std::min(c[0].y, c[2].y), top = std::max(c[0].y, c[2].y);
        if (square && left <= 0.5f && bottom <= 0.5f && right >= float(width) - 0.5f && top >= float(height) - 0.5f)
            return true;
    }
    return false;
}

}  // namespace bd
