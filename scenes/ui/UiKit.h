// The game's on-screen building blocks: elements placed in their parent, painted faces, labels,
// buttons, panels with a title and a close button, and rows of options with a mark under the one
// in use. Every look comes from the style table (scenes/ui/UiStyle); positions are reference pixels
// on the 1280x720 canvas.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/core/Math.h"
#include "platform/ui/Graphic.h"
#include "scenes/ui/UiStyle.h"

namespace bd {
class Button;
class Scene;
class SceneObject;
}  // namespace bd

namespace scenes::ui {

// Where an element sits in its parent: its pivot `offset` reference pixels (y up) from the anchor
// point, `anchor` being 0..1 of the parent on each axis.
struct Place {
    bd::Vec2 anchor{0.5f};
    bd::Vec2 offset{0.0f};
    bd::Vec2 size{100.0f};
    bd::Vec2 pivot{0.5f};
};
// Centred `offset` from `anchor`.
inline Place at(bd::Vec2 anchor, bd::Vec2 offset, bd::Vec2 size) { return {anchor, offset, size, bd::Vec2(0.5f)}; }
// Its top-left corner `topLeft` right of and below the parent's top-left corner.
inline Place fromTopLeft(bd::Vec2 topLeft, bd::Vec2 size) {
    return {{0.0f, 1.0f}, {topLeft.x, -topLeft.y}, size, {0.0f, 1.0f}};
}

// How a text reads.
struct TextLook {
    float fontSize = style().bodyFont;
    bool bold = false;
    bd::TextAnchor alignment = bd::TextAnchor::MiddleCenter;
    bd::Vec4 color = style().text;
};

// An empty element under `parent`.
bd::SceneObject& element(bd::Scene& scene, bd::SceneObject& parent, const std::string& name, const Place& place);
// An element filling its parent, `inset` pixels in from each edge.
bd::SceneObject& filling(bd::Scene& scene, bd::SceneObject& parent, const std::string& name, float inset = 0.0f);
// Gives `o` a face of `sprite` ("" plain, "rounded", "circle") tinted `tint`; it catches touches.
bd::Image& paint(bd::SceneObject& o, const char* sprite, bd::Vec4 tint);
// The same face for a readout or message: drawn, but touches go through it.
bd::Image& backing(bd::SceneObject& o, bd::Vec4 tint);
// Gives `o` a text.
bd::Text& write(bd::SceneObject& o, const std::string& text, const TextLook& look);
// A text label of its own.
bd::Text& label(bd::Scene& scene, bd::SceneObject& parent, const std::string& name, const std::string& text,
                const Place& place, const TextLook& look = {});
// A text filling `parent`.
bd::Text& caption(bd::Scene& scene, bd::SceneObject& parent, const std::string& name, const std::string& text,
                  const TextLook& look = {});
// A panel: a face that catches touches, so nothing under it is pressed through it. Rounded when small.
bd::SceneObject& panel(bd::Scene& scene, bd::SceneObject& parent, const std::string& name, const Place& place,
                       bd::Vec4 tint = style().panel);
// A rounded button named `name` with a centred bold caption (its object `captionName`, by default
// `name` + "Caption").
bd::Button& button(bd::Scene& scene, bd::SceneObject& parent, const std::string& name, const std::string& text,
                   const Place& place, bd::Vec4 tint, std::function<void()> onClick,
                   float fontSize = style().buttonFont, const std::string& captionName = "");

// A panel over the road or the menu with its title along the top and an "X" close button in its
// top-right corner (named `closeName`, by default `name` + "Close").
struct TitledPanel {
    bd::SceneObject* panel = nullptr;
    bd::Text* title = nullptr;
    bd::Button* close = nullptr;
};
TitledPanel titledPanel(bd::Scene& scene, bd::SceneObject& parent, const std::string& name, const std::string& title,
                        const Place& place, std::function<void()> onClose, bd::Vec4 tint = style().hudPanel,
                        const std::string& closeName = "");

// A row of option buttons, `prefix` + option name each, the first at `first`, the next `step`
// further on, with a mark under each (`markPrefix` + option name); `choose(i)` runs for option i.
// Returns the marks, entry i under option i, for the component that shows the one in use.
std::vector<bd::SceneObject*> optionRow(bd::Scene& scene, bd::SceneObject& parent, const std::string& prefix,
                                        const std::string& markPrefix, const std::vector<std::string>& options,
                                        const Place& first, float step, std::function<void(int)> choose,
                                        float fontSize = style().smallFont);

}  // namespace scenes::ui
