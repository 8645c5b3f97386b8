// The screen-space pass: draws every shown on-screen element of the scene's canvases in the
// event system's drawing order (images and built-in sprites, texts, button tints, sliders, text
// fields), and the controls help overlay.
#pragma once

#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "platform/gl/Font.h"
#include "platform/gl/TextureCache.h"
#include "platform/input/ControlBindings.h"
#include "platform/ui/Graphic.h"

namespace bd {
class Engine;
class SpriteShapes;
class Scene;
class RectTransform;
}  // namespace bd

namespace bd::gl {

class QuadBatch;

class UiRenderer {
public:
    UiRenderer(Engine& engine, Font& font, QuadBatch& quads);

    // Draws the scene's canvases over the bound framebuffer; `seconds` paces the caret blink.
    void draw(Scene& scene, int width, int height, double seconds);
    // Draws the list of key and pad bindings over everything, with `pointerHelp` (how the pointer
    // works the controls) and the window's own keys under it.
    void drawHelp(const std::vector<Binding>& bindings, const std::string& pointerHelp, int width, int height);
    // A small line of text at the bottom-left corner (a hint), faded by `alpha`.
    void drawHint(const std::string& text, int width, int height, float alpha);
    // The frame-rate readout: a small line at the bottom centre, below the controls.
    void drawReadout(const std::string& text, int width, int height);
    // Draw calls of the last pass.
    int drawCalls() const { return drawCalls_; }

    // Shape code of a built-in sprite name ("rounded", "circle", ...); plain rectangle for others.
    static int builtInSpriteMode(const std::string& sprite);
    // The GL state the interface is drawn in, over a `width` x `height` window (its programs are
    // compiled for this state, so what is drawn the same way needs no compile of its own).
    static void setDrawState(int width, int height);

    // The part of glyph `g`'s quad (bake pixels against the pen) that its edge can reach drawn at
    // `pixelsPerTexel` screen pixels per atlas texel, and its atlas coordinates; the rest of the
    // quad is clear there. Small text leaves out most of the field's margin, which would cost as
    // much to shade as the letter.
    struct GlyphReach {
        glm::vec2 lo, hi;
        glm::vec4 uv;
    };
    static GlyphReach glyphReach(const Font::Glyph& g, float pixelsPerTexel);

private:
    // A built-in sprite's shape, else the scene's own shape of that name, else a plain rectangle.
    int spriteMode(const std::string& sprite);
    void begin(int width, int height);
    void end();
    void drawImage(const Image& image, const RectTransform& rect, glm::vec4 color);
    void drawText(const std::string& text, const RectTransform& rect, float fontSize, bool bold, TextAnchor anchor,
                  glm::vec4 color, glm::vec2 inset = glm::vec2(0.0f));
    // Text at a screen position (pixels), left-aligned on its baseline.
    void screenText(const std::string& text, glm::vec2 at, float size, bool bold, glm::vec4 color);
    // A shape in a sub-rectangle of `rect` given in its own units.
    void localShape(const RectTransform& rect, glm::vec2 lo, glm::vec2 hi, glm::vec4 color, int mode);
    void screenShape(glm::vec2 lo, glm::vec2 hi, glm::vec4 color, int mode);

    Engine& engine_;
    Font& font_;
    QuadBatch& quads_;
    TextureCache images_;
    // The sprite shapes of the scene being drawn, if it has any.
    const SpriteShapes* shapes_ = nullptr;
    int drawCalls_ = 0;
};

}  // namespace bd::gl
