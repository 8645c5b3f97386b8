// The lamps' reach: boxes, screen rectangles, the lamps that reach a surface and their uniforms.
#include "platform/gl/LampPass.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace bd::gl {

namespace {
// How far ahead of a spot a surface must reach to take its light, metres: nearer than this, only
// the lamp's own lens and housing lie within its cone.
constexpr float kLensDepth = 0.1f;

// How far the farthest of `corners` lies ahead of a spot, along the way it shines, metres.
float reachAhead(const LampPass::Lamp& l, const std::array<Vec3, 8>& corners) {
    const Vec3 d = glm::normalize(l.direction);
    float ahead = -1e30f;
    for (Vec3 c : corners) ahead = std::max(ahead, glm::dot(c - l.position, d));
    return ahead;
}

// Corners of the convex hull of what a lamp reaches: a point light's cube, or a spot's apex and the
// square around its cone's far disc.
std::vector<Vec3> reachCorners(const LampPass::Lamp& l) {
    std::vector<Vec3> out;
    if (l.coneCos > 0.05f) {
        Vec3 d = glm::normalize(l.direction);
        Vec3 side =
            std::abs(d.y) < 0.9f ? glm::normalize(glm::cross(d, kUp)) : glm::normalize(glm::cross(d, Vec3(1, 0, 0)));
        Vec3 up = glm::cross(side, d);
        float radius = l.range * std::sqrt(std::max(0.0f, 1.0f - l.coneCos * l.coneCos)) / l.coneCos;
        Vec3 far = l.position + d * l.range;
        out = {l.position, far + (side + up) * radius, far + (side - up) * radius, far + (-side + up) * radius,
               far + (-side - up) * radius};
    } else {
        for (int i = 0; i < 8; ++i)
            out.push_back(l.position +
                          Vec3(i & 1 ? l.range : -l.range, i & 2 ? l.range : -l.range, i & 4 ? l.range : -l.range));
    }
    return out;
}

// False when the box lies wholly outside one of the view's planes.
bool boxInView(const glm::mat4& m, Vec3 lo, Vec3 hi) {
    auto row = [&](int i) { return glm::vec4(m[0][i], m[1][i], m[2][i], m[3][i]); };
    const glm::vec4 planes[6] = {row(3) + row(0), row(3) - row(0), row(3) + row(1),
                                 row(3) - row(1), row(3) + row(2), row(3) - row(2)};
    for (const glm::vec4& p : planes) {
        Vec3 n(p);
        Vec3 v(n.x >= 0 ? hi.x : lo.x, n.y >= 0 ? hi.y : lo.y, n.z >= 0 ? hi.z : lo.z);
        if (glm::dot(n, v) + p.w < 0) return false;
    }
    return true;
}
// The screen rectangle (clip units) of the part of a convex reach, given by its corners, between
// heights `low` and `high`; false when none of it lies there. The full screen when some of it is
// at or behind the camera.
bool slabOnScreen(const std::vector<Vec3>& corners, float low, float high, const glm::mat4& viewProj, glm::vec4& out) {
    std::vector<Vec3> points;
    for (Vec3 c : corners)
        if (c.y >= low && c.y <= high) points.push_back(c);
    // Every line between two corners lies inside the reach, so its crossings of the two heights
    // give the corners of the cut.
    for (std::size_t i = 0; i < corners.size(); ++i)
        for (std::size_t j = i + 1; j < corners.size(); ++j) {
            const Vec3 a = corners[i], b = corners[j];
            for (float y : {low, high})
                if ((a.y - y) * (b.y - y) < 0.0f) points.push_back(glm::mix(a, b, (y - a.y) / (b.y - a.y)));
        }
    if (points.empty()) return false;
    out = {1e9f, 1e9f, -1e9f, -1e9f};
    for (Vec3 c : points) {
        const Vec4 p = viewProj * Vec4(c, 1.0f);
        if (p.w < 0.05f) {
            out = {-1.0f, -1.0f, 1.0f, 1.0f};
            return true;
        }
        out = {std::min(out.x, p.x / p.w), std::min(out.y, p.y / p.w), std::max(out.z, p.x / p.w),
               std::max(out.w, p.y / p.w)};
    }
    return true;
}
}  // namespace

