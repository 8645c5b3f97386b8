// Rectangle layout maths in 2D affine matrices.
#include "platform/ui/RectTransform.h"

#include <cmath>

#include "platform/core/SceneObject.h"
#include "platform/ui/Canvas.h"

namespace bd {

namespace {
// Lays out rectangles by recursion up the hierarchy: size and screen matrix are worked out from
// the parent rectangle at each call, ending at the canvas or, without one, at a 1280 by 720 area
// at scale 1. Corners, pivot position and hit tests all derive from that one matrix. No result is
// cached, so a changed field takes effect at the next query.
glm::mat3 translate2(Vec2 t) {
    glm::mat3 m(1.0f);
    // glm matrices are indexed by column, so the third column holds the translation.
    m[2] = glm::vec3(t, 1.0f);
    return m;
}
glm::mat3 rotate2(float degrees) {
    float r = glm::radians(degrees), c = std::cos(r), s = std::sin(r);
    glm::mat3 m(1.0f);
    m[0] = glm::vec3(c, s, 0.0f);
    m[1] = glm::vec3(-s, c, 0.0f);
    return m;
}
glm::mat3 scale2(Vec2 s) {
    glm::mat3 m(1.0f);
    m[0][0] = s.x;
    m[1][1] = s.y;
    return m;
}
}  // namespace

void RectTransform::place(Vec2 anchor, Vec2 offset, Vec2 sz, Vec2 pivotAt) {
    anchorMin = anchorMax = anchor;
    anchoredPosition = offset;
    sizeDelta = sz;
    pivot = pivotAt;
}

void RectTransform::stretch(float inset) {
    anchorMin = Vec2(0.0f);
    anchorMax = Vec2(1.0f);
    pivot = Vec2(0.5f);
    anchoredPosition = Vec2(0.0f);
    // Negative because sizeDelta adds to the anchors' span: an inset of 10 in a parent 200 wide
    // gives 200 - 20 = 180.
    sizeDelta = Vec2(-2.0f * inset);
}

RectTransform* RectTransform::parentRect() const {
    for (SceneObject* p = object().parent(); p; p = p->parent()) {
        // Tested before the canvas, so an object that has both still counts as the parent
        // rectangle.
        if (auto* r = p->getComponent<RectTransform>()) return r;
        if (p->getComponent<Canvas>()) return nullptr;
    }
    return nullptr;
}

Canvas* RectTransform::canvas() const {
    for (const SceneObject* p = &object(); p; p = p->parent())
        if (auto* c = p->getComponent<Canvas>()) return c;
    return nullptr;
}

Vec2 RectTransform::size() const {
    Vec2 parentSize;
    if (RectTransform* parent = parentRect()) {
        parentSize = parent->size();
    } else if (Canvas* c = canvas()) {
        parentSize = c->size();
    } else {
        parentSize = Vec2(1280.0f, 720.0f);
    }
    // Anchors at 0.25 and 0.75 in a parent 400 wide with a sizeDelta of 20 give 200 + 20 = 220.
    return parentSize * (anchorMax - anchorMin) + sizeDelta;
}

glm::mat3 RectTransform::toScreen() const {
    glm::mat3 parentToScreen;
    Vec2 parentMin, parentSize;
    if (RectTransform* parent = parentRect()) {
        parentToScreen = parent->toScreen();
        parentMin = parent->localMin();
        parentSize = parent->size();
    } else {
        Canvas* c = canvas();
        float k = c ? c->scaleFactor() : 1.0f;
        parentToScreen = scale2(Vec2(k));
        parentMin = Vec2(0.0f);
        parentSize = c ? c->size() : Vec2(1280.0f, 720.0f);
    }
    Vec2 anchorPoint = parentMin + parentSize * (anchorMin + (anchorMax - anchorMin) * pivot);
    // Applied right to left: scale and rotation act about the pivot before it is moved into place,
    // and the parent's own turn and scale follow.
    return parentToScreen * translate2(anchorPoint + anchoredPosition) * rotate2(rotation) * scale2(scale);
}

Vec2 RectTransform::screenPivot() const { return Vec2(toScreen() * glm::vec3(0.0f, 0.0f, 1.0f)); }

std::array<Vec2, 4> RectTransform::screenCorners() const {
    glm::mat3 m = toScreen();
    Vec2 lo = localMin(), hi = localMax();
    return {Vec2(m * glm::vec3(lo.x, lo.y, 1)), Vec2(m * glm::vec3(hi.x, lo.y, 1)), Vec2(m * glm::vec3(hi.x, hi.y, 1)),
            Vec2(m * glm::vec3(lo.x, hi.y, 1))};
}

Vec2 RectTransform::screenToLocal(Vec2 screenPoint) const {
    return Vec2(glm::inverse(toScreen()) * glm::vec3(screenPoint, 1.0f));
}

bool RectTransform::contains(Vec2 screenPoint) const {
    // In own units the rectangle is axis-aligned even when turned on screen; points on its edge
    // count as inside.
    Vec2 p = screenToLocal(screenPoint);
    Vec2 lo = localMin(), hi = localMax();
    return p.x >= lo.x && p.x <= hi.x && p.y >= lo.y && p.y <= hi.y;
}

}  // namespace bd
