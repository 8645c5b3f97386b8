// The night sky's stars: a fixed scatter of points on the upper sky dome, drawn after the sky where
// only sky pixels show them, and only when the main light is dim enough to be night.
#pragma once

#include <string>

#include <epoxy/gl.h>

#include "platform/core/Math.h"
#include "platform/gl/GlProgram.h"

namespace bd::gl {

class StarField {
public:
    // Number of stars on the dome.
    static constexpr int kStars = 600;
    // Below this daylight (main light over full daylight) the stars show.
    static constexpr float kNightBelow = 0.5f;

    ~StarField();
    bool init(std::string& error);
    // Draws the stars seen from `cameraPos` through `viewProj`, fading in as `daylight` falls.
    // Returns the draw calls made (0 by day).
    int draw(const glm::mat4& viewProj, Vec3 cameraPos, float daylight);

private:
    Program program_;
    GLuint vao_ = 0, vbo_ = 0;
};

}  // namespace bd::gl