void LampPass::prepare(const std::vector<Lamp>& lamps, const glm::mat4& viewProj, int width, int height) {
    lamps_.clear();
    boxLo_.clear();
    boxHi_.clear();
    corners_.clear();
    screens_.clear();
    float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
    for (const Lamp& l : lamps) {
        if (int(lamps_.size()) == shaders::kMaxLocalLights) break;
        Vec3 lo(1e30f), hi(-1e30f);
        float sx0 = 1e9f, sy0 = 1e9f, sx1 = -1e9f, sy1 = -1e9f;
        bool behind = false;
        const std::vector<Vec3> corners = reachCorners(l);
        for (Vec3 c : corners) lo = glm::min(lo, c), hi = glm::max(hi, c);
        if (!boxInView(viewProj, lo, hi)) continue;  // it lights nothing the camera sees
        for (Vec3 c : corners) {
            Vec4 p = viewProj * Vec4(c, 1.0f);
            // A corner at or behind the camera: the reach can cover any part of the screen.
            if (p.w < 0.05f) {
                behind = true;
                continue;
            }
            sx0 = std::min(sx0, p.x / p.w), sx1 = std::max(sx1, p.x / p.w);
            sy0 = std::min(sy0, p.y / p.w), sy1 = std::max(sy1, p.y / p.w);
        }
        if (behind) sx0 = sy0 = -1.0f, sx1 = sy1 = 1.0f;
        sx0 = std::max(sx0, -1.0f), sy0 = std::max(sy0, -1.0f), sx1 = std::min(sx1, 1.0f), sy1 = std::min(sy1, 1.0f);
        if (sx0 >= sx1 || sy0 >= sy1) continue;  // off screen: it lights nothing the camera sees
        x0 = std::min(x0, sx0), y0 = std::min(y0, sy0), x1 = std::max(x1, sx1), y1 = std::max(y1, sy1);
        lamps_.push_back(l);
        boxLo_.push_back(lo);
        boxHi_.push_back(hi);
        corners_.push_back(corners);
        screens_.push_back({sx0, sy0, sx1, sy1});
    }
    viewProj_ = viewProj;
    width_ = width;
    height_ = height;
    rectX_ = rectY_ = rectW_ = rectH_ = 0;
    if (lamps_.empty()) return;
    rectX_ = std::clamp(int(std::floor((x0 * 0.5f + 0.5f) * float(width))), 0, width);
    rectY_ = std::clamp(int(std::floor((y0 * 0.5f + 0.5f) * float(height))), 0, height);
    rectW_ = std::clamp(int(std::ceil((x1 * 0.5f + 0.5f) * float(width))), 0, width) - rectX_;
    rectH_ = std::clamp(int(std::ceil((y1 * 0.5f + 0.5f) * float(height))), 0, height) - rectY_;
}

bool LampPass::reaches(Vec3 lo, Vec3 hi) const {
    for (std::size_t i = 0; i < lamps_.size(); ++i)
        if (glm::all(glm::lessThanEqual(lo, boxHi_[i])) && glm::all(glm::lessThanEqual(boxLo_[i], hi))) return true;
    return false;
}

LampPass::Reach LampPass::reachOf(Vec3 lo, Vec3 hi, const std::array<Vec3, 8>* corners) const {
    Reach r;
    float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
    for (std::size_t i = 0; i < lamps_.size(); ++i) {
        const Vec3 a = glm::max(lo, boxLo_[i]), b = glm::min(hi, boxHi_[i]);
        if (!glm::all(glm::lessThanEqual(a, b))) continue;
        if (corners && lamps_[i].coneCos > 0.05f && reachAhead(lamps_[i], *corners) <= kLensDepth) continue;
        r.lamps[r.count++] = int(i);
        // The screen rectangle of the part of the box this lamp reaches, within the lamp's own.
        glm::vec4 s = screens_[i];
        float px0 = 1e9f, py0 = 1e9f, px1 = -1e9f, py1 = -1e9f;
        bool behind = false;
        for (int c = 0; c < 8 && !behind; ++c) {
            const Vec4 p = viewProj_ * Vec4(c & 1 ? b.x : a.x, c & 2 ? b.y : a.y, c & 4 ? b.z : a.z, 1.0f);
            if (p.w < 0.05f) {
                behind = true;
                break;
            }
            px0 = std::min(px0, p.x / p.w), px1 = std::max(px1, p.x / p.w);
            py0 = std::min(py0, p.y / p.w), py1 = std::max(py1, p.y / p.w);
        }
        if (!behind) s = {std::max(s.x, px0), std::max(s.y, py0), std::min(s.z, px1), std::min(s.w, py1)};
        // Ground and road are thin boxes: what the lamp's reach holds between the box's floor and
        // its top (its corners there and where the lines between its corners cross those heights)
        // is much less than its bounding box, which rises to the top of a spot's cone.
        glm::vec4 slab;
        if (!slabOnScreen(corners_[i], a.y, b.y, viewProj_, slab)) {
            --r.count;  // nothing of its reach lies at these heights
            continue;
        }
        s = {std::max(s.x, slab.x), std::max(s.y, slab.y), std::min(s.z, slab.z), std::min(s.w, slab.w)};
        x0 = std::min(x0, s.x), y0 = std::min(y0, s.y), x1 = std::max(x1, s.z), y1 = std::max(y1, s.w);
    }
    if (r.count == 0 || x0 >= x1 || y0 >= y1) {
        r.count = 0;
        return r;
    }
    const int rx = std::clamp(int(std::floor((x0 * 0.5f + 0.5f) * float(width_))), 0, width_);
    const int ry = std::clamp(int(std::floor((y0 * 0.5f + 0.5f) * float(height_))), 0, height_);
    r.scissor = {rx, ry, std::clamp(int(std::ceil((x1 * 0.5f + 0.5f) * float(width_))), 0, width_) - rx,
                 std::clamp(int(std::ceil((y1 * 0.5f + 0.5f) * float(height_))), 0, height_) - ry};
    if (r.scissor.z <= 0 || r.scissor.w <= 0) r.count = 0;
    return r;
}

