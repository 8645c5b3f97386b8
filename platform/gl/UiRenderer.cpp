// Drawing of the on-screen elements.
#include "platform/gl/UiRenderer.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <array>
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

#include "platform/core/Engine.h"
#include "platform/core/Scene.h"
#include "platform/gl/Font.h"
#include "platform/gl/QuadBatch.h"
#include "platform/gl/Shaders.h"
#include "platform/ui/Button.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/InputField.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Slider.h"
#include "platform/ui/SpriteShapes.h"

namespace bd::gl {

namespace {
// Turns the scene's graphics, and the overlays for help, hints and readouts, into quads queued in
// one QuadBatch. The public drawing calls bracket their work with begin() and end(): the first
// sets the blending state, the second flushes the queue and adds to the draw call count. Scene
// elements go through their RectTransform's matrix to the screen, while overlays are laid out
// directly in window pixels with y upwards. Depth testing is off, so whatever is queued later
// covers what came before.
glm::vec2 apply(const glm::mat3& m, glm::vec2 p) { return glm::vec2(m * glm::vec3(p, 1.0f)); }

// The tint a button puts on its own graphics; a disabled button also dims what lies on it.
glm::vec4 buttonTint(const Graphic& g) {
    // An enabled button on the same object decides alone; otherwise the walk up the parents stops
    // at the nearest enabled one, passing over buttons whose component is disabled.
    if (auto* b = g.object().getComponent<Button>(); b && b->enabled) return b->currentTint();
    for (SceneObject* p = g.object().parent(); p; p = p->parent()) {
        if (auto* b = p->getComponent<Button>(); b && b->enabled) {
            // Only the disabled colour's alpha is passed on, so a label fades with its button but
            // keeps its own hue.
            return b->interactable ? glm::vec4(1.0f) : glm::vec4(1.0f, 1.0f, 1.0f, b->disabledColor.a);
        }
        // The check follows the button lookup, so an ancestor without a RectTransform is still
        // asked for a button before the walk ends.
        if (p->getComponent<RectTransform>() == nullptr) break;
    }
    return glm::vec4(1.0f);
}
}  // namespace

UiRenderer::UiRenderer(Engine& engine, Font& font, QuadBatch& quads)
    : engine_(engine), font_(font), quads_(quads), images_(engine.paths().assetDir, engine.log()) {}

// Shrinks a glyph's quad to its ink box plus a margin, so fewer empty pixels are shaded, and
// returns the texture coordinates of the smaller quad. At 0.5 pixels per texel the margin is 0.5 /
// 0.5 + 1 = 2 texels; at 2 it is 1.25.
UiRenderer::GlyphReach UiRenderer::glyphReach(const Font::Glyph& g, float pixelsPerTexel) {
    // The edge blends over half a screen pixel outside the outline; a texel more for the
    // filtering and the ink box's rounding to whole texels.
    const float margin = 0.5f / std::max(pixelsPerTexel, 1e-3f) + 1.0f;
    // Clamping to the glyph's own cell keeps a wide margin, as for tiny text, from reaching
    // neighbouring glyphs in the atlas.
    const glm::vec2 lo(std::max(g.x0, g.inkX0 - margin), std::max(g.y0, g.inkY0 - margin));
    const glm::vec2 hi(std::min(g.x1, g.inkX1 + margin), std::min(g.y1, g.inkY1 + margin));
    // Divides by the cell's width: callers must skip glyphs with x1 <= x0 first.
    auto u = [&](float x) { return g.u0 + (x - g.x0) / (g.x1 - g.x0) * (g.u1 - g.u0); };
    auto v = [&](float y) { return g.v0 + (y - g.y0) / (g.y1 - g.y0) * (g.v1 - g.v0); };
    return {lo, hi, {u(lo.x), v(lo.y), u(hi.x), v(hi.y)}};
}

// A name it does not know gives kQuadSolid, which spriteMode() takes as the sign to look among the
// scene's shapes.
int UiRenderer::builtInSpriteMode(const std::string& s) {
    using namespace shaders;
    if (s == "rounded") return kQuadRounded;
    if (s == "circle") return kQuadCircle;
    if (s == "ring") return kQuadRing;
    if (s == "arrow_left") return kQuadArrowLeft;
    if (s == "arrow_right") return kQuadArrowRight;
    if (s == "bar") return kQuadBar;
    return kQuadSolid;
}

// Built-in names win over scene shapes of the same name. A name found nowhere, or a shape for
// which the batch returns a negative mode, is drawn as a plain rectangle.
int UiRenderer::spriteMode(const std::string& sprite) {
    const int builtIn = builtInSpriteMode(sprite);
    if (builtIn != shaders::kQuadSolid || !shapes_) return builtIn;
    const std::string* glsl = shapes_->find(sprite);
    if (!glsl) return shaders::kQuadSolid;
    std::string error;
    const int mode = quads_.shapeMode(sprite, *glsl, error);
    if (!error.empty()) engine_.log().error("ui: " + error);
    return mode < 0 ? shaders::kQuadSolid : mode;
}

void UiRenderer::setDrawState(int width, int height) {
    glViewport(0, 0, width, height);
    glDisable(GL_DEPTH_TEST);
    glDepthMask(GL_FALSE);
    // Rotated and mirrored elements turn their quads over: nothing is culled here.
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    // Alpha has its own factors so that drawing over an opaque target leaves it opaque: 0.5 over 1
    // gives 0.5 + 1 * 0.5 = 1, where the colour factors would give 0.75.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
}

void UiRenderer::begin(int width, int height) {
    setDrawState(width, height);
    quads_.beginScreen(width, height);
    quads_.setImage(0);
}

void UiRenderer::end() {
    // Must come before the state changes below, since the queued quads need blending, and before
    // the count is taken, so that this flush is included.
    quads_.flush();
    drawCalls_ += quads_.takeDrawCalls();
    glDisable(GL_BLEND);
    // Depth writes have to be on again for later passes, and for glClear, which obeys the depth
    // mask. Depth testing and face culling are left disabled.
    glDepthMask(GL_TRUE);
}

void UiRenderer::localShape(const RectTransform& rect, glm::vec2 lo, glm::vec2 hi, glm::vec4 color, int mode) {
    glm::mat3 m = rect.toScreen();
    std::array<glm::vec3, 4> c = {glm::vec3(apply(m, lo), 0), glm::vec3(apply(m, {hi.x, lo.y}), 0),
                                  glm::vec3(apply(m, hi), 0), glm::vec3(apply(m, {lo.x, hi.y}), 0)};
    // Measured after the transform, so the half size is in screen pixels whatever the rotation: a
    // 100 x 40 rect on a canvas scaled by 2 gives (100, 40).
    glm::vec2 half(glm::length(glm::vec2(c[1] - c[0])) * 0.5f, glm::length(glm::vec2(c[3] - c[0])) * 0.5f);
    quads_.quad(c, half, color, mode);
}

void UiRenderer::screenShape(glm::vec2 lo, glm::vec2 hi, glm::vec4 color, int mode) {
    std::array<glm::vec3, 4> c = {glm::vec3(lo, 0), glm::vec3(hi.x, lo.y, 0), glm::vec3(hi, 0),
                                  glm::vec3(lo.x, hi.y, 0)};
    quads_.quad(c, (hi - lo) * 0.5f, color, mode);
}

void UiRenderer::drawImage(const Image& image, const RectTransform& rect, glm::vec4 color) {
    if (!image.imageFile.empty()) {
        // An unreadable file gives 0 and falls through to the sprite shape below.
        if (GLuint tex = images_.get(image.imageFile)) {
            quads_.setImage(tex);
            localShape(rect, rect.localMin(), rect.localMax(), color, shaders::kQuadImage);
            return;
        }
    }
    localShape(rect, rect.localMin(), rect.localMax(), color, spriteMode(image.sprite));
}

void UiRenderer::drawText(const std::string& text, const RectTransform& rect, float size, bool bold, TextAnchor anchor,
                          glm::vec4 color, glm::vec2 inset) {
    if (text.empty() || size <= 0.0f) return;
    // The inset is taken off both sides; a negative one widens the area, which the input field
    // uses to scroll its text.
    glm::vec2 lo = rect.localMin() + inset, hi = rect.localMax() - inset;
    auto lines = font_.layout(text, size, bold, std::max(hi.x - lo.x, 1.0f));
    float lineHeight = size * 1.17f;
    // Height from the top of the first line to the bottom of the last: line steps between
    // baselines, plus one line's ascent and descent.
    float block = lineHeight * float(lines.size() - 1) + size * (font_.ascent() - font_.descent());
    // Relies on the TextAnchor values running row by row, three to a row.
    int a = int(anchor);
    int row = a / 3, column = a % 3;  // row 0 upper, 1 middle, 2 lower; column 0 left, 1 centre, 2 right
    // Upper edge of the text block, y upwards. In a rect from 0 to 100 with a block of 40, the
    // rows give 100, 70 and 40.
    float top = row == 0 ? hi.y : row == 1 ? (lo.y + hi.y + block) * 0.5f : lo.y + block;
    glm::mat3 m = rect.toScreen();
    // Glyph boxes are in atlas texels at the baked size; this brings them to the wanted one, 0.5
    // for size 24 from a bake of 48.
    float k = size / font_.bakeSize();
    // Screen pixels per atlas texel (the canvas scales the text too).
    const float pixelsPerTexel = k * glm::length(glm::vec2(m[0]));
    for (std::size_t li = 0; li < lines.size(); ++li) {
        const auto& line = lines[li];
        float baseline = top - size * font_.ascent() - lineHeight * float(li);
        float x0 = column == 0 ? lo.x : column == 1 ? (lo.x + hi.x - line.width) * 0.5f : hi.x - line.width;
        for (const auto& pg : line.glyphs) {
            const Font::Glyph& g = *pg.glyph;
            // Glyphs without width have nothing to draw, and would divide by zero in glyphReach().
            if (g.x1 <= g.x0) continue;
            const GlyphReach r = glyphReach(g, pixelsPerTexel);
            const float gy = baseline + pg.y;
            glm::vec2 p0(x0 + pg.x + r.lo.x * k, gy + r.lo.y * k), p1(x0 + pg.x + r.hi.x * k, gy + r.hi.y * k);
            std::array<glm::vec3, 4> c = {glm::vec3(apply(m, p0), 0), glm::vec3(apply(m, {p1.x, p0.y}), 0),
                                          glm::vec3(apply(m, p1), 0), glm::vec3(apply(m, {p0.x, p1.y}), 0)};
            // For glyph quads the half-size argument carries the screen pixels per texel instead.
            quads_.quad(c, glm::vec2(pixelsPerTexel), color, shaders::kQuadGlyph, r.uv);
        }
    }
}

// Here `at` is the left end of the first line's baseline, in window pixels. No canvas matrix
// applies, so k is both the glyph scale and the pixels per texel.
void UiRenderer::screenText(const std::string& text, glm::vec2 at, float size, bool bold, glm::vec4 color) {
    float k = size / font_.bakeSize();
    for (const auto& line : font_.layout(text, size, bold, 0.0f)) {
        for (const auto& pg : line.glyphs) {
            const Font::Glyph& g = *pg.glyph;
            if (g.x1 <= g.x0) continue;
            const GlyphReach r = glyphReach(g, k);
            const float gy = at.y + pg.y;
            glm::vec2 p0(at.x + pg.x + r.lo.x * k, gy + r.lo.y * k), p1(at.x + pg.x + r.hi.x * k, gy + r.hi.y * k);
            std::array<glm::vec3, 4> c = {glm::vec3(p0, 0), glm::vec3(p1.x, p0.y, 0), glm::vec3(p1, 0),
                                          glm::vec3(p0.x, p1.y, 0)};
            quads_.quad(c, glm::vec2(k), color, shaders::kQuadGlyph, r.uv);
        }
        at.y -= size * 1.17f;
    }
}

void UiRenderer::draw(Scene& scene, int width, int height, double seconds) {
    // Reset before the early return, so a scene without an event system reports no calls. Overlays
    // drawn afterwards add to the same count.
    drawCalls_ = 0;
    auto* events = scene.findService<EventSystem>();
    if (!events) return;
    // Looked up on each draw because it belongs to the scene; it may be null, which spriteMode()
    // allows for.
    shapes_ = scene.findService<SpriteShapes>();
    quads_.newFrame();
    begin(width, height);
    for (Graphic* g : events->graphicsInDrawOrder()) {
        auto* rect = g->object().getComponent<RectTransform>();
        if (!rect) continue;
        glm::vec4 color = g->color * buttonTint(*g);
        if (auto* image = dynamic_cast<Image*>(g)) {
            drawImage(*image, *rect, color);
        } else if (auto* text = dynamic_cast<Text*>(g)) {
            drawText(text->text, *rect, text->fontSize, text->bold, text->alignment, color);
        } else if (auto* slider = dynamic_cast<Slider*>(g)) {
            glm::vec2 lo = rect->localMin(), hi = rect->localMax();
            // The handle's radius is 0.45 of the height, and its centre stays that far from either
            // end so the circle never leaves the rect. In a 200 x 40 rect the radius is 18 and the
            // centre runs from 18 to 182, at 100 for a value of 0.5.
            float h = hi.y - lo.y, midY = (lo.y + hi.y) * 0.5f, track = h * 0.22f;
            float handle = h * 0.45f;
            float x = lo.x + handle + (hi.x - lo.x - 2 * handle) * std::clamp(slider->normalizedValue(), 0.0f, 1.0f);
            glm::vec4 dim = slider->interactable ? glm::vec4(1.0f) : glm::vec4(0.6f, 0.6f, 0.6f, 0.6f);
            localShape(*rect, {lo.x + handle * 0.5f, midY - track}, {hi.x - handle * 0.5f, midY + track}, color * dim,
                       shaders::kQuadBar);
            // The fill ends at the handle's centre, where the circles drawn next cover its edge.
            localShape(*rect, {lo.x + handle * 0.5f, midY - track}, {x, midY + track}, slider->fillColor * dim,
                       shaders::kQuadBar);
            // A translucent circle slightly larger than the handle shows as a dark rim around it.
            localShape(*rect, {x - handle, midY - handle}, {x + handle, midY + handle}, glm::vec4(0, 0, 0, 0.25f) * dim,
                       shaders::kQuadCircle);
            localShape(*rect, {x - handle * 0.85f, midY - handle * 0.85f}, {x + handle * 0.85f, midY + handle * 0.85f},
                       slider->handleColor * dim, shaders::kQuadCircle);
        } else if (auto* field = dynamic_cast<InputField*>(g)) {
            glm::vec2 lo = rect->localMin(), hi = rect->localMax();
            glm::vec4 box = field->interactable ? color : color * glm::vec4(0.7f, 0.7f, 0.7f, 0.7f);
            // Queued before the box, which then covers all but a rim 3 units wide.
            if (field->isFocused())
                localShape(*rect, lo - glm::vec2(3), hi + glm::vec2(3), {0.2f, 0.55f, 1.0f, 0.9f},
                           shaders::kQuadRounded);
            localShape(*rect, lo, hi, box, shaders::kQuadRounded);
            // The padding is 30% of the height, reaching its limit of 12 at a height of 40.
            float pad = std::min(12.0f, (hi.y - lo.y) * 0.3f);
            bool empty = field->text().empty();
            const std::string& shown = empty ? field->placeholder : field->text();
            glm::vec4 tc =
                empty ? glm::vec4(glm::vec3(field->textColor), field->textColor.a * 0.45f) : field->textColor;
            // Long text scrolls left so the caret stays in the box.
            float caretX =
                font_.measure(std::string_view(field->text()).substr(0, field->caret()), field->fontSize, false);
            float room = hi.x - lo.x - 2 * pad;
            // Zero until the caret passes the padded width. In a box 200 wide with padding 12 the
            // room is 176, so a caret at 226 shifts the text by 50 and is drawn at 12 + 226 - 50 =
            // 188, the right padding edge.
            float shift = std::max(0.0f, caretX - room);
            drawText(shown, *rect, field->fontSize, false, TextAnchor::MiddleLeft, tc,
                     glm::vec2(pad - shift, 0.0f) + glm::vec2(0));
            // Blinks once a second, lit for the first 0.55 of it. With an empty field the caret
            // stands at the left, as it is measured on the real text and not the placeholder.
            if (field->isFocused() && std::fmod(seconds, 1.0) < 0.55) {
                float cx = lo.x + pad + caretX - shift, ch = field->fontSize * 0.55f, cy = (lo.y + hi.y) * 0.5f;
                localShape(*rect, {cx, cy - ch}, {cx + 2.0f, cy + ch}, field->textColor, shaders::kQuadSolid);
            }
        }
    }
    end();
}

void UiRenderer::drawHelp(const std::vector<Binding>& bindings, const std::string& pointerHelp, int width, int height) {
    begin(width, height);
    // The card is laid out in 760 x 30-pixel rows of a 720-pixel-high screen, scaled to the window:
    // no larger than the window less a margin all round, however many bindings it lists. Under the
    // bindings: how the pointer works the controls, then the window's own keys, a line each.
    const std::string windowKeys = "F3 frame rate   F11 fullscreen   F12 screenshot";
    // Besides the bindings, the rows hold the title, the window keys and the space around them,
    // with one more when there is pointer help.
    const float rows = float(bindings.size() + (pointerHelp.empty() ? 4 : 5)), margin = 0.04f;
    // The smallest of three scales wins. In a 1280 x 720 window, 15 rows keep the scale of 1,
    // while 30 rows are limited by height to 662.4 / 900 = 0.736.
    const float k = std::min({float(height) / 720.0f, float(width) * (1.0f - 2.0f * margin) / 760.0f,
                              float(height) * (1.0f - 2.0f * margin) / (30.0f * rows)});
    screenShape({0, 0}, {float(width), float(height)}, {0, 0, 0, 0.55f}, shaders::kQuadSolid);
    float rowH = 30.0f * k, panelW = 760.0f * k;
    float panelH = rowH * rows;
    glm::vec2 lo((float(width) - panelW) * 0.5f, (float(height) - panelH) * 0.5f), hi = lo + glm::vec2(panelW, panelH);
    // Square corners: a card this tall rounded like a button would cut into its title.
    screenShape(lo, hi, {0.08f, 0.1f, 0.14f, 0.94f}, shaders::kQuadSolid);
    // From here y is a text baseline, moving down; its steps must agree with the row count above,
    // or the last line leaves the card.
    float y = hi.y - rowH * 1.3f;
    screenText("Controls", {lo.x + 30 * k, y}, 30 * k, true, {1.0f, 0.82f, 0.2f, 1.0f});
    screenText("F1 / H  close", {hi.x - 200 * k, y}, 18 * k, false, {0.7f, 0.75f, 0.8f, 1.0f});
    y -= rowH * 1.2f;
    for (const Binding& b : bindings) {
        std::string keys;
        for (const std::string& in : b.inputs) keys += (keys.empty() ? "" : "  /  ") + inputDisplayName(in);
        screenText(b.label, {lo.x + 30 * k, y}, 20 * k, true, {0.95f, 0.95f, 0.95f, 1.0f});
        screenText(keys, {lo.x + 330 * k, y}, 19 * k, false, {0.72f, 0.85f, 1.0f, 1.0f});
        y -= rowH;
    }
    for (const std::string& line : {pointerHelp, windowKeys}) {
        // An empty line takes up no row, matching the 4 or 5 extra rows counted above.
        if (line.empty()) continue;
        screenText(line, {lo.x + 30 * k, y - rowH * 0.2f}, 17 * k, false, {0.7f, 0.75f, 0.8f, 1.0f});
        y -= rowH;
    }
    end();
}

void UiRenderer::drawHint(const std::string& text, int width, int height, float alpha) {
    if (alpha <= 0.0f) return;
    begin(width, height);
    float k = float(height) / 720.0f, size = 17.0f * k;
    float w = font_.measure(text, size, false);
    // Centred under the top row of controls, where no scene puts a button.
    glm::vec2 lo((float(width) - w) * 0.5f - 10 * k, float(height) - 128 * k);
    // The box allows 10 units beside the text on each side, and its opacity is scaled by alpha so
    // that box and text fade together.
    screenShape(lo, lo + glm::vec2(w + 20 * k, 28 * k), {0, 0, 0, 0.45f * alpha}, shaders::kQuadRounded);
    screenText(text, lo + glm::vec2(10 * k, 8 * k), size, false, {1, 1, 1, alpha});
    end();
}

void UiRenderer::drawReadout(const std::string& text, int width, int height) {
    if (text.empty()) return;
    begin(width, height);
    float k = float(height) / 720.0f, size = 15.0f * k;
    // Measured at the final pixel size, so the box fits the text without further scaling.
    float w = font_.measure(text, size, false);
    // Bottom centre, under the horn and between the wheel and the pedals: no control sits there.
    glm::vec2 lo((float(width) - w) * 0.5f - 8 * k, 6 * k);
    screenShape(lo, lo + glm::vec2(w + 16 * k, 24 * k), {0, 0, 0, 0.55f}, shaders::kQuadRounded);
    screenText(text, lo + glm::vec2(8 * k, 6 * k), size, false, {0.85f, 1.0f, 0.85f, 1.0f});
    end();
}

}  // namespace bd::gl
