// Pointer routing: hit test, press, drag, release, click.
#include "platform/ui/EventSystem.h"

#include <algorithm>

#include "platform/core/Scene.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/InputField.h"
#include "platform/ui/RectTransform.h"

namespace bd {

// Turns raw pointer events into press, drag, release and click calls on scene elements. The three
// pointer methods only queue; deliverPending later handles the events in arrival order. A press
// finds its target through raycast and handlerFor and records it in held_ under the pointer id.
// Moves and the release go to that recorded target wherever the pointer is by then, and a click
// follows only when the release lands on the same target.
void EventSystem::pointerDown(int id, Vec2 p) { pending_.push_back({Kind::Down, id, p}); }
void EventSystem::pointerMove(int id, Vec2 p) { pending_.push_back({Kind::Move, id, p}); }
void EventSystem::pointerUp(int id, Vec2 p) { pending_.push_back({Kind::Up, id, p}); }

void EventSystem::deliverPending() {
    while (!pending_.empty()) {
        // The event is copied and removed before its handlers run, so one queued by a handler
        // waits its turn and is delivered in this same loop.
        Pending e = pending_.front();
        pending_.pop_front();
        switch (e.kind) {
            case Kind::Down: handleDown(e.id, e.pos); break;
            case Kind::Move: handleMove(e.id, e.pos); break;
            case Kind::Up: handleUp(e.id, e.pos); break;
        }
    }
}

// Later entries lie on top: canvases go in ascending sortingOrder, and within each a parent comes
// before its children. The sort is stable, so canvases A, B, C with orders 1, 0, 1 come out as B,
// A, C.
std::vector<Graphic*> EventSystem::graphicsInDrawOrder() const {
    std::vector<Canvas*> canvases;
    for (Canvas* c : scene_.allOf<Canvas>())
        if (c->isActiveAndEnabled()) canvases.push_back(c);
    std::stable_sort(canvases.begin(), canvases.end(),
                     [](Canvas* a, Canvas* b) { return a->sortingOrder < b->sortingOrder; });
    std::vector<Graphic*> out;
    auto visit = [&](auto& self, SceneObject& o) -> void {
        if (!o.activeSelf()) return;
        for (auto& c : o.components())
            if (auto* g = dynamic_cast<Graphic*>(c.get()); g && g->enabled) out.push_back(g);
        for (Transform* child : o.transform().children())
            if (!child->object().getComponent<Canvas>()) self(self, child->object());
    };
    for (Canvas* c : canvases)
        if (c->object().activeInHierarchy()) visit(visit, c->object());
    return out;
}

// Walks the draw order backwards, so the topmost match wins. A graphic with raycastTarget off lets
// the pointer through to what lies below.
Graphic* EventSystem::raycast(Vec2 p) const {
    auto order = graphicsInDrawOrder();
    for (auto it = order.rbegin(); it != order.rend(); ++it) {
        Graphic* g = *it;
        if (!g->raycastTarget) continue;
        auto* rect = g->object().getComponent<RectTransform>();
        if (rect && rect->contains(p)) return g;
    }
    return nullptr;
}

// Disabled handlers are left out, so handlerFor climbs past an object that has no others.
std::vector<PointerHandler*> EventSystem::handlersOn(SceneObject& o) {
    std::vector<PointerHandler*> out;
    for (auto& c : o.components())
        if (auto* h = dynamic_cast<PointerHandler*>(c.get()); h && c->enabled) out.push_back(h);
    return out;
}

// Climbs from the hit object to the nearest one with enabled handlers, so a press on a label
// inside a Button reaches the Button.
SceneObject* EventSystem::handlerFor(SceneObject* hit, bool& blocked) const {
    blocked = false;
    for (SceneObject* o = hit; o; o = o->parent()) {
        auto handlers = handlersOn(*o);
        if (handlers.empty()) continue;
        // An element that acts disabled swallows the press: what lies under it gets nothing either.
        bool any = std::any_of(handlers.begin(), handlers.end(), [](PointerHandler* h) { return h->acceptsPointer(); });
        if (!any) {
            blocked = true;
            return nullptr;
        }
        return o;
    }
    return nullptr;
}

// The target may have been destroyed since the press, so its address is only compared until a
// living object matches. An inactive object counts as gone.
bool EventSystem::stillExists(SceneObject* o) const {
    if (!o) return false;
    for (auto& owned : scene_.objects())
        if (owned.get() == o) return o->activeInHierarchy();
    return false;
}

void EventSystem::handleDown(int id, Vec2 pos) {
    if (held_.count(id)) handleUp(id, pos);  // a lost release: end the old press first
    Graphic* hit = raycast(pos);
    bool blocked = false;
    SceneObject* target = hit ? handlerFor(&hit->object(), blocked) : nullptr;
    // A press anywhere else takes the keyboard away from a text field.
    if (InputField* f = focusedField(); f && (!target || &f->object() != target)) f->unfocus();
    // Nothing is recorded for such a press, so its later moves and release are ignored.
    if (!target) return;
    Held h;
    h.target = target;
    h.data.pointerId = id;
    h.data.position = pos;
    h.data.pressPosition = pos;
    h.data.pointerPress = target;
    held_[id] = h;
    for (PointerHandler* handler : handlersOn(*target))
        if (handler->acceptsPointer()) handler->onPointerDown(held_[id].data);
}

void EventSystem::handleMove(int id, Vec2 pos) {
    auto it = held_.find(id);
    if (it == held_.end()) return;
    Held& h = it->second;
    // The delta is the step since the last event, not since the press: a press at x 10 and moves
    // to 14 and 20 give 4, then 6.
    h.data.delta = pos - h.data.position;
    h.data.position = pos;
    if (!stillExists(h.target)) return;
    for (PointerHandler* handler : handlersOn(*h.target))
        if (handler->acceptsPointer()) handler->onDrag(h.data);
}

void EventSystem::handleUp(int id, Vec2 pos) {
    auto it = held_.find(id);
    if (it == held_.end()) return;
    // Copied and erased before any handler runs, so isHeld no longer counts this pointer during
    // the release and click calls.
    Held h = it->second;
    held_.erase(it);
    h.data.delta = pos - h.data.position;
    h.data.position = pos;
    if (!stillExists(h.target)) return;
    auto handlers = handlersOn(*h.target);
    // The release skips the acceptsPointer test, so a Button made non-interactable while held
    // still lowers its pressCount_.
    for (PointerHandler* handler : handlers) handler->onPointerUp(h.data);
    // A click needs the release over the element that was pressed.
    Graphic* hit = raycast(pos);
    bool blocked = false;
    SceneObject* over = hit ? handlerFor(&hit->object(), blocked) : nullptr;
    // over comes from a hit test made after the release handlers ran, so a match also shows that
    // the target is still in the scene.
    if (over == h.target)
        for (PointerHandler* handler : handlersOn(*h.target))
            if (handler->acceptsPointer()) handler->onPointerClick(h.data);
}

bool EventSystem::isHeld(const SceneObject& o) const {
    for (const auto& [id, h] : held_)
        if (h.target == &o) return true;
    return false;
}

SceneObject* EventSystem::pressedObject(int id) const {
    auto it = held_.find(id);
    return it == held_.end() ? nullptr : it->second.target;
}

InputField* EventSystem::focusedField() const {
    for (InputField* f : scene_.allOf<InputField>())
        if (f->isFocused()) return f;
    return nullptr;
}

}  // namespace bd
