// Scene tests that play the driving scene as a player does: controls pressed through pointer events
// at their place on screen (a panel lying over a control fails the press), fingers dragged on the
// touch input the way the window feeds both, and the bus put down in a route volume to reach it.
#pragma once

#include <string>
#include <vector>

#include "platform/core/Scene.h"
#include "platform/input/TouchInput.h"
#include "platform/physics/RigidBody.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"
#include "progress/ProgressKeys.h"
#include "tests/scenes/SceneFixture.h"

namespace scenetest {

class PressTest : public SceneTest {
protected:
    // Loads the driving scene for route `code` and runs one physics step.
    void drive(const std::string& code) {
        progress::set(engine->prefs(), progress::keys::routeName, code);
        load(scenes::kDrivingScene);
        steps(1);
    }
    // The first shown object of that name, or null.
    bd::SceneObject* shownObject(const std::string& name) const {
        for (const auto& o : scene->objects())
            if (o->name == name && o->activeInHierarchy()) return o.get();
        return nullptr;
    }
    bool shown(const std::string& name) const { return shownObject(name) != nullptr; }
    // Screen centre of a UI object's rectangle.
    static bd::Vec2 centre(const bd::SceneObject& o) {
        const auto c = o.getComponent<bd::RectTransform>()->screenCorners();
        return (c[0] + c[2]) * 0.5f;
    }
    // Presses and releases at the middle of the shown control `name`, as a finger does, then runs
    // a frame. The topmost thing under the finger must be the control or a part of it.
    void tap(const std::string& name) {
        bd::SceneObject* o = shownObject(name);
        ASSERT_TRUE(o) << name << " is not on screen";
        ASSERT_TRUE(o->getComponent<bd::RectTransform>()) << name;
        const bd::Vec2 at = centre(*o);
        auto& events = scene->service<bd::EventSystem>();
        bd::Graphic* hit = events.raycast(at);
        bool onControl = false;
        for (bd::SceneObject* p = hit ? &hit->object() : nullptr; p; p = p->parent()) onControl = onControl || p == o;
        ASSERT_TRUE(onControl) << name << " is covered by " << (hit ? hit->object().name : "nothing");
        events.pointerDown(0, at);
        events.pointerUp(0, at);
        steps(1);
    }
    // A finger as the window gives it: to the control layer and to the touch input alike.
    void fingerDown(int id, bd::Vec2 at) {
        scene->service<bd::EventSystem>().pointerDown(id, at);
        engine->service<bd::TouchInput>().fingerDown(id, at);
    }
    void fingerMove(int id, bd::Vec2 at) {
        scene->service<bd::EventSystem>().pointerMove(id, at);
        engine->service<bd::TouchInput>().fingerMove(id, at);
    }
    void fingerUp(int id, bd::Vec2 at) {
        scene->service<bd::EventSystem>().pointerUp(id, at);
        engine->service<bd::TouchInput>().fingerUp(id, at);
    }
    // Text of the label `name` (its Text component), or empty.
    std::string text(const std::string& name) const {
        bd::SceneObject* o = shownObject(name);
        if (!o) o = scene->find(name);
        auto* t = o ? o->getComponent<bd::Text>() : nullptr;
        return t ? t->text : "";
    }
    // Every shown text under `root`.
    static std::vector<std::string> shownTexts(const bd::SceneObject& root) {
        std::vector<std::string> out;
        if (!root.activeInHierarchy()) return out;
        if (auto* t = root.getComponent<bd::Text>(); t && !t->text.empty()) out.push_back(t->text);
        for (bd::Transform* c : root.transform().children()) {
            auto more = shownTexts(c->object());
            out.insert(out.end(), more.begin(), more.end());
        }
        return out;
    }
    // Puts the player bus down at rest at `at`, a hand's breadth above it.
    void placeBus(const bd::Placement& at) {
        bd::SceneObject& bus = *scene->find("bus");
        bus.transform().setPosition(at.position + glm::vec3(0, 0.2f, 0));
        bus.transform().setRotation(at.rotation);
        auto* body = bus.getComponent<bd::RigidBody>();
        body->setVelocity(glm::vec3(0.0f));
        body->setAngularVelocity(glm::vec3(0.0f));
    }
    // The volumes called `name` under route object `route`.
    std::vector<bd::SceneObject*> volumes(int route, const std::string& name) const {
        std::vector<bd::SceneObject*> out;
        for (bd::Transform* c : scene->find("whelRod" + std::to_string(route))->transform().children())
            if (c->object().name == name) out.push_back(&c->object());
        return out;
    }
};

}  // namespace scenetest
