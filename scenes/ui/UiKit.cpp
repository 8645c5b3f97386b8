// The on-screen building blocks, each made from the style table.
#include "scenes/ui/UiKit.h"

#include <algorithm>

#include "platform/core/Scene.h"
#include "platform/ui/Button.h"
#include "platform/ui/RectTransform.h"

namespace scenes::ui {

// Builds the UI in layers: this function and filling() create a positioned object, paint() and
// write() add an image or a text to it, and labels, panels, buttons and option rows combine those.
// Everything is created in the given scene under the given parent, and the references and pointers
// returned are for wiring, not ownership. An object gets its RectTransform before any face or
// text.
bd::SceneObject& element(bd::Scene& scene, bd::SceneObject& parent, const std::string& name, const Place& place) {
    auto& o = scene.createObject(name, &parent);
    o.addComponent<bd::RectTransform>().place(place.anchor, place.offset, place.size, place.pivot);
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

// Not being a raycast target is what separates this from paint(): a press on it reaches the
// control behind.
bd::Image& backing(bd::SceneObject& o, bd::Vec4 tint) {
    auto& image = paint(o, "rounded", tint);
    image.raycastTarget = false;
    return image;
}

bd::Text& write(bd::SceneObject& o, const std::string& text, const TextLook& look) {
    auto& t = o.addComponent<bd::Text>();
    t.text = text;
    t.fontSize = look.fontSize;
    t.bold = look.bold;
    t.alignment = look.alignment;
    t.color = look.color;
    return t;
}

bd::Text& label(bd::Scene& scene, bd::SceneObject& parent, const std::string& name, const std::string& text,
                const Place& place, const TextLook& look) {
    return write(element(scene, parent, name, place), text, look);
}

bd::Text& caption(bd::Scene& scene, bd::SceneObject& parent, const std::string& name, const std::string& text,
                  const TextLook& look) {
    return write(filling(scene, parent, name), text, look);
}

bd::SceneObject& panel(bd::Scene& scene, bd::SceneObject& parent, const std::string& name, const Place& place,
                       bd::Vec4 tint) {
    auto& o = element(scene, parent, name, place);
    // The shorter side decides: a wide but low panel is still rounded, while one at or above the
    // style's limit on both sides gets a plain face.
    paint(o, std::min(place.size.x, place.size.y) < style().roundedBelow ? "rounded" : "", tint);
    return o;
}

bd::Button& button(bd::Scene& scene, bd::SceneObject& parent, const std::string& name, const std::string& text,
                   const Place& place, bd::Vec4 tint, std::function<void()> onClick, float fontSize,
                   const std::string& captionName) {
    auto& o = element(scene, parent, name, place);
    paint(o, "rounded", tint);
    auto& b = o.addComponent<bd::Button>();
    b.onClick.push_back(std::move(onClick));
    // The caption is a child, inset 4 pixels, so the face and the text stay on separate objects.
    // Its name can be given for callers that look it up.
    auto& face = filling(scene, o, captionName.empty() ? name + "Caption" : captionName, 4.0f);
    write(face, text, {.fontSize = fontSize, .bold = true});
    return b;
}

TitledPanel titledPanel(bd::Scene& scene, bd::SceneObject& parent, const std::string& name, const std::string& title,
                        const Place& place, std::function<void()> onClose, bd::Vec4 tint,
                        const std::string& closeName) {
    const UiStyle& s = style();
    TitledPanel p;
    p.panel = &panel(scene, parent, name, place, tint);
    // Placed by its centre, padding + 20 below the top edge; at 40 high, its upper edge is exactly
    // one padding down. The width leaves out both paddings and 100 pixels more, shared by the two
    // sides, to stay clear of the close button: a 600-wide panel with padding 20 gives 460.
    p.title = &label(scene, *p.panel, name + "Title", title,
                     {{0.5f, 1.0f}, {0.0f, -s.padding - 20.0f}, {place.size.x - 2.0f * s.padding - 100.0f, 40.0f}},
                     {.fontSize = s.titleFont, .bold = true, .color = s.accent});
    // Offset of the button's centre from the panel's top-right corner. Half its size plus the
    // padding would put it one padding in; the 8 moves it closer to the corner. With padding 20
    // and a 40-pixel button this is -32, so its edge is 12 pixels in.
    const bd::Vec2 corner{-s.padding - s.closeButton.x * 0.5f + 8.0f, -s.padding - s.closeButton.y * 0.5f + 8.0f};
    p.close = &button(scene, *p.panel, closeName.empty() ? name + "Close" : closeName, "X",
                      at({1.0f, 1.0f}, corner, s.closeButton), s.red, std::move(onClose), s.bodyFont);
    return p;
}

std::vector<bd::SceneObject*> optionRow(bd::Scene& scene, bd::SceneObject& parent, const std::string& prefix,
                                        const std::string& markPrefix, const std::vector<std::string>& options,
                                        const Place& first, float step, std::function<void(int)> choose,
                                        float fontSize) {
    const UiStyle& s = style();
    std::vector<bd::SceneObject*> marks;
    for (std::size_t i = 0; i < options.size(); ++i) {
        Place p = first;
        p.offset.x += step * float(i);
        // Copied into the handler, because the loop counter is gone by the time the button is
        // pressed.
        const int index = int(i);
        button(
            scene, parent, prefix + options[i], options[i], p, s.button, [choose, index] { choose(index); }, fontSize);
        // The mark sits just under the button, two thirds of its width, centred on it.
        Place m = p;
        // Works for any pivot. For a 96 by 40 button placed by its top-left corner, pivot (0, 1),
        // the mark goes down 40 + 4 and right 48, to the middle of the lower edge with a 4-pixel
        // gap.
        m.offset.y -= p.pivot.y * p.size.y + 4.0f;
        m.offset.x += (0.5f - p.pivot.x) * p.size.x;
        m.size = {p.size.x * 0.66f, s.markHeight};
        m.pivot = {0.5f, 1.0f};
        auto& mark = element(scene, parent, markPrefix + options[i], m);
        // Takes backing() for its touch-through face, then swaps the rounded sprite for a plain
        // one.
        backing(mark, s.accent).sprite = "";
        marks.push_back(&mark);
    }
    return marks;
}

}  // namespace scenes::ui