glm::ivec4 LampPass::screenRect(Vec3 lo, Vec3 hi) const {
    float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
    for (int c = 0; c < 8; ++c) {
        const Vec4 p = viewProj_ * Vec4(c & 1 ? hi.x : lo.x, c & 2 ? hi.y : lo.y, c & 4 ? hi.z : lo.z, 1.0f);
        if (p.w < 0.05f) return {0, 0, width_, height_};
        x0 = std::min(x0, p.x / p.w), x1 = std::max(x1, p.x / p.w);
        y0 = std::min(y0, p.y / p.w), y1 = std::max(y1, p.y / p.w);
    }
    const int rx = std::clamp(int(std::floor((x0 * 0.5f + 0.5f) * float(width_))), 0, width_);
    const int ry = std::clamp(int(std::floor((y0 * 0.5f + 0.5f) * float(height_))), 0, height_);
    return {rx, ry, std::clamp(int(std::ceil((x1 * 0.5f + 0.5f) * float(width_))), 0, width_) - rx,
            std::clamp(int(std::ceil((y1 * 0.5f + 0.5f) * float(height_))), 0, height_) - ry};
}

void LampPass::setLamps(Program& p, const Reach& reach, const std::string& prefix, int slots) const {
    // Spare slots: no light, and finite values everywhere, so their share is exactly zero.
    Vec3 pos[shaders::kMaxLocalLights] = {}, dir[shaders::kMaxLocalLights] = {}, color[shaders::kMaxLocalLights] = {};
    float range[shaders::kMaxLocalLights] = {}, cone[shaders::kMaxLocalLights] = {},
          edge[shaders::kMaxLocalLights] = {};
    const int count = std::clamp(std::max(slots, reach.count), 0, shaders::kMaxLocalLights);
    for (int k = 0; k < reach.count; ++k) {
        const Lamp& l = lamps_[std::size_t(reach.lamps[std::size_t(k)])];
        pos[k] = l.position, dir[k] = glm::normalize(l.direction), color[k] = l.color;
        range[k] = 1.0f / std::max(l.range, 0.1f);
        // A spot's light fades in over the outer 0.08 of cosine of its cone; a point light has none.
        const bool spot = l.coneCos > -1.5f;
        cone[k] = spot ? l.coneCos : -2.0f;
        edge[k] = spot ? 1.0f / 0.08f : 1.0f;
    }
    glUniform3fv(p.location((prefix + "Pos").c_str()), count, &pos[0][0]);
    glUniform3fv(p.location((prefix + "Dir").c_str()), count, &dir[0][0]);
    glUniform3fv(p.location((prefix + "Color").c_str()), count, &color[0][0]);
    glUniform1fv(p.location((prefix + "Range").c_str()), count, range);
    glUniform1fv(p.location((prefix + "Cos").c_str()), count, cone);
    glUniform1fv(p.location((prefix + "Edge").c_str()), count, edge);
}

}  // namespace bd::gl
