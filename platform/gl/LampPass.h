// The lamps of a frame (head lamps, fog lamps, street lamps, a garage's bay lights): the world
// box and screen rectangle each reaches, and for every surface the lamps that reach it, whose
// light the world pass adds there (at the vertices or per pixel) and nowhere else. So a lamp costs
// work only on what it shines on, and a lit surface is still drawn once.
#pragma once

#include <array>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "platform/core/Math.h"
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
    // Takes this frame's lamps (nearest first; at most kMaxLocalLights are used) and works out the
    // world box and screen rectangle they reach, for a `width` x `height` picture.
    void prepare(const std::vector<Lamp>& lamps, const glm::mat4& viewProj, int width, int height);
    // True when some lamp reaches something on screen.
    bool active() const { return !lamps_.empty() && rectW_ > 0 && rectH_ > 0; }
    // True when a box of world space is within some lamp's reach.
    bool reaches(Vec3 lo, Vec3 hi) const;
    // The screen rectangle of the last prepare, pixels (x, y from the bottom left, width, height).
    glm::ivec4 rectangle() const { return {rectX_, rectY_, rectW_, rectH_}; }
    // The picture size of the last prepare, pixels.
    glm::ivec2 size() const { return {width_, height_}; }

    // The lamps that reach a world box and the screen rectangle (x, y, width, height) of the part
    // of the box they reach; no lamps when none does.
    struct Reach {
        std::array<int, shaders::kMaxLocalLights> lamps{};
        int count = 0;
        glm::ivec4 scissor{0};
    };
    // `corners`, where given, are those of the surface's own (turned) box in the world: a spot that
    // has the whole of that box behind it (the lamps on the front of the vehicle the box holds) does
    // not reach it, though their world boxes meet.
    Reach reachOf(Vec3 lo, Vec3 hi, const std::array<Vec3, 8>* corners = nullptr) const;
    // The screen rectangle (x, y, width, height, pixels) a world box covers in the picture of the
    // last prepare; the whole picture when part of the box is at or behind the camera.
    glm::ivec4 screenRect(Vec3 lo, Vec3 hi) const;
    // Sets the `prefix`Pos, Dir, Color, Range, Cos and Edge uniform arrays of `p` (bound) to the
    // lamps of `reach`; with more `slots` than lamps, the slots after them get lamps of no light.
    void setLamps(Program& p, const Reach& reach, const std::string& prefix = "uLight", int slots = 0) const;

private:
    std::vector<Lamp> lamps_;
    std::vector<Vec3> boxLo_, boxHi_;
    // Corners of each lamp's reach (its convex hull).
    std::vector<std::vector<Vec3>> corners_;
    // Each lamp's screen rectangle in clip units (x0, y0, x1, y1).
    std::vector<glm::vec4> screens_;
    glm::mat4 viewProj_{1.0f};
    int width_ = 0, height_ = 0;
    int rectX_ = 0, rectY_ = 0, rectW_ = 0, rectH_ = 0;
};

}  // namespace bd::gl
