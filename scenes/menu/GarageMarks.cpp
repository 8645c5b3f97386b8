// The garage's captions and chosen buttons brought in step with the store and the menu's view.
// Texts are assigned only when they change, so a steady garage lays out no text.
#include "scenes/menu/GarageMarks.h"

#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"
#include "platform/ui/Graphic.h"
#include "scenes/ui/UiStyle.h"

namespace scenes::menu {

const bd::Vec4 GarageMarks::kSelectedTint = ui::style().accent;
const bd::Vec4 GarageMarks::kSelectedText = ui::style().dark;

namespace {

void textsUnder(bd::SceneObject& o, std::vector<std::pair<bd::Text*, bd::Vec4>>& out) {
    if (auto* t = o.getComponent<bd::Text>()) out.emplace_back(t, t->color);
    for (bd::Transform* c : o.transform().children()) textsUnder(c->object(), out);
}

}  // namespace

void GarageMarks::addChoice(bd::SceneObject& button, std::function<bool()> chosen) {
    Choice c;
    c.image = button.getComponent<bd::Image>();
    if (c.image) c.tint = c.image->color;
    textsUnder(button, c.texts);
    c.chosen = std::move(chosen);
    choices.push_back(std::move(c));
}

void GarageMarks::update() {
    if (!garage || garage->activeInHierarchy()) apply();
}

void GarageMarks::apply() {
    for (const Caption& c : captions) {
        if (!c.text || !c.make) continue;
        std::string now = c.make();
        if (c.text->text != now) c.text->text = std::move(now);
    }
    for (const Choice& c : choices) {
        const bool on = c.chosen && c.chosen();
        if (c.image) c.image->color = on ? kSelectedTint : c.tint;
        for (const auto& [text, colour] : c.texts) text->color = on ? kSelectedText : colour;
    }
}

}  // namespace scenes::menu
