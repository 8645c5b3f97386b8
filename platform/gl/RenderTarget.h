// An offscreen picture with its depth buffer, for drawing the world at a share of the window's
// size and stretching it over the window afterwards.
#pragma once

#include <epoxy/gl.h>

#include <string>

#include "platform/gl/GlProgram.h"

namespace bd::gl {

class RenderTarget {
public:
    RenderTarget() = default;
    RenderTarget(const RenderTarget&) = delete;
    RenderTarget& operator=(const RenderTarget&) = delete;
    ~RenderTarget();

    // Makes what every picture shares; false with `error` set on failure.
    bool init(std::string& error);
    // Makes the picture `width` x `height` pixels (kept while the size stays) and binds it for
    // drawing; false when the driver cannot make it (nothing is bound then). The stretching
    // program is built at the first bind: it costs the driver about a megabyte, and the levels
    // that draw at full size never use it.
    bool bind(int width, int height);
    // Stretches the picture over `width` x `height` pixels of framebuffer `target` (bound after).
    void stretchTo(GLuint target, int width, int height);
    // Lets go of the picture (when the world is drawn at full size again).
    void release();
    GLuint framebuffer() const { return framebuffer_; }
    int width() const { return width_; }
    int height() const { return height_; }

private:
    bool buildStretch();

    Program stretch_;
    GLuint vao_ = 0;
    GLuint framebuffer_ = 0, color_ = 0, depth_ = 0;
    int width_ = 0, height_ = 0;
};

}  // namespace bd::gl
