// A headless engine with an empty scene and a canvas, and helpers to place elements on it.
#pragma once

#include <memory>
#include <string>

#include "platform/core/Engine.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/EventTrigger.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"
#include "tests/support/TempDir.h"

namespace uitest {

class UiFixture {
public:
    UiFixture() {
        bd::EngineConfig config;
        config.dataDir = dir.str();
        config.echoLog = false;
        engine = std::make_unique<bd::Engine>(config);
        engine->setScene(engine->makeScene("ui"));
        canvas = &scene().createObject("canvas");
        canvas->addComponent<bd::Canvas>();
    }
    bd::Scene& scene() { return engine->scene(); }
    bd::EventSystem& events() { return scene().service<bd::EventSystem>(); }

    // An image with a button, anchored at `anchor` (0..1) with `offset` and `size` in reference pixels.
    bd::SceneObject& button(const std::string& name, bd::Vec2 anchor, bd::Vec2 offset, bd::Vec2 size,
                            bd::SceneObject* parent = nullptr) {
        auto& o = scene().createObject(name, parent ? parent : canvas);
        o.addComponent<bd::RectTransform>().place(anchor, offset, size);
        o.addComponent<bd::Image>();
        o.addComponent<bd::Button>();
        return o;
    }
    // An image with an event trigger that counts downs, drags and ups.
    struct Counts {
        int down = 0, drag = 0, up = 0;
    };
    bd::SceneObject& counted(const std::string& name, bd::Vec2 anchor, bd::Vec2 offset, bd::Vec2 size, Counts& c) {
        auto& o = scene().createObject(name, canvas);
        o.addComponent<bd::RectTransform>().place(anchor, offset, size);
        o.addComponent<bd::Image>();
        auto& t = o.addComponent<bd::EventTrigger>();
        t.add(bd::EventTrigger::EventType::PointerDown, [&c](bd::PointerEventData&) { ++c.down; });
        t.add(bd::EventTrigger::EventType::Drag, [&c](bd::PointerEventData&) { ++c.drag; });
        t.add(bd::EventTrigger::EventType::PointerUp, [&c](bd::PointerEventData&) { ++c.up; });
        return o;
    }

    testsupport::TempDir dir;
    std::unique_ptr<bd::Engine> engine;
    bd::SceneObject* canvas = nullptr;
};

}  // namespace uitest
