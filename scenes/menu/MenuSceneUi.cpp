// The menu's on-screen building blocks (the UI kit's, placed from the top-left) and its small helpers: panels that
// follow another panel, the name field filled from the store, the turning views, and the grid that closes the gaps of
// hidden route buttons.
#include <algorithm>
#include <cmath>

#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "platform/ui/InputField.h"
#include "platform/ui/RectTransform.h"
#include "scenes/menu/MenuSceneParts.h"
#include "scenes/ui/UiKit.h"

namespace scenes::menu {

// The look helpers are the UI kit's, measured from the parent's top-left corner.
bd::SceneObject& element(bd::Scene& scene, bd::SceneObject& parent, const std::string& name, bd::Vec2 topLeft,
                         bd::Vec2 size) {
    return ui::element(scene, parent, name, ui::fromTopLeft(topLeft, size));
}

bd::SceneObject& filling(bd::Scene& scene, bd::SceneObject& parent, const std::string& name, float inset) {
    return ui::filling(scene, parent, name, inset);
}

bd::Image& paint(bd::SceneObject& o, const char* sprite, bd::Vec4 tint) { return ui::paint(o, sprite, tint); }

bd::SceneObject& panel(bd::Scene& scene, bd::SceneObject& parent, const std::string& name, bd::Vec2 topLeft,
                       bd::Vec2 size, bd::Vec4 tint) {
    return ui::panel(scene, parent, name, ui::fromTopLeft(topLeft, size), tint);
}

bd::Text& label(bd::Scene& scene, bd::SceneObject& parent, const std::string& name, const std::string& text,
                bd::Vec2 topLeft, bd::Vec2 size, float fontSize, bool bold) {
    return ui::label(scene, parent, name, text, ui::fromTopLeft(topLeft, size),
                     {.fontSize = fontSize, .bold = bold, .alignment = bd::TextAnchor::MiddleLeft});
}

bd::Button& button(bd::Scene& scene, bd::SceneObject& parent, const std::string& name, const std::string& caption,
                   bd::Vec2 topLeft, bd::Vec2 size, bd::Vec4 tint, std::function<void()> onClick, float fontSize) {
    return ui::button(scene, parent, name, caption, ui::fromTopLeft(topLeft, size), tint, std::move(onClick), fontSize);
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
