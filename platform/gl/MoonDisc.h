// The moon in the night sky: a pale disc with darker seas and a soft halo, standing where the
// night's main light (the moonlight) comes from. Drawn after the sky at the far plane, so the land
// in front hides it; a single small quad, added onto the sky's colour.
#pragma once

#include <string>

#include "platform/core/Math.h"
#include "platform/gl/GlProgram.h"

namespace bd::gl {

class MoonDisc {
public:
    // Radius of the disc as seen, degrees (the real moon's is a quarter of a degree: drawn larger,
    // as a driver remembers it).
    static constexpr float kRadiusDegrees = 2.0f;

    bool init(std::string& error);
    // Draws the moon in `towardMoon` (a unit direction from the camera) at `strength` (0 hides
    // it, 1 full). Returns the draw calls made.
    int draw(const glm::mat4& viewProj, Vec3 cameraPos, Vec3 towardMoon, float strength);

private:
    Program program_;
};

}  // namespace bd::gl
