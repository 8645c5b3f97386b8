// The far hills on the horizon (HorizonRidges) drawn round the camera as two hazy silhouettes:
// the farther range paler, nearer to the fog's colour, the nearer one darker and bluer; both
// fade toward the fog at their feet. One draw of 512 triangles made from the vertex number alone,
// at the far plane after the sky, so the land in front hides them and only sky pixels are shaded.
#pragma once

#include <string>

#include <epoxy/gl.h>

#include "platform/core/Math.h"
#include "platform/gl/GlProgram.h"

namespace bd {
class HorizonRidges;
}

namespace bd::gl {

class HorizonPass {
public:
    ~HorizonPass();
    bool init(std::string& error);
    // Draws `ridges` seen from `cameraPos`, tinted from the fog's colour. Returns the draw calls made.
    int draw(const HorizonRidges& ridges, const glm::mat4& viewProj, Vec3 cameraPos, Vec3 fogColor);

private:
    Program program_;
    GLuint vao_ = 0;
};

}  // namespace bd::gl
