// The menu scene loaded as a player meets it, with presses through pointer events at each
// control's place on the screen (a panel lying over a control fails the press), and small reads of
// what the screen shows.
#pragma once

#include <string>

#include "menu/menuconl.h"
#include "platform/core/Scene.h"
#include "platform/render/Camera.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"
#include "tests/scenes/SceneFixture.h"

namespace scenetest {

class MenuFixture : public SceneTest {
protected:
    static constexpr double kFrame = 1.0 / 60.0;

    void SetUp() override {
        SceneTest::SetUp();
        load(scenes::kMenuScene);
    }
    bd::SceneObject& object(const std::string& name) {
        bd::SceneObject* o = scene->find(name);
        EXPECT_TRUE(o) << name;
        return o ? *o : scene->createObject("missing " + name);
    }
    bool shown(const std::string& name) { return object(name).activeInHierarchy(); }
    // Presses and releases at the middle of control `name`, as a finger does, then runs a frame.
    void tap(const std::string& name) {
        bd::SceneObject& o = object(name);
        ASSERT_TRUE(o.activeInHierarchy()) << name << " is not on screen";
        auto* rect = o.getComponent<bd::RectTransform>();
        ASSERT_TRUE(rect) << name;
        const auto c = rect->screenCorners();
        const bd::Vec2 middle = (c[0] + c[2]) * 0.5f;
        auto& events = scene->service<bd::EventSystem>();
        // The topmost thing under the finger must be the control or a part of it.
        bd::Graphic* hit = events.raycast(middle);
        bool onControl = false;
        for (bd::SceneObject* p = hit ? &hit->object() : nullptr; p; p = p->parent()) onControl = onControl || p == &o;
        ASSERT_TRUE(onControl) << name << " is covered by " << (hit ? hit->object().name : "nothing");
        events.pointerDown(0, middle);
        events.pointerUp(0, middle);
        engine->frame(kFrame);
    }
    std::string text(const std::string& name) { return object(name).getComponent<bd::Text>()->text; }
    std::string activeCamera() {
        bd::Camera* c = bd::activeCamera(*scene);
        return c ? c->object().name : "";
    }
    menuconl& menu() { return *scene->findFirstActive<menuconl>(); }
};

}  // namespace scenetest
