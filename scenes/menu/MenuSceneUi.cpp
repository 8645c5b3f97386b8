// The menu's on-screen building blocks and its small helpers: panels that follow another panel,
// the name field filled from the store, the turning views, and the grid that closes the gaps of
// hidden route buttons.
#include <algorithm>
#include <cmath>

#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "platform/ui/Button.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/InputField.h"
#include "platform/ui/RectTransform.h"
#include "scenes/menu/MenuSceneParts.h"

namespace scenes::menu {

bd::SceneObject& element(bd::Scene& scene, bd::SceneObject& parent, const std::string& name, bd::Vec2 topLeft,
                         bd::Vec2 size) {
    auto& o = scene.createObject(name, &parent);
    o.addComponent<bd::RectTransform>().place({0.0f, 1.0f}, {topLeft.x, -topLeft.y}, size, {0.0f, 1.0f});
    return o;
}

bd::SceneObject& filling(bd::Scene& scene, bd::SceneObject& parent, const std::string& name, float inset) {
    auto& o = scene.createObject(name, &parent);
    o.addComponent<bd::RectTransform>().stretch(inset);
    return o;
}

bd::Image& paint(bd::SceneObject& o, const char* sprite, bd::Vec4 tint) {
    auto& image = o.addComponent<bd::Image>();
    image.sprite = sprite;
    image.color = tint;
    return image;
}

bd::SceneObject& panel(bd::Scene& scene, bd::SceneObject& parent, const std::string& name, bd::Vec2 topLeft,
                       bd::Vec2 size, bd::Vec4 tint) {
    auto& o = element(scene, parent, name, topLeft, size);
    // The renderer rounds corners in proportion to the size: large cards stay square-cornered so
    // their headings are not clipped by the curve.
    paint(o, std::min(size.x, size.y) < 200.0f ? "rounded" : "", tint);
    return o;
}

bd::Text& label(bd::Scene& scene, bd::SceneObject& parent, const std::string& name, const std::string& text,
                bd::Vec2 topLeft, bd::Vec2 size, float fontSize, bool bold) {
    auto& t = element(scene, parent, name, topLeft, size).addComponent<bd::Text>();
    t.text = text;
    t.fontSize = fontSize;
    t.bold = bold;
    t.color = color::kText;
    t.alignment = bd::TextAnchor::MiddleLeft;
    return t;
}

bd::Button& button(bd::Scene& scene, bd::SceneObject& parent, const std::string& name, const std::string& caption,
                   bd::Vec2 topLeft, bd::Vec2 size, bd::Vec4 tint, std::function<void()> onClick, float fontSize) {
    auto& o = element(scene, parent, name, topLeft, size);
    paint(o, "rounded", tint);
    auto& b = o.addComponent<bd::Button>();
    b.onClick.push_back(std::move(onClick));
    auto& t = filling(scene, o, name + "Caption", 4.0f).addComponent<bd::Text>();
    t.text = caption;
    t.fontSize = fontSize;
    t.bold = true;
    t.color = color::kText;
    return b;
}

void FollowPanel::apply() {
    const bool open = source && source->activeInHierarchy();
    for (bd::SceneObject* o : shown)
        if (o && o->activeSelf() != open) o->setActive(open);
    for (bd::SceneObject* o : hidden)
        if (o && o->activeSelf() == open) o->setActive(!open);
}

void NameField::start() {
    if (field && typed) field->setText(typed->text);
}

void OrbitView::update() {
    angle = std::fmod(angle + degreesPerSecond * time().deltaTime(), 360.0f);
    place();
}

void OrbitView::place() {
    const float a = glm::radians(angle);
    const bd::Vec3 out{std::sin(a), 0.0f, std::cos(a)};
    object().transform().setPosition(centre + out * radius + bd::Vec3(0.0f, height, 0.0f));
    // The view looks along -out; its right is +Y crossed with that, in the left-handed world.
    const bd::Vec3 right{-out.z, 0.0f, out.x};
    object().transform().lookAt(lookAt + right * sideShift);
}

void FlowGrid::arrange() {
    int n = 0;
    for (bd::SceneObject* o : items) {
        if (!o || !o->activeSelf()) continue;
        auto* rect = o->getComponent<bd::RectTransform>();
        if (!rect) continue;
        const int row = n / columns, column = n % columns;
        rect->place({0.0f, 1.0f}, {float(column) * (cell.x + gap.x), -float(row) * (cell.y + gap.y)}, cell,
                    {0.0f, 1.0f});
        ++n;
    }
}

}  // namespace scenes::menu
