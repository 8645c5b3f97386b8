// The night sky: a fixed scatter of stars on the upper sky dome and the moon where the night's
// light comes from, drawn after the sky where only sky pixels show them, and only when the main
// light is dim enough to be night.
#pragma once

#include <string>

#include <epoxy/gl.h>

#include "platform/core/Math.h"
#include "platform/gl/GlProgram.h"
#include "platform/gl/MoonDisc.h"

namespace bd::gl {

class StarField {
public:
    // Number of stars on the dome.
    static constexpr int kStars = 600;
    // Below this daylight (main light over full daylight) the stars show.
    static constexpr float kNightBelow = 0.5f;

    ~StarField();
    // Makes the stars' buffer. Their programs are built at the first night frame: each costs the
    // driver about a megabyte, and a day's drive never draws them.
    bool init(std::string& error);
    // Draws the stars and the moon (in `towardMoon`, from the camera) seen from `cameraPos`
    // through `viewProj`, fading in as `daylight` falls. Returns the draw calls made (0 by day).
    int draw(const glm::mat4& viewProj, Vec3 cameraPos, float daylight, Vec3 towardMoon);

private:
    // Builds the stars' and the moon's programs once; false (and the sky left starless) when the
    // driver refuses them.
    bool buildPrograms();

    Program program_;
    MoonDisc moon_;
    GLuint vao_ = 0, vbo_ = 0;
};

}  // namespace bd::gl
