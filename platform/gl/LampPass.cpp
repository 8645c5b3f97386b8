// The lamps' additive pass: reach boxes, the screen rectangle, and the redraw of reached surfaces.
#include "platform/gl/LampPass.h"

#include <algorithm>
#include <cmath>

#include "platform/gl/GpuMesh.h"
#include "platform/render/Material.h"

namespace bd::gl {

namespace {
// Corners of the convex hull of what a lamp reaches: a point light's cube, or a spot's apex and the
// square around its cone's far disc.
std::vector<Vec3> reachCorners(const LampPass::Lamp& l) {
    std::vector<Vec3> out;
    if (l.coneCos > 0.05f) {
        Vec3 d = glm::normalize(l.direction);
        Vec3 side = std::abs(d.y) < 0.9f ? glm::normalize(glm::cross(d, kUp)) : glm::normalize(glm::cross(d, Vec3(1, 0, 0)));
        Vec3 up = glm::cross(side, d);
        float radius = l.range * std::sqrt(std::max(0.0f, 1.0f - l.coneCos * l.coneCos)) / l.coneCos;
        Vec3 far = l.position + d * l.range;
        out = {l.position, far + (side + up) * radius, far + (side - up) * radius, far + (-side + up) * radius,
               far + (-side - up) * radius};
    } else {
        for (int i = 0; i < 8; ++i)
            out.push_back(l.position + Vec3(i & 1 ? l.range : -l.range, i & 2 ? l.range : -l.range, i & 4 ? l.range : -l.range));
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
}  // namespace

void LampPass::prepare(const std::vector<Lamp>& lamps, const glm::mat4& viewProj, int width, int height,
                       bool perPixel) {
    perPixel_ = perPixel;
    lamps_.clear();
    boxLo_.clear();
    boxHi_.clear();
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
    }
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

Program* LampPass::programFor(const DrawEntry& e) {
    int key = e.pattern | (e.texture ? 4 : 0) | (perPixel_ ? 8 : 0) | int(lamps_.size()) << 4;
    auto& p = programs_[key];
    if (!p) {
        std::string defines = "#version 330 core\n#define PATTERN " + std::to_string(key & 3) + "\n#define TEXTURED " +
                              std::to_string((key >> 2) & 1) + "\n#define PER_PIXEL " + std::to_string((key >> 3) & 1) +
                              "\n#define LAMPS " + std::to_string(lamps_.size()) + "\n";
        std::string vs = defines + shaders::kLampVertex, fs = defines + shaders::kLampFragment;
        p = std::make_unique<Program>();
        if (!p->build(vs.c_str(), fs.c_str(), error_)) return nullptr;
        p->use();
        p->set("uTexture", 0);
        p->set("uNoise", 2);
    }
    return p->id() ? p.get() : nullptr;
}

void LampPass::draw(const std::vector<DrawEntry>& entries, const glm::mat4& viewProj, const Look& look, int& drawCalls,
                    std::size_t& triangles) {
    if (!active()) return;
    const int n = int(lamps_.size());
    Vec3 pos[shaders::kMaxLocalLights], dir[shaders::kMaxLocalLights], color[shaders::kMaxLocalLights];
    float range[shaders::kMaxLocalLights], cone[shaders::kMaxLocalLights], edge[shaders::kMaxLocalLights];
    for (int i = 0; i < n; ++i) {
        const Lamp& l = lamps_[std::size_t(i)];
        pos[i] = l.position, dir[i] = glm::normalize(l.direction), color[i] = l.color;
        range[i] = 1.0f / std::max(l.range, 0.1f);
        // A spot's light fades in over the outer 0.08 of cosine of its cone; a point light has none.
        bool spot = l.coneCos > -1.5f;
        cone[i] = spot ? l.coneCos : -2.0f;
        edge[i] = spot ? 1.0f / 0.08f : 1.0f;
    }
    glEnable(GL_SCISSOR_TEST);
    glScissor(rectX_, rectY_, rectW_, rectH_);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_EQUAL);
    glDepthMask(GL_FALSE);
    glEnable(GL_BLEND);
    glBlendFunc(GL_ONE, GL_ONE);
    glActiveTexture(GL_TEXTURE2);
    glBindTexture(GL_TEXTURE_2D, look.noise);
    std::map<Program*, bool> ready;
    Program* current = nullptr;
    for (const DrawEntry& e : entries) {
        if (e.material->unlit || !reaches(e.lo, e.hi)) continue;
        Program* p = programFor(e);
        if (!p) continue;
        if (p != current) {
            p->use();
            current = p;
            if (!ready[p]) {
                ready[p] = true;
                p->set("uViewProj", viewProj);
                p->set("uCameraPos", look.cameraPos);
                p->set("uFogStart", look.fogStart);
                p->set("uFogEnd", look.fogEnd);
                glUniform3fv(p->location("uLightPos"), n, &pos[0][0]);
                glUniform3fv(p->location("uLightDir"), n, &dir[0][0]);
                glUniform3fv(p->location("uLightColor"), n, &color[0][0]);
                glUniform1fv(p->location("uLightRange"), n, range);
                glUniform1fv(p->location("uLightCos"), n, cone);
                glUniform1fv(p->location("uLightEdge"), n, edge);
            }
        }
        glm::mat4 model = e.model ? *e.model : glm::mat4(1.0f);
        p->set("uModel", model);
        p->set("uNormalMatrix", e.model ? glm::mat3(glm::transpose(glm::inverse(model))) : glm::mat3(1.0f));
        p->set("uColor", e.material->color);
        glActiveTexture(GL_TEXTURE0);
        glBindTexture(GL_TEXTURE_2D, e.texture);
        e.mesh->draw();
        ++drawCalls;
        triangles += e.triangles;
    }
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_BLEND);
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_TRUE);
}

}  // namespace bd::gl
