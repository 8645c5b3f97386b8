// The lamps' light (head lamps, side lamps, a garage's bay lights) added to the opaque world in a
// pass of its own: only surfaces inside a lamp's reach are drawn again, only inside the screen
// rectangle the lamps' reach covers, with the depth test on equal and additive blending. Everything
// else keeps the cheap per-vertex shading, so a lamp costs pixels only where it shines. Each
// surface is drawn with only the lamps that reach it, inside the screen rectangle of its part
// they reach.
#pragma once

#include <array>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "platform/gl/DrawList.h"
#include "platform/gl/GlProgram.h"
#include "platform/gl/Shaders.h"

namespace bd {
class Light;
}

namespace bd::gl {

class LampPass {
public:
    struct Lamp {
        Vec3 position{0.0f}, direction{0.0f, 0.0f, 1.0f}, color{1.0f};
        float range = 1.0f;
        // Cosine of the half cone; -2 for a point light.
        float coneCos = -2.0f;
        // How many lamps of a pair side by side this one stands for.
        int pairs = 1;
    };
    struct Look {
        Vec3 cameraPos{0.0f};
        float fogStart = 0, fogEnd = 1;
        GLuint noise = 0;
    };

    // Takes this frame's lamps (nearest first; at most kMaxLocalLights are used) and works out the
    // world box and screen rectangle they reach, for a `width` x `height` picture.
    // `perPixel` false works the light out at the vertices instead (cheap, coarse).
    void prepare(const std::vector<Lamp>& lamps, const glm::mat4& viewProj, int width, int height, bool perPixel = true);
    // True when some lamp reaches something on screen.
    bool active() const { return !lamps_.empty() && rectW_ > 0 && rectH_ > 0; }
    // True when a box of world space is within some lamp's reach.
    bool reaches(Vec3 lo, Vec3 hi) const;
    // Adds the lamps' light to the opaque `entries` they reach; counts draws and triangles.
    void draw(const std::vector<DrawEntry>& entries, const glm::mat4& viewProj, const Look& look, int& drawCalls,
              std::size_t& triangles);
    // The screen rectangle of the last prepare, pixels (x, y from the bottom left, width, height).
    glm::ivec4 rectangle() const { return {rectX_, rectY_, rectW_, rectH_}; }
    const std::string& error() const { return error_; }

    // The lamps that reach a world box and the screen rectangle (x, y, width, height) of the part
    // of the box they reach; no lamps when none does.
    struct Reach {
        std::array<int, shaders::kMaxLocalLights> lamps{};
        int count = 0;
        glm::ivec4 scissor{0};
    };
    Reach reachOf(Vec3 lo, Vec3 hi) const;
    // Sets the uLight* uniform arrays of `p` (bound) to the lamps of `reach`.
    void setLamps(Program& p, const Reach& reach) const;

private:
    Program* programFor(const DrawEntry& e, int lamps);

    std::vector<Lamp> lamps_;
    std::vector<Vec3> boxLo_, boxHi_;
    // Each lamp's screen rectangle in clip units (x0, y0, x1, y1).
    std::vector<glm::vec4> screens_;
    glm::mat4 viewProj_{1.0f};
    int width_ = 0, height_ = 0;
    bool perPixel_ = true;
    int rectX_ = 0, rectY_ = 0, rectW_ = 0, rectH_ = 0;
    std::map<int, std::unique_ptr<Program>> programs_;
    std::string error_;
};

}  // namespace bd::gl
