// Rectangle placement of an on-screen element: anchors in its parent's rectangle, a pivot, an offset,
// a size, a rotation about the screen normal and a scale, laid out against the canvas's reference
// resolution and scaled to the screen.
//
// Screen coordinates are pixels with the origin at the bottom-left corner and y up. Rotation is in
// degrees, counter-clockwise on screen for positive values.
#pragma once

#include <array>

#include <glm/mat3x3.hpp>

#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace bd {

class Canvas;

class RectTransform : public Component {
public:
    // Where the rectangle's corners sit in the parent rectangle, 0..1 on each axis.
    Vec2 anchorMin{0.5f};
    Vec2 anchorMax{0.5f};
    // The rectangle's own origin, 0..1 on each axis (0.5, 0.5 is the centre).
    Vec2 pivot{0.5f};
    // Offset of the pivot from the anchor point, reference pixels.
    Vec2 anchoredPosition{0.0f};
    // Size added to the anchors' span, reference pixels (the size itself when the anchors meet).
    Vec2 sizeDelta{100.0f};
    // Rotation about the screen normal, degrees, counter-clockwise positive.
    float rotation = 0.0f;
    Vec2 scale{1.0f};

    // Places the element with both anchors at `anchor`, its pivot at `pivotAt`, `offset` from the
    // anchor and of `size` (reference pixels).
    void place(Vec2 anchor, Vec2 offset, Vec2 size, Vec2 pivotAt = Vec2(0.5f));
    // Stretches the element over its whole parent with `inset` reference pixels of margin.
    void stretch(float inset = 0.0f);

    // Size in reference pixels.
    Vec2 size() const;
    // Matrix from this rectangle's own units (origin at the pivot) to screen pixels.
    glm::mat3 toScreen() const;
    // The pivot's position on the screen, pixels.
    Vec2 screenPivot() const;
    // Corners on the screen: bottom-left, bottom-right, top-right, top-left.
    std::array<Vec2, 4> screenCorners() const;
    // A screen point in this rectangle's own units (origin at the pivot).
    Vec2 screenToLocal(Vec2 screenPoint) const;
    // True when a screen point lies inside the (possibly rotated) rectangle.
    bool contains(Vec2 screenPoint) const;
    // Lower-left and upper-right corners in own units.
    Vec2 localMin() const { return -pivot * size(); }
    Vec2 localMax() const { return (Vec2(1.0f) - pivot) * size(); }

    // The canvas this element is laid out on (nearest up the hierarchy), or null.
    Canvas* canvas() const;
    // The parent element's rectangle transform, or null at the top of a canvas.
    RectTransform* parentRect() const;
};

}  // namespace bd
