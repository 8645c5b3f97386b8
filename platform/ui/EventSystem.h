// Routes pointer input (fingers, the mouse) to on-screen elements: the topmost shown element under a
// press takes it, gets drags while the pointer moves and the release at the end. Several pointers
// are tracked at once, each on its own element.
#pragma once

#include <deque>
#include <map>
#include <vector>

#include "platform/core/Services.h"
#include "platform/ui/PointerEvent.h"

namespace bd {

class Component;
class Graphic;
class InputField;
class Scene;
class SceneObject;

class EventSystem : public SceneService {
public:
    explicit EventSystem(Scene& scene) : scene_(scene) {}

    // Queue input; it is delivered at the start of the next frame (or by deliverPending()).
    void pointerDown(int pointerId, Vec2 screenPosition);
    void pointerMove(int pointerId, Vec2 screenPosition);
    void pointerUp(int pointerId, Vec2 screenPosition);
    // Delivers queued pointer input now.
    void deliverPending();

    // The topmost shown graphic that catches pointers at a screen point, or null.
    Graphic* raycast(Vec2 screenPosition) const;
    // Every shown graphic in drawing order (later ones on top): canvases by sorting order, then
    // depth first through the hierarchy.
    std::vector<Graphic*> graphicsInDrawOrder() const;
    // The element a pointer holds, or null.
    SceneObject* pressedObject(int pointerId) const;
    // True while some pointer holds `o` (pressed on it and not yet lifted).
    bool isHeld(const SceneObject& o) const;
    // The focused text field, if any (keyboard text goes there).
    InputField* focusedField() const;

    void beginFrame() override { deliverPending(); }

private:
    enum class Kind { Down, Move, Up };
    struct Pending {
        Kind kind;
        int id;
        Vec2 pos;
    };
    struct Held {
        SceneObject* target = nullptr;
        PointerEventData data;
    };
    void handleDown(int id, Vec2 pos);
    void handleMove(int id, Vec2 pos);
    void handleUp(int id, Vec2 pos);
    // The object that takes a press on `hit`: the nearest one up the hierarchy with a handler.
    SceneObject* handlerFor(SceneObject* hit, bool& blocked) const;
    bool stillExists(SceneObject* o) const;
    static std::vector<PointerHandler*> handlersOn(SceneObject& o);

    Scene& scene_;
    std::deque<Pending> pending_;
    std::map<int, Held> held_;
};

}  // namespace bd
