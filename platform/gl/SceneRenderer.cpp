// The world pass: gather renderers and lights, shadow depth pass, sky, opaque and transparent
// surfaces, then texts in the world.
#include "platform/gl/SceneRenderer.h"

#include <malloc.h>

#include <algorithm>
#include <limits>
#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>

#include <glm/gtc/matrix_transform.hpp>

#include "platform/core/Engine.h"
#include "platform/core/Scene.h"
#include "platform/gl/Font.h"
#include "platform/gl/QuadBatch.h"
#include "platform/gl/Shaders.h"
#include "platform/gl/UiRenderer.h"
#include "platform/render/Camera.h"
#include "platform/render/HorizonRidges.h"
#include "platform/render/Light.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/QualitySettings.h"
#include "platform/render/RenderSettings.h"
#include "platform/render/TextMesh.h"
#include "platform/ui/SpriteShapes.h"

namespace bd::gl {

namespace {

// Blended surfaces are mixed over what is behind them and leave the depth buffer alone; opaque
// ones replace the colour and write their depth.
void setSurfaceBlending(bool transparent) {
    if (transparent) {
        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        glDepthMask(GL_FALSE);
    } else {
        glDisable(GL_BLEND);
        glDepthMask(GL_TRUE);
    }
}

// Main light intensity that reads as full daylight.
constexpr float kFullDaylight = 1.7f;
// Freed memory the C library keeps for the next allocation rather than handing it back, bytes.
constexpr int kKeptAllocation = 64 << 20;
// Half size of the square the shadow map covers, metres: the bus and the road just ahead of it,
// where shadows are seen; farther ones fade into the distance anyway.
constexpr float kShadowReach = 35.0f;
// Farthest apart two spot lamps may stand and still light as one, metres.
constexpr float kLampPairSpan = 2.6f;
// Draws of fewer triangles than this are lit per pixel whole rather than split around their lit
// part (a small part of the picture each: the further draws would cost more than the pixels they save).
constexpr std::size_t kSplitLitTriangles = 64;
// The opaque world goes to the rasterizer threads in this many parts.
constexpr std::size_t kOpaqueHandOvers = 4;
// The shadow map looks down the sun's rays from this far beyond the centre of what it covers, and
// holds depths from kShadowNear to kShadowFar along them, metres.
constexpr float kShadowEye = 300.0f;
constexpr float kShadowNear = 1.0f;
constexpr float kShadowFar = 700.0f;
// How much nearer the sun a surface is taken to be when tested against the shadow map, metres.
// Sloped surfaces are kept from shadowing themselves by the casters' polygon offset, which grows
// with the surface's slope to the sun (see drawShadows); this only covers the difference between
// the depths the map stores and those worked out at the corners of the surfaces tested. Kept well
// under the height of a kerb, so shadows meet the foot of what casts them.
constexpr float kShadowBias = 0.03f;
// Polygon offset of the casters' depths: a multiple of their slope to the sun in map depth per
// texel, so that the four texels a lookup blends all lie behind a lit surface; and a few of the
// depth buffer's smallest steps.
constexpr float kShadowSlopeOffset = 2.0f;
constexpr float kShadowUnitOffset = 4.0f;
// Triangles are wound counter-clockwise seen from outside in the world's left-handed frame, so
// their front faces turn clockwise on the screen.
constexpr GLenum kFrontFace = GL_CW;
// Radius of the smallest moving part that casts a shadow, metres.
constexpr float kSmallestCaster = 0.6f;
// How far beyond the far clip static cells are built, metres.
constexpr float kBuildAhead = 200.0f;
// Texels of the patterns' noise texture along each side of one texel of the noise itself.
constexpr int kNoiseSplit = 4;

struct Frustum {
    std::array<glm::vec4, 6> planes;
    explicit Frustum(const glm::mat4& m) {
        auto row = [&](int i) { return glm::vec4(m[0][i], m[1][i], m[2][i], m[3][i]); };
        planes = {row(3) + row(0), row(3) - row(0), row(3) + row(1), row(3) - row(1), row(3) + row(2), row(3) - row(2)};
        for (auto& p : planes) p /= glm::length(glm::vec3(p));
    }
    bool sphere(Vec3 c, float r) const {
        for (const auto& p : planes)
            if (glm::dot(glm::vec3(p), c) + p.w < -r) return false;
        return true;
    }
    bool box(Vec3 lo, Vec3 hi) const {
        for (const auto& p : planes) {
            Vec3 n(p);
            Vec3 v(n.x >= 0 ? hi.x : lo.x, n.y >= 0 ? hi.y : lo.y, n.z >= 0 ? hi.z : lo.z);
            if (glm::dot(n, v) + p.w < 0) return false;
        }
        return true;
    }
};

// Rectangles are x, y, width, height in pixels.
glm::ivec4 clippedTo(glm::ivec4 r, glm::ivec4 to) {
    const int x0 = std::max(r.x, to.x), y0 = std::max(r.y, to.y);
    const int x1 = std::min(r.x + r.z, to.x + to.z), y1 = std::min(r.y + r.w, to.y + to.w);
    return {x0, y0, x1 - x0, y1 - y0};
}

// The parts of `whole` outside `inner` (which lies within it): the bands below and above it across
// the whole width, and those left and right of it at its height. Empty ones have no area.
std::array<glm::ivec4, 4> bandsAround(glm::ivec4 whole, glm::ivec4 inner) {
    const int top = whole.y + whole.w, innerTop = inner.y + inner.w;
    return {glm::ivec4(whole.x, whole.y, whole.z, inner.y - whole.y),
            glm::ivec4(whole.x, innerTop, whole.z, top - innerTop),
            glm::ivec4(whole.x, inner.y, inner.x - whole.x, inner.w),
            glm::ivec4(inner.x + inner.z, inner.y, whole.x + whole.z - inner.x - inner.z, inner.w)};
}

// The index ranges of a batch's shown pieces inside `view` (and within `reach` of `from`, when
// it is above 0), neighbours merged, with their bounds; returns their triangles.
std::size_t piecesIn(const StaticBatches::Batch& b, const Frustum& view, Vec3 from, float reach,
                     std::vector<GpuMesh::Range>& ranges, Vec3& lo, Vec3& hi) {
    ranges.clear();
    lo = Vec3(1e30f);
    hi = Vec3(-1e30f);
    std::size_t indices = 0;
    for (const StaticBatches::Piece& p : b.shownPieces) {
        if (!view.box(p.lo, p.hi)) continue;
        if (reach > 0.0f && glm::distance(glm::clamp(from, p.lo, p.hi), from) > reach) continue;
        // Pieces next to each other in the index buffer draw as one range.
        if (!ranges.empty() && ranges.back().first + ranges.back().count == p.first)
            ranges.back().count += p.count;
        else
            ranges.push_back({p.first, p.count});
        indices += std::size_t(p.count);
        lo = glm::min(lo, p.lo);
        hi = glm::max(hi, p.hi);
    }
    return indices / 3;
}

// How far a model matrix stretches each of its object's axes (its scale, for a turn and a scale).
Vec3 axisScales(const glm::mat4& m) {
    return {glm::length(Vec3(m[0])), glm::length(Vec3(m[1])), glm::length(Vec3(m[2]))};
}

struct DrawItem {
    MeshRenderer* renderer;
    glm::mat4 model;
};

}  // namespace

const char* passName(Pass p) {
    static constexpr const char* names[kPassCount] = {
        "shadows",        "static opaque",  "moving opaque", "sky",     "horizon",
        "static blended", "moving blended", "texts",         "stretch", "fade"};
    return names[int(p)];
}

struct SceneRenderer::Frame {
    Scene* scene = nullptr;
    RenderSettings* settings = nullptr;
    int width = 0, height = 0;
    glm::mat4 view{1.0f}, proj{1.0f}, viewProj{1.0f}, lightViewProj{1.0f};
    // World to the shadow map's texture coordinates and biased depth.
    glm::mat4 shadowMatrix{1.0f};
    Vec3 cameraPos{0.0f};
    Vec3 sunDir{0.4f, 0.8f, 0.3f};
    Vec3 sunColor{0.9f};
    Vec3 ambient{0.35f};
    Vec3 skyTop{0.3f}, skyHorizon{0.7f}, fogColor{0.7f};
    float daylight = 1.0f;
    float fogStart = 150.0f, fogEnd = 900.0f;
    bool shadows = false;
    std::vector<DrawItem> dynamic;
    // Copies drawn by instanced entries of the pass being drawn.
    std::vector<DrawInstance> instances;
    std::unique_ptr<Frustum> frustum;
    // Pixels a metre spans at a metre's distance, and the radius in pixels below which a moving
    // part is left undrawn.
    float pixelsPerUnit = 1.0f;
    float smallestOnScreen = 0.0f;
    // What the shadow map covers, on frames with shadows.
    std::unique_ptr<Frustum> shadowReach;
};

SceneRenderer::SceneRenderer(Engine& engine, Font& font, QuadBatch& quads)
    : engine_(engine), font_(font), quads_(quads), textures_(engine.paths().assetDir, engine.log()) {}

SceneRenderer::~SceneRenderer() {
    if (shadowTex_) glDeleteTextures(1, &shadowTex_);
    if (shadowFbo_) glDeleteFramebuffers(1, &shadowFbo_);
    if (skyVao_) glDeleteVertexArrays(1, &skyVao_);
    if (instanceBuffer_) glDeleteBuffers(1, &instanceBuffer_);
    if (noiseTex_) glDeleteTextures(1, &noiseTex_);
}

bool SceneRenderer::init(std::string& error) {
    // Mesa's software renderer allocates and frees large buffers at every draw. With the C
    // library's default thresholds each free hands the top of the heap back to the kernel and the
    // next draw faults the pages in again: a sixth of the frame's processor time. Freed memory up
    // to these sizes is kept for the next draw instead.
    mallopt(M_MMAP_THRESHOLD, kKeptAllocation);
    mallopt(M_TRIM_THRESHOLD, kKeptAllocation);
    // The plainest world program must build; the other combinations are built when first needed.
    Frame probe;
    if (!worldFor(DrawEntry{}, false, 0, 0, probe).id()) {
        error = "world shader: " + buildError_;
        return false;
    }
    return true;
}

bool SceneRenderer::preparePasses() {
    if (passes_ != Passes::Unbuilt) return passes_ == Passes::Built;
    std::string error;
    if (!sky_.build(shaders::kSkyVertex, shaders::kSkyFragment, error) ||
        !stars_.init(error) ||
        !horizon_.init(error) || !scaled_.init(error)) {
        engine_.log().error("the world's passes cannot be drawn: " + error);
        passes_ = Passes::Failed;
        return false;
    }
    glGenVertexArrays(1, &skyVao_);
    makeNoiseTexture();
    passes_ = Passes::Built;
    return true;
}

bool SceneRenderer::prepareDepthProgram() {
    if (depth_.id()) return true;
    std::string error;
    if (depth_.buildOnce(shaders::kDepthVertex, shaders::kDepthFragment, error)) return true;
    // Only the build that failed sets the error, so the failure is logged once.
    if (!error.empty()) engine_.log().error("shadows cannot be drawn: " + error);
    return false;
}

void SceneRenderer::makeNoiseTexture() {
    // 64 x 64 tileable value noise of two octaves, for the ground and road patterns.
    constexpr int n = 64;
    auto lattice = [](int x, int y, int period) {
        x = ((x % period) + period) % period;
        y = ((y % period) + period) % period;
        unsigned h = unsigned(x) * 374761393u + unsigned(y) * 668265263u;
        h = (h ^ (h >> 13)) * 1274126177u;
        return float((h ^ (h >> 16)) & 0xFFFF) / 65535.0f;
    };
    auto value = [&](float x, float y, int period) {
        int x0 = int(std::floor(x)), y0 = int(std::floor(y));
        float fx = x - float(x0), fy = y - float(y0);
        fx = fx * fx * (3 - 2 * fx);
        fy = fy * fy * (3 - 2 * fy);
        float a = lattice(x0, y0, period), b = lattice(x0 + 1, y0, period);
        float c = lattice(x0, y0 + 1, period), d = lattice(x0 + 1, y0 + 1, period);
        return (a + (b - a) * fx) + ((c + (d - c) * fx) - (a + (b - a) * fx)) * fy;
    };
    std::vector<unsigned char> texels(n * n);
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x) {
            float v = 0.65f * value(float(x) / 8.0f, float(y) / 8.0f, 8) +
                      0.35f * value(float(x) / 2.0f, float(y) / 2.0f, 32);
            texels[std::size_t(y * n + x)] = (unsigned char)(std::clamp(v, 0.0f, 1.0f) * 255.0f);
        }
    // The smoothed noise is baked in: every texel split into kNoiseSplit x kNoiseSplit, each taking
    // the bilinear value between the texel centres around it, and the texture read at its nearest
    // texel. A smoothed read fetches four texels for every pixel (four gathers a row of pixels on
    // Mesa's software renderer, the slowest of its instructions on the CPUs we run on), the nearest
    // one; the pattern differs from the smoothed read by at most 2/255.
    constexpr int split = kNoiseSplit, m = n * split;
    auto texel = [&](int x, int y) { return float(texels[std::size_t(((y % n + n) % n) * n + (x % n + n) % n)]); };
    // The value in all four channels: Mesa's software renderer reads four-channel bytes on a
    // packed fast path, a single channel on its slower general one.
    std::vector<unsigned char> rgba(std::size_t(m * m) * 4);
    for (int y = 0; y < m; ++y)
        for (int x = 0; x < m; ++x) {
            const float u = (float(x) + 0.5f) / float(split) - 0.5f, v = (float(y) + 0.5f) / float(split) - 0.5f;
            const int x0 = int(std::floor(u)), y0 = int(std::floor(v));
            const float fx = u - float(x0), fy = v - float(y0);
            const float below = texel(x0, y0) + (texel(x0 + 1, y0) - texel(x0, y0)) * fx;
            const float above = texel(x0, y0 + 1) + (texel(x0 + 1, y0 + 1) - texel(x0, y0 + 1)) * fx;
            const auto smoothed = (unsigned char)std::lround(below + (above - below) * fy);
            for (std::size_t c = 0; c < 4; ++c) rgba[std::size_t(y * m + x) * 4 + c] = smoothed;
        }
    glGenTextures(1, &noiseTex_);
    glBindTexture(GL_TEXTURE_2D, noiseTex_);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, m, m, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    // No mipmaps: the level choice costs more per pixel in software than the noise is worth.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
}

void SceneRenderer::prepareShadowMap(int size) {
    if (size == shadowSize_) return;
    if (shadowTex_) glDeleteTextures(1, &shadowTex_);
    if (shadowFbo_) glDeleteFramebuffers(1, &shadowFbo_);
    shadowTex_ = shadowFbo_ = 0;
    shadowSize_ = size;
    if (size <= 0) return;
    glGenTextures(1, &shadowTex_);
    glBindTexture(GL_TEXTURE_2D, shadowTex_);
    // Float depths: the software renderer compares them as they are read, with no unpacking.
    glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT32F, size, size, 0, GL_DEPTH_COMPONENT, GL_FLOAT, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    // Beyond the map's edges the edge texels are read, which the caster draws leave at the farthest
    // depth (see drawShadows): every surface there is lit, and clamping costs less than a border.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
    glGenFramebuffers(1, &shadowFbo_);
    glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo_);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, shadowTex_, 0);
    glDrawBuffer(GL_NONE);
    glReadBuffer(GL_NONE);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

void SceneRenderer::draw(Scene& scene, int width, int height) {
    GLint bound = 0;
    glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &bound);
    const GLuint window = GLuint(bound);
    phase_ = warmUp_.beginFrame(&scene, scene.service<RenderSettings>().worldAfterInterface, completeFrame_,
                                engine_.time().unscaledDeltaTime());
    completeFrame_ = false;
    using Phase = ProgramWarmUp::Phase;
    if (phase_ != Phase::Shown) {
        stats_ = {};
        glBindFramebuffer(GL_FRAMEBUFFER, window);
        glDisable(GL_SCISSOR_TEST);
        glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        if (phase_ == Phase::Blank) return;
    }
    if (!preparePasses()) {
        glBindFramebuffer(GL_FRAMEBUFFER, window);
        glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        return;
    }
    // Filling pixels is most of a software renderer's frame: a level with a render scale below 1
    // draws the world into a smaller picture and stretches it over the window, and the interface
    // is then drawn over it at full size, so text stays sharp.
    const float scale = std::clamp(engine_.service<QualitySettings>().level().renderScale, 0.25f, 1.0f);
    const int scaledWidth = std::max(1, int(std::lround(float(width) * scale)));
    const int scaledHeight = std::max(1, int(std::lround(float(height) * scale)));
    const bool hidden = phase_ == Phase::Hidden;
    window_ = window;
    if (scale < 1.0f && width > 0 && height > 0 && scaled_.bind(scaledWidth, scaledHeight)) {
        drawWorld(scene, scaledWidth, scaledHeight, scaled_.framebuffer());
        if (warmUp_.admit(&scaled_, 0)) scaled_.stretchTo(window, hidden ? 0 : width, hidden ? 0 : height);
        stats_.add(Pass::stretch, 1);
        // The stretch fills every pixel of the window: the rasterizer threads start on it while
        // this thread goes on to the interface.
        glFlush();
    } else {
        if (scale >= 1.0f) scaled_.release();
        glBindFramebuffer(GL_FRAMEBUFFER, window);
        drawWorld(scene, width, height, window);
    }
    if (hidden) {
        // Whatever a draw left, the window shows black until the world is shown; nothing of the
        // world was drawn to be seen.
        stats_ = {};
        glBindFramebuffer(GL_FRAMEBUFFER, window);
        glDisable(GL_SCISSOR_TEST);
        glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    } else if (warmUp_.fade() < 1.0f) {
        cover(width, height, 1.0f - warmUp_.fade());
    }
}

void SceneRenderer::compileShapesAhead(Scene& scene, GLuint window) {
    glBindFramebuffer(GL_FRAMEBUFFER, window);
    UiRenderer::setDrawState(0, 0);
    quads_.beginScreen(1, 1);
    quads_.setImage(0);
    // The built-in shapes share two programs: a circle compiles the figures' (rings and arrows
    // too), a bar the rounded boxes'.
    std::vector<int> kinds = {shaders::kQuadCircle, shaders::kQuadBar};
    // The scene's own shapes take the modes the batch gives them (a shape that does not compile is
    // left to the scene that shows it to report).
    if (const SpriteShapes* shapes = scene.findService<SpriteShapes>()) {
        std::string ignored;
        for (const auto& [name, glsl] : shapes->all()) {
            const int mode = quads_.shapeMode(name, glsl, ignored);
            if (mode >= 0) kinds.push_back(mode);
        }
    }
    for (int kind : kinds) {
        if (!warmUp_.admit(&quads_, kind)) continue;
        quads_.quad({glm::vec3(0, 0, 0), glm::vec3(1, 0, 0), glm::vec3(1, 1, 0), glm::vec3(0, 1, 0)}, Vec2(0.5f),
                    Vec4(1.0f), kind);
        quads_.flush();
    }
    quads_.takeDrawCalls();
    glDisable(GL_BLEND);
    glDepthMask(GL_TRUE);
}

void SceneRenderer::worldViewport(int width, int height) const {
    const bool hidden = phase_ == ProgramWarmUp::Phase::Hidden;
    glViewport(0, 0, hidden ? 0 : width, hidden ? 0 : height);
}

void SceneRenderer::cover(int width, int height, float alpha) {
    UiRenderer::setDrawState(width, height);
    const float w = float(width), h = float(height);
    quads_.beginScreen(width, height);
    quads_.quad({glm::vec3(0, 0, 0), glm::vec3(w, 0, 0), glm::vec3(w, h, 0), glm::vec3(0, h, 0)},
                Vec2(w * 0.5f, h * 0.5f), Vec4(0.0f, 0.0f, 0.0f, alpha), shaders::kQuadSolid);
    quads_.flush();
    stats_.add(Pass::fade, quads_.takeDrawCalls());
    glDisable(GL_BLEND);
    glDepthMask(GL_TRUE);
}

void SceneRenderer::handOverAfter(std::size_t triangles) {
    // The software renderer shades and bins the draws on this thread and fills their pixels on its
    // own threads only once the work is flushed to them: flushed at the frame's end alone, those
    // threads wait while this one bins the whole world, then this one waits while they fill it.
    // Flushed in a few parts, they fill one part while this thread bins the next. The pixels are
    // the same; each flush costs the driver a few microseconds and wakes its threads, so a few
    // parts, not one per draw.
    if (!handOverEvery_) return;
    unsentTriangles_ += triangles;
    if (unsentTriangles_ < handOverEvery_) return;
    glFlush();
    unsentTriangles_ = 0;
}

void SceneRenderer::drawWorld(Scene& scene, int width, int height, GLuint target) {
    stats_ = {};
    target_ = target;
    Frame f;
    f.scene = &scene;
    f.width = width;
    f.height = height;
    RenderSettings& rs = scene.service<RenderSettings>();
    f.settings = &rs;
    const QualityLevel& quality = engine_.service<QualitySettings>().level();

    // Main light: the first shown directional light; its intensity sets day or night.
    Light* sun = nullptr;
    std::vector<Light*> locals;
    for (Light* l : scene.allOf<Light>()) {
        if (!l->isActiveAndEnabled()) continue;
        if (l->type == Light::Type::Directional) {
            if (!sun) sun = l;
        } else if (l->intensity > 0.0f) {
            locals.push_back(l);
        }
    }
    if (sun) {
        f.sunDir = -glm::normalize(sun->transform().forward());
        f.daylight = std::clamp(sun->intensity / kFullDaylight, 0.08f, 1.25f);
        f.sunColor = sun->color * sun->intensity * 0.55f;
    }
    float sky = std::min(f.daylight, 1.0f);
    f.ambient = rs.ambient * (0.2f + 0.8f * sky) * std::min(sky * 1.2f, 1.0f);
    f.skyTop = rs.skyTop * sky;
    f.skyHorizon = rs.skyHorizon * (0.1f + 0.9f * sky);
    f.fogColor = rs.fogColor * (0.1f + 0.9f * sky);
    f.fogStart = rs.fogStart * quality.drawDistance;
    f.fogEnd = std::max(rs.fogEnd * quality.drawDistance, f.fogStart + 1.0f);

    Camera* camera = activeCamera(scene);
    worldViewport(width, height);
    glClearColor(f.fogColor.r, f.fogColor.g, f.fogColor.b, 1.0f);
    glDepthMask(GL_TRUE);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    if (!camera || width <= 0 || height <= 0) return;

    f.cameraPos = camera->transform().position();
    f.view = camera->view();
    float farClip = std::min(camera->farClip, f.fogEnd * 1.02f);
    f.proj = glm::perspectiveLH_NO(glm::radians(camera->fieldOfView), float(width) / float(height),
                                   std::max(camera->nearClip, 0.01f), std::max(farClip, camera->nearClip + 1.0f));
    f.viewProj = f.proj * f.view;
    f.frustum = std::make_unique<Frustum>(f.viewProj);
    f.pixelsPerUnit = float(height) * 0.5f / std::tan(glm::radians(camera->fieldOfView) * 0.5f);
    f.smallestOnScreen = quality.smallestOnScreen;

    // The nearest lamps to the camera.
    std::sort(locals.begin(), locals.end(), [&](Light* a, Light* b) {
        return glm::distance(a->transform().position(), f.cameraPos) <
               glm::distance(b->transform().position(), f.cameraPos);
    });
    std::vector<LampPass::Lamp> pixelLamps, vertexLamps;
    for (Light* l : locals) {
        LampPass::Lamp lamp;
        lamp.position = l->transform().position();
        lamp.direction = glm::normalize(l->transform().forward());
        lamp.color = l->color * l->intensity;
        lamp.range = std::max(l->range, 0.1f);
        lamp.coneCos = l->type == Light::Type::Spot
                           ? std::cos(glm::radians(std::clamp(l->spotAngle, 1.0f, 179.0f) * 0.5f))
                           : -2.0f;
        const bool spot = l->type == Light::Type::Spot;
        // A pair of lamps side by side shining the same way (a vehicle's head lamps, its fog
        // lamps) lights the road as one lamp between them of both their light: half the work
        // for every pixel they reach.
        if (spot) {
            auto twin = std::find_if(pixelLamps.begin(), pixelLamps.end(), [&](const LampPass::Lamp& o) {
                return o.pairs < 2 && glm::distance(o.position, lamp.position) < kLampPairSpan &&
                       glm::dot(glm::normalize(o.direction), lamp.direction) > 0.995f &&
                       std::abs(o.coneCos - lamp.coneCos) < 0.01f && std::abs(o.range - lamp.range) < 0.5f;
            });
            if (quality.pixelLamps && twin != pixelLamps.end()) {
                twin->position = (twin->position + lamp.position) * 0.5f;
                twin->color += lamp.color;
                twin->pairs = 2;
                continue;
            }
        }
        // Point lamps (street lamps, the saloon's, a garage's) light what stands around them
        // evenly: worked out at the vertices they cost next to nothing. Spots throw a pool of
        // light (head and fog lamps on the road), worked out per pixel where the level allows.
        (spot && quality.pixelLamps ? pixelLamps : vertexLamps).push_back(lamp);
    }
    lamps_.prepare(pixelLamps, f.viewProj, width, height);
    vertexLamps_.prepare(vertexLamps, f.viewProj, width, height);

    // Renderers: static ones go to the batches (shown or hidden: the batches draw the shown), the
    // rest draw one by one.
    std::vector<MeshRenderer*> statics;
    for (MeshRenderer* r : scene.allOf<MeshRenderer>()) {
        if (!r->mesh || !r->sharedMaterial) continue;
        if (r->isStatic) {
            statics.push_back(r);
        } else if (r->isActiveAndEnabled() && r->mesh->triangleCount() > 0) {
            f.dynamic.push_back({r, r->transform().localToWorld()});
        }
    }
    // Only the cells the camera can see are built (the island's far ones when it comes near them):
    // those within the distance of the view's farthest corner.
    const float halfHeight = std::tan(glm::radians(camera->fieldOfView) * 0.5f);
    const float halfWidth = halfHeight * float(width) / float(height);
    const float sight = farClip * std::sqrt(1.0f + halfHeight * halfHeight + halfWidth * halfWidth);
    statics_.update(statics, f.cameraPos, sight + kBuildAhead);
    if (++frameCounter_ % 300 == 0) meshes_.collect();
    if (frameCounter_ == 0) frameCounter_ = 1;  // 0 marks "no frame yet" for the program stamps

    f.shadows = quality.shadows && sun && quality.shadowMapSize > 0 && f.daylight > 0.3f && prepareDepthProgram();
    if (f.shadows) {
        prepareShadowMap(quality.shadowMapSize);
        drawShadows(f);
    }
    worldViewport(width, height);
    drawOpaque(f, false);
    // The sky after the opaque world, at the far plane: only the pixels it shows are shaded.
    // A sky this scene never shows is still compiled while its world is hidden, for the scenes
    // after it (the drive after the closed garage); drawn with the empty viewport, it shows nowhere.
    const bool hidden = phase_ == ProgramWarmUp::Phase::Hidden;
    if ((rs.skyShows || hidden) && warmUp_.admit(&sky_, 0)) drawSky(f);
    if (warmUp_.admit(&stars_, 0)) stats_.add(Pass::sky, stars_.draw(f.viewProj, f.cameraPos, f.daylight, f.sunDir));
    const HorizonRidges* hills = scene.findService<HorizonRidges>();
    // So are far hills this scene never shows: the drive's first frame with them would otherwise
    // stop to compile their program (some 25 ms on the software renderer).
    static const HorizonRidges someHills = [] {
        HorizonRidges r;
        r.shown = true;
        return r;
    }();
    if (hidden && (!hills || !hills->shown)) hills = &someHills;
    if (hills && warmUp_.admit(&horizon_, 0))
        stats_.add(Pass::horizon, horizon_.draw(*hills, f.viewProj, f.cameraPos, f.fogColor));
    drawOpaque(f, true);
    drawTexts(f);
    if (hidden) {
        // The interface's shapes first: few, and a drive shows some of them from its first frame.
        compileShapesAhead(scene, window_);
        glBindFramebuffer(GL_FRAMEBUFFER, target_);
        compileWorldAhead(f);
    }
}

void SceneRenderer::compileWorldAhead(Frame& f) {
    // The two vertex layouts meshes go up in: without uvs (the island's cells) and with them
    // (models, the surf), each a vertex program of its own.
    auto triangleOf = [](int layout) {
        Mesh triangle;
        triangle.positions = {Vec3(0.0f), Vec3(1.0f, 0.0f, 0.0f), Vec3(0.0f, 0.0f, 1.0f)};
        triangle.normals = {kUp, kUp, kUp};
        if (layout == 1) triangle.uvs = {Vec2(0.0f), Vec2(1.0f, 0.0f), Vec2(0.0f, 1.0f)};
        triangle.indices = {0, 1, 2};
        return triangle;
    };
    for (int layout = 0; layout < 2; ++layout) {
        if (aheadMeshes_[layout]) continue;
        aheadMeshes_[layout] = std::make_unique<GpuMesh>();
        aheadMeshes_[layout]->upload(triangleOf(layout));
    }
    static const Material opaque{};
    static const Material blended = [] {
        Material m;
        m.color = Vec4(1.0f, 1.0f, 1.0f, 0.5f);
        return m;
    }();
    static const Material unlit = [] {
        Material m;
        m.unlit = true;
        return m;
    }();
    struct Ahead {
        bool transparent, patterned, fog, instanced, shadowed, uvs;
        int vertexLamps = 0;
        bool unlit = false;
        int pixelLamps = 0;
    };
    const bool shadows = f.shadows && shadowTex_;
    std::vector<Ahead> list;
    for (bool shadowed : {false, true}) {
        if (shadowed && !shadows) continue;
        for (bool patterned : {false, true})
            for (bool fog : {false, true}) list.push_back({false, patterned, fog, false, shadowed, false});
        list.push_back({false, false, false, true, shadowed, false});
        list.push_back({true, false, true, false, shadowed, false});
        // Models and the surf: copies, blended in the fog, and plain and patterned fogged.
        list.push_back({false, false, false, true, shadowed, true});
        list.push_back({true, false, true, false, shadowed, true});
        list.push_back({false, true, true, false, shadowed, true});
        list.push_back({false, false, false, false, shadowed, true});
    }
    if (f.settings->lampsAhead) {
        // By night the street lamps light the drive at the vertices: the same surfaces again with
        // the first lamp slots, and the unlit ones (lit windows, lamp glass) in both layouts.
        const std::size_t unlamped = list.size();
        for (std::size_t i = 0; i < unlamped; ++i) {
            Ahead lamped = list[i];
            lamped.vertexLamps = shaders::vertexLampSlots(1);
            list.push_back(lamped);
        }
        for (bool uvs : {false, true}) list.push_back({false, false, false, false, false, uvs, 0, true});
        // Where the level works the head lamps out per pixel, the opaque surfaces with one such lamp
        // (the bus's pair lights as one).
        if (engine_.service<QualitySettings>().level().pixelLamps) {
            const std::size_t withoutPixelLamps = list.size();
            for (std::size_t i = 0; i < withoutPixelLamps; ++i) {
                if (list[i].transparent || list[i].unlit) continue;
                Ahead lit = list[i];
                lit.pixelLamps = 1;
                list.push_back(lit);
            }
        }
    }
    glActiveTexture(GL_TEXTURE2);
    glBindTexture(GL_TEXTURE_2D, noiseTex_);
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, shadows ? shadowTex_ : 0);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, 0);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDisable(GL_CULL_FACE);
    for (const Ahead& a : list) {
        DrawEntry e;
        e.material = a.unlit ? &unlit : a.transparent ? &blended : &opaque;
        e.mesh = aheadMeshes_[a.uvs ? 1 : 0].get();
        e.pattern = a.patterned ? 1 : 0;
        e.shadowed = a.shadowed;
        e.instanceCount = a.instanced ? 1 : 0;
        Program& p = worldFor(e, a.fog, a.vertexLamps, a.pixelLamps, f);
        const int state = (a.transparent ? 1 : 0) | (a.uvs ? 4 : 0);
        if (!p.id() || !warmUp_.admit(&p, state)) continue;
        p.use();
        setSurfaceBlending(a.transparent);
        auto drawAhead = [&] {
            if (a.instanced) {
                const DrawInstance one;
                if (!instanceBuffer_) glGenBuffers(1, &instanceBuffer_);
                glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer_);
                glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(sizeof one), &one, GL_STREAM_DRAW);
                drawInstances(e);
            } else {
                e.mesh->draw();
            }
        };
        drawAhead();
        // Mesa lays out a vertex array's attributes one way at its first draw and another (its
        // bindings merged) once it has been drawn before, and compiles a vertex program for each:
        // every mesh of a new scene is drawn for the first time at the scene's first frame. So each
        // program is also drawn once from a mesh never drawn before.
        const std::pair<const Program*, int> first{&p, state};
        if (std::find(firstDrawsCompiled_.begin(), firstDrawsCompiled_.end(), first) != firstDrawsCompiled_.end() ||
            !warmUp_.admit(&p, state | kFirstDrawState))
            continue;
        GpuMesh fresh;
        fresh.upload(triangleOf(a.uvs ? 1 : 0));
        e.mesh = &fresh;
        drawAhead();
        firstDrawsCompiled_.push_back(first);
    }
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
}

void SceneRenderer::drawShadows(Frame& f) {
    Vec3 fwd = glm::normalize(Vec3(f.view[0][2], 0.0f, f.view[2][2]) + Vec3(1e-5f, 0, 0));
    Vec3 centre = f.cameraPos + fwd * (kShadowReach * 0.6f);
    Vec3 up = std::abs(f.sunDir.y) > 0.95f ? kForward : kUp;
    glm::mat4 lightView = glm::lookAtLH(centre + f.sunDir * kShadowEye, centre, up);
    // Snap the centre to whole shadow texels so shadows do not shimmer while the camera moves.
    float texel = 2.0f * kShadowReach / float(shadowSize_);
    Vec4 origin = lightView * Vec4(0, 0, 0, 1);
    Vec2 snap = Vec2(origin) - glm::floor(Vec2(origin) / texel) * texel;
    glm::mat4 proj = glm::orthoLH_NO(-kShadowReach - snap.x, kShadowReach - snap.x, -kShadowReach - snap.y,
                                     kShadowReach - snap.y, kShadowNear, kShadowFar);
    f.lightViewProj = proj * lightView;
    // From clip space to the map's 0..1, the depth a little nearer the sun so that lit surfaces do
    // not shadow themselves.
    const float bias = kShadowBias / (kShadowFar - kShadowNear);
    f.shadowMatrix = glm::translate(glm::mat4(1.0f), Vec3(0.5f, 0.5f, 0.5f - bias)) *
                     glm::scale(glm::mat4(1.0f), Vec3(0.5f)) * f.lightViewProj;
    f.shadowReach = std::make_unique<Frustum>(f.lightViewProj);
    const Frustum& lightFrustum = *f.shadowReach;

    glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo_);
    worldViewport(shadowSize_, shadowSize_);
    glClear(GL_DEPTH_BUFFER_BIT);
    // Casters fill all but the outermost ring of texels, which stays at the farthest depth.
    glEnable(GL_SCISSOR_TEST);
    glScissor(1, 1, shadowSize_ - 2, shadowSize_ - 2);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
    glDisable(GL_CULL_FACE);
    glEnable(GL_POLYGON_OFFSET_FILL);
    glPolygonOffset(kShadowSlopeOffset, kShadowUnitOffset);
    depth_.use();
    depth_.set("uLightViewProj", f.lightViewProj);
    depth_.set("uModel", glm::mat4(1.0f));
    std::vector<GpuMesh::Range> ranges;
    for (const auto& b : statics_.batches()) {
        if (!b->castShadows || b->material->unlit || !lightFrustum.box(b->min, b->max)) continue;
        Vec3 lo, hi;
        const std::size_t triangles = piecesIn(*b, lightFrustum, Vec3(0.0f), 0.0f, ranges, lo, hi);
        if (!triangles) continue;
        if (!warmUp_.admit(&depth_, 0)) break;
        b->mesh.drawRanges(ranges);
        stats_.add(Pass::shadows, 1, triangles);
    }
    for (const DrawItem& d : f.dynamic) {
        if (!d.renderer->castShadows || d.renderer->sharedMaterial->unlit) continue;
        GpuMesh& m = meshes_.get(d.renderer->mesh);
        Vec3 c = Vec3(d.model * Vec4((m.boundsMin + m.boundsMax) * 0.5f, 1.0f));
        const float r = glm::length(axisScales(d.model) * (m.boundsMax - m.boundsMin)) * 0.5f;
        // Small parts (lamps, plates, handles, the cockpit's dials) throw shadows too small to
        // see at the map's texel size, but each costs a draw.
        if (r < kSmallestCaster || !lightFrustum.sphere(c, r)) continue;
        if (!warmUp_.admit(&depth_, 0)) break;
        depth_.set("uModel", d.model);
        m.draw();
        stats_.add(Pass::shadows, 1, std::size_t(m.indexCount() / 3));
    }
    glDisable(GL_POLYGON_OFFSET_FILL);
    glDisable(GL_SCISSOR_TEST);
    glBindFramebuffer(GL_FRAMEBUFFER, target_);
}

void SceneRenderer::drawSky(Frame& f) {
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_FALSE);
    glDisable(GL_BLEND);
    sky_.use();
    sky_.set("uInverseViewProj", glm::inverse(f.viewProj));
    sky_.set("uCameraPos", f.cameraPos);
    sky_.set("uSkyTop", f.skyTop);
    sky_.set("uSkyHorizon", f.skyHorizon);
    sky_.set("uFogColor", f.fogColor);
    sky_.set("uSunDir", f.sunDir);
    sky_.set("uSunGlow", f.daylight > 0.5f ? Vec3(1.0f, 0.93f, 0.75f) * std::min(f.daylight, 1.0f)
                                           : Vec3(0.55f, 0.6f, 0.7f) * 0.5f);
    glBindVertexArray(skyVao_);
    glDrawArrays(GL_TRIANGLES, 0, 16 * 12 * 6);
    stats_.add(Pass::sky, 1);
    glDepthMask(GL_TRUE);
}

Program& SceneRenderer::worldFor(const DrawEntry& e, bool fogPerPixel, int vertexLamps, int pixelLamps, Frame& f) {
    bool unlit = e.material && e.material->unlit;
    // The patterns share one program: their numbers are uniforms (set with the material).
    int key = (e.pattern ? 1 : 0) | (e.texture ? 4 : 0) | (unlit ? 8 : 0) | (e.shadowed && !unlit ? 16 : 0) |
              (fogPerPixel ? 32 : 0) | (e.instanceCount ? 64 : 0) | (unlit ? 0 : vertexLamps) << 7 |
              (unlit ? 0 : pixelLamps) << 11;
    WorldVariant& v = worlds_[key];
    if (!v.program) {
        // Each stage gets only the defines it uses, so variants that differ in the other stage share
        // this one's compiled code (the lamps at the vertices and instancing leave the fragments alone).
        const std::initializer_list<std::pair<const char*, int>> defines = {{"PATTERNED", key & 1},
                                                                            {"TEXTURED", (key >> 2) & 1},
                                                                            {"UNLIT", (key >> 3) & 1},
                                                                            {"SHADOWS", (key >> 4) & 1},
                                                                            {"FOG_PIXEL", (key >> 5) & 1},
                                                                            {"INSTANCED", (key >> 6) & 1},
                                                                            {"VERTEX_LAMPS", (key >> 7) & 15},
                                                                            {"PIXEL_LAMPS", key >> 11}};
        const std::string vs = stageHead(shaders::kWorldVertex, defines) + shaders::kWorldVertex;
        const std::string fs = stageHead(shaders::kWorldFragment, defines) + shaders::kWorldFragment;
        v.program = std::make_unique<Program>();
        if (!v.program->build(vs.c_str(), fs.c_str(), buildError_)) {
            engine_.log().error("world shader variant " + std::to_string(key) + ": " + buildError_);
        } else {
            v.program->use();
            v.program->set("uTexture", 0);
            v.program->set("uShadowMap", 1);
            v.program->set("uNoise", 2);
        }
        v.frame = 0;
    }
    if (v.frame != frameCounter_ && f.scene) {
        v.frame = frameCounter_;
        v.program->use();
        setFrameUniforms(*v.program, f);
    }
    return *v.program;
}

void SceneRenderer::setFrameUniforms(Program& p, Frame& f) {
    p.set("uViewProj", f.viewProj);
    p.set("uShadowMatrix", f.shadowMatrix);
    p.set("uSunDir", f.sunDir);
    p.set("uSunColor", f.sunColor);
    p.set("uAmbient", f.ambient);
    p.set("uCameraPos", f.cameraPos);
    p.set("uFogColor", f.fogColor);
    const float fogScale = 1.0f / std::max(f.fogEnd - f.fogStart, 1e-3f);
    p.set("uFogScale", fogScale);
    p.set("uFogShift", -f.fogStart * fogScale);
}

void SceneRenderer::bindMaterial(Program& p, const Material& m, GLuint texture) {
    p.set("uColor", m.color);
    p.set("uEmission", m.emission);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, texture);
}

DrawEntry SceneRenderer::entryFor(const Frame& f, const Material& m, const GpuMesh& mesh, const glm::mat4* model,
                                  Vec3 lo, Vec3 hi) {
    DrawEntry e;
    Vec3 nearest = glm::clamp(f.cameraPos, lo, hi);
    // Nearest first, and large surfaces (ground, terrain) after what stands on them, so the depth
    // test drops their hidden pixels before they are shaded; blended ones go back to front.
    e.order = glm::distance(nearest, f.cameraPos) + 0.5f * glm::distance(lo, hi);
    e.material = &m;
    e.mesh = &mesh;
    e.model = model;
    e.triangles = std::size_t(mesh.indexCount() / 3);
    e.lo = lo;
    e.hi = hi;
    e.texture = m.texture.empty() ? 0 : textures_.get(m.texture);
    // Below full resolution the quality level asks for cheap pixels: surfaces lose their pattern.
    e.pattern = engine_.service<QualitySettings>().level().patternedSurfaces ? patternCode(m.pattern) : 0;
    return e;
}

void SceneRenderer::addDynamicEntries(Frame& f, bool transparent, std::vector<DrawEntry>& entries) {
    auto isTransparent = [](const Material& m) { return m.color.a < StaticBatches::kOpaqueAlpha; };
    // The shown ones; opaque copies of one mesh in one material (traffic of one kind and paint,
    // the two buses' parts) are drawn in one instanced call.
    struct Shown {
        const DrawItem* item;
        GpuMesh* mesh;
        Vec3 lo, hi;
    };
    std::vector<Shown> shown;
    const bool details = engine_.service<QualitySettings>().level().details;
    for (const DrawItem& d : f.dynamic) {
        if (isTransparent(*d.renderer->sharedMaterial) != transparent) continue;
        if (!details && d.renderer->sharedMaterial->detail) continue;
        GpuMesh& m = meshes_.get(d.renderer->mesh);
        Vec3 c = Vec3(d.model * Vec4((m.boundsMin + m.boundsMax) * 0.5f, 1.0f));
        // A part's object may carry its size as its scale (the vehicles' box parts share one unit box).
        const float r = glm::length(axisScales(d.model) * (m.boundsMax - m.boundsMin)) * 0.5f;
        if (!f.frustum->sphere(c, r)) continue;
        // Too small on screen to be seen (a far car's lamps, a plate on a bus down the road):
        // its triangles would still be set up and binned.
        const float away = glm::distance(c, f.cameraPos) - r;
        if (away > 0.0f && r * f.pixelsPerUnit < f.smallestOnScreen * away) continue;
        // The world box of the mesh's own box: tighter than the sphere's, so a part inside another
        // is found inside it.
        Vec3 lo(1e30f), hi(-1e30f);
        for (int k = 0; k < 8; ++k) {
            const Vec3 corner(k & 1 ? m.boundsMax.x : m.boundsMin.x, k & 2 ? m.boundsMax.y : m.boundsMin.y,
                              k & 4 ? m.boundsMax.z : m.boundsMin.z);
            const Vec3 w = Vec3(d.model * Vec4(corner, 1.0f));
            lo = glm::min(lo, w);
            hi = glm::max(hi, w);
        }
        shown.push_back({&d, &m, lo, hi});
    }
    auto sameLook = [](const Shown& a, const Shown& b) {
        return a.mesh == b.mesh && a.item->renderer->sharedMaterial == b.item->renderer->sharedMaterial;
    };
    // Blended ones stay single: they are drawn back to front one by one.
    if (!transparent) {
        std::stable_sort(shown.begin(), shown.end(), [](const Shown& a, const Shown& b) {
            const Material* ma = a.item->renderer->sharedMaterial.get();
            const Material* mb = b.item->renderer->sharedMaterial.get();
            return a.mesh != b.mesh ? a.mesh < b.mesh : ma < mb;
        });
    }
    f.instances.clear();
    f.instances.reserve(shown.size());
    const std::size_t firstEntry = entries.size();
    for (std::size_t i = 0; i < shown.size();) {
        std::size_t end = i + 1;
        while (!transparent && end < shown.size() && sameLook(shown[i], shown[end])) ++end;
        const Material& material = *shown[i].item->renderer->sharedMaterial;
        if (end - i == 1) {
            entries.push_back(entryFor(f, material, *shown[i].mesh, &shown[i].item->model, shown[i].lo, shown[i].hi));
            i = end;
            continue;
        }
        Vec3 lo(1e30f), hi(-1e30f);
        const std::size_t first = f.instances.size();
        for (std::size_t k = i; k < end; ++k) {
            const glm::mat4& model = shown[k].item->model;
            f.instances.push_back({model, glm::mat3(glm::transpose(glm::inverse(model))), shown[k].lo, shown[k].hi});
            lo = glm::min(lo, shown[k].lo);
            hi = glm::max(hi, shown[k].hi);
        }
        DrawEntry e = entryFor(f, material, *shown[i].mesh, nullptr, lo, hi);
        // Sorted by the nearest copy, as each would be on its own.
        e.order = 1e30f;
        for (std::size_t k = i; k < end; ++k) {
            Vec3 nearest = glm::clamp(f.cameraPos, shown[k].lo, shown[k].hi);
            e.order =
                std::min(e.order, glm::distance(nearest, f.cameraPos) + 0.5f * glm::distance(shown[k].lo, shown[k].hi));
        }
        e.instanceCount = int(end - i);
        e.instanceOffset = first;
        e.triangles *= end - i;
        entries.push_back(e);
        i = end;
    }
    for (std::size_t k = firstEntry; k < entries.size(); ++k)
        if (entries[k].instanceCount) entries[k].instances = f.instances.data() + entries[k].instanceOffset;
    if (!transparent) drawShellsFirst(f, entries.begin() + std::ptrdiff_t(firstEntry), entries.end());
    if (!f.instances.empty()) {
        if (!instanceBuffer_) glGenBuffers(1, &instanceBuffer_);
        glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer_);
        glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(f.instances.size() * sizeof(DrawInstance)), f.instances.data(),
                     GL_STREAM_DRAW);
    }
}

void SceneRenderer::drawShellsFirst(const Frame& f, std::vector<DrawEntry>::iterator first,
                                    std::vector<DrawEntry>::iterator last) {
    // A part wholly inside another's bounds (a bus's seats and floor inside its body, a car's lamps
    // on its shell), seen from outside them, shows only through the openings of what encloses it:
    // drawn after its shell, its hidden pixels fail the depth test before they are shaded. Drawn
    // before, each would be shaded and then covered.
    auto inside = [](const DrawEntry& in, const DrawEntry& out) {
        return in.lo.x >= out.lo.x && in.lo.y >= out.lo.y && in.lo.z >= out.lo.z && in.hi.x <= out.hi.x &&
               in.hi.y <= out.hi.y && in.hi.z <= out.hi.z;
    };
    auto around = [&](const DrawEntry& e) {
        return glm::all(glm::greaterThanEqual(f.cameraPos, e.lo)) && glm::all(glm::lessThanEqual(f.cameraPos, e.hi));
    };
    // Shells inside shells (the seats inside the body inside the trim) go innermost last: a few
    // rounds settle every nesting a vehicle has.
    for (int round = 0; round < 4; ++round) {
        bool moved = false;
        for (auto b = first; b != last; ++b) {
            if (b->instanceCount) continue;
            for (auto a = first; a != last; ++a) {
                if (a == b || a->instanceCount || !inside(*b, *a) || around(*a)) continue;
                // Equal bounds (two parts of one size) keep their order.
                if (a->lo == b->lo && a->hi == b->hi) continue;
                if (b->order < a->order + 0.01f) {
                    b->order = a->order + 0.01f;
                    moved = true;
                }
            }
        }
        if (!moved) break;
    }
}

void SceneRenderer::drawOpaque(Frame& f, bool transparent) {
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDisable(GL_CULL_FACE);
    glFrontFace(kFrontFace);
    setSurfaceBlending(transparent);
    glActiveTexture(GL_TEXTURE2);
    glBindTexture(GL_TEXTURE_2D, noiseTex_);
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, f.shadows ? shadowTex_ : 0);
    std::vector<DrawEntry> entries;
    const QualityLevel& quality = engine_.service<QualitySettings>().level();
    // Each batch drawn takes only its pieces in view: their index ranges live here for the pass.
    std::vector<std::vector<GpuMesh::Range>> pieceRanges(statics_.batches().size());
    std::size_t used = 0;
    for (const auto& b : statics_.batches()) {
        if (b->transparent != transparent || !f.frustum->box(b->min, b->max)) continue;
        if (!quality.details && b->material->detail) continue;
        // The scenery beyond the level's reach for it is left out piece by piece.
        const float reach = b->material->scenery ? quality.sceneryDistance : 0.0f;
        std::vector<GpuMesh::Range>& ranges = pieceRanges[used];
        Vec3 lo, hi;
        const std::size_t triangles = piecesIn(*b, *f.frustum, f.cameraPos, reach, ranges, lo, hi);
        if (!triangles) continue;
        ++used;
        entries.push_back(entryFor(f, *b->material, b->mesh, nullptr, lo, hi));
        entries.back().batched = true;
        entries.back().triangles = triangles;
        entries.back().ranges = &ranges;
    }
    addDynamicEntries(f, transparent, entries);
    std::sort(entries.begin(), entries.end(), [transparent](const DrawEntry& a, const DrawEntry& b) {
        return transparent ? a.order > b.order : a.order < b.order;
    });

    // The opaque pass, the frame's bulk, is handed to the rasterizer threads in parts of equal
    // triangles; the blended one goes with the rest of the frame.
    std::size_t passTriangles = 0;
    for (const DrawEntry& e : entries) passTriangles += e.triangles;
    handOverEvery_ = transparent ? 0 : std::max<std::size_t>(1, passTriangles / kOpaqueHandOvers);
    unsentTriangles_ = 0;
    Program* current = nullptr;
    const Material* bound = nullptr;
    bool boundFog = false;
    bool boundInstanced = false;
    bool boundShadowed = false;
    bool identity = false;
    // Opaque surfaces face the camera with their front sides wherever they show (closed shapes, and
    // open ones seen from one side only): their back faces are culled, which spares the software
    // renderer setting up and binning about half of each closed model's triangles. Two-sided
    // materials (leaves, thin boards) and blended surfaces keep both faces.
    bool culling = false;
    const float vertexFogEdge = engine_.service<QualitySettings>().level().vertexFogEdge;
    // Lamps worked out at the vertices and per pixel: each draw takes those that reach it.
    const Program* lampsSetOn = nullptr;
    const Program* pixelLampsSetOn = nullptr;
    LampPass::Reach lampsSet, pixelLampsSet;
    // The pass's state as Mesa's compiled programs tell it apart: blended or not.
    int passState = transparent ? 1 : 0;
    // One draw of an entry with the lamps that light it at the vertices and per pixel.
    auto drawWith = [&](const DrawEntry& e, bool fogPerPixel, const LampPass::Reach& reach,
                        const LampPass::Reach& pixelReach) {
        const bool instanced = e.instanceCount > 0;
        if (e.material != bound || fogPerPixel != boundFog || instanced != boundInstanced ||
            e.shadowed != boundShadowed || reach.count != lampsSet.count || pixelReach.count != pixelLampsSet.count) {
            Program& p = worldFor(e, fogPerPixel, shaders::vertexLampSlots(reach.count), pixelReach.count, f);
            if (&p != current) {
                p.use();
                current = &p;
                identity = false;
            }
            bindMaterial(p, *e.material, e.texture);
            if (e.pattern) {
                const PatternLook look = patternLook(e.pattern);
                p.set("uNoiseScale", look.scale);
                p.set("uNoiseLift", look.lift);
                p.set("uPatternBase", look.base);
                p.set("uPatternGain", look.gain);
            }
            bound = e.material;
            boundFog = fogPerPixel;
            boundInstanced = instanced;
            boundShadowed = e.shadowed;
        }
        if (reach.count && (current != lampsSetOn || reach.lamps != lampsSet.lamps)) {
            vertexLamps_.setLamps(*current, reach, "uLight", shaders::vertexLampSlots(reach.count));
            lampsSetOn = current;
        }
        lampsSet.count = reach.count;
        lampsSet.lamps = reach.lamps;
        if (pixelReach.count && (current != pixelLampsSetOn || pixelReach.lamps != pixelLampsSet.lamps)) {
            lamps_.setLamps(*current, pixelReach, "uPixelLight");
            pixelLampsSetOn = current;
        }
        pixelLampsSet.count = pixelReach.count;
        pixelLampsSet.lamps = pixelReach.lamps;
        if (!warmUp_.admit(current, passState)) return;
        const bool cull = !transparent && !e.material->doubleSided;
        if (cull != culling) {
            if (cull)
                glEnable(GL_CULL_FACE);
            else
                glDisable(GL_CULL_FACE);
            culling = cull;
        }
        stats_.add(e.batched ? (transparent ? Pass::staticBlended : Pass::staticOpaque)
                             : (transparent ? Pass::movingBlended : Pass::movingOpaque),
                   1, e.triangles);
        if (instanced) {
            drawInstances(e);
            return;
        }
        if (e.model) {
            current->set("uModel", *e.model);
            current->set("uNormalMatrix", glm::mat3(glm::transpose(glm::inverse(*e.model))));
            identity = false;
        } else if (!identity) {
            current->set("uModel", glm::mat4(1.0f));
            current->set("uNormalMatrix", glm::mat3(1.0f));
            identity = true;
        }
        if (e.ranges)
            e.mesh->drawRanges(*e.ranges);
        else
            e.mesh->draw();
        handOverAfter(e.triangles);
    };
    for (DrawEntry& e : entries) {
        // The shadow test runs only for surfaces within the shadow map's reach: beyond it every
        // pixel is lit anyway, and the test would cost a texture fetch each.
        e.shadowed = f.shadows && f.shadowReach->box(e.lo, e.hi);
        // Fog per pixel only where some of the surface lies past the fog's start: nearer, the fog
        // is nothing at every pixel and every corner alike, and the plain program draws the same.
        const Vec3 farthest = glm::max(glm::abs(e.lo - f.cameraPos), glm::abs(e.hi - f.cameraPos));
        const bool fogPerPixel = e.mesh->longestEdge() > vertexFogEdge && glm::length(farthest) > f.fogStart;
        LampPass::Reach reach, pixelReach;
        // A moving part's own turned box: the world box around it reaches well past its ends.
        std::array<Vec3, 8> corners;
        if (e.model)
            for (int c = 0; c < 8; ++c)
                corners[std::size_t(c)] =
                    Vec3(*e.model * Vec4(c & 1 ? e.mesh->boundsMax.x : e.mesh->boundsMin.x,
                                         c & 2 ? e.mesh->boundsMax.y : e.mesh->boundsMin.y,
                                         c & 4 ? e.mesh->boundsMax.z : e.mesh->boundsMin.z, 1.0f));
        const std::array<Vec3, 8>* shape = e.model ? &corners : nullptr;
        if (vertexLamps_.active() && !e.material->unlit) reach = vertexLamps_.reachOf(e.lo, e.hi, shape);
        if (lamps_.active() && !e.material->unlit && !transparent) pixelReach = lamps_.reachOf(e.lo, e.hi, shape);
        if (!pixelReach.count) {
            drawWith(e, fogPerPixel, reach, pixelReach);
            continue;
        }
        // Lamps worked out per pixel cost their work on every pixel of the draw, though their light
        // falls on a part of the picture only: a surface much larger on screen than that part (the
        // ground, the road) is drawn lit inside the part, then plain in the bands of its own screen
        // rectangle around the part. Every pixel is filled once: drawing the plain surface over the
        // whole rectangle again (its lit pixels failing the depth test) costs the software
        // renderer nearly as much per pixel as the lamps' work it saves.
        Vec3 tightLo = e.lo, tightHi = e.hi;
        if (shape) {
            tightLo = tightHi = corners[0];
            for (Vec3 c : corners) tightLo = glm::min(tightLo, c), tightHi = glm::max(tightHi, c);
        }
        const glm::ivec4 whole = lamps_.screenRect(tightLo, tightHi);
        const glm::ivec4 lit = clippedTo(pixelReach.scissor, whole);
        if (e.triangles < kSplitLitTriangles || lit.z <= 0 || lit.w <= 0 ||
            std::int64_t(lit.z) * lit.w * 10 > std::int64_t(whole.z) * whole.w * 6) {
            drawWith(e, fogPerPixel, reach, pixelReach);
            continue;
        }
        glEnable(GL_SCISSOR_TEST);
        glScissor(lit.x, lit.y, lit.z, lit.w);
        drawWith(e, fogPerPixel, reach, pixelReach);
        for (const glm::ivec4& band : bandsAround(whole, lit)) {
            if (band.z <= 0 || band.w <= 0) continue;
            glScissor(band.x, band.y, band.z, band.w);
            drawWith(e, fogPerPixel, reach, LampPass::Reach{});
        }
        glDisable(GL_SCISSOR_TEST);
    }
    glDisable(GL_CULL_FACE);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
}

void SceneRenderer::drawInstances(const DrawEntry& e) {
    // Per-instance attributes 4-7 (model matrix columns) and 8-10 (normal matrix columns), read
    // from this entry's share of the instance buffer; switched off again for single draws.
    e.mesh->bindVertexArray();
    glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer_);
    const GLsizei stride = GLsizei(sizeof(DrawInstance));
    const std::size_t base = e.instanceOffset * sizeof(DrawInstance);
    for (GLuint c = 0; c < 7; ++c) {
        const std::size_t at = base + (c < 4 ? offsetof(DrawInstance, model) + c * sizeof(glm::vec4)
                                             : offsetof(DrawInstance, normal) + (c - 4) * sizeof(glm::vec3));
        glEnableVertexAttribArray(4 + c);
        glVertexAttribPointer(4 + c, c < 4 ? 4 : 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(at));
        glVertexAttribDivisor(4 + c, 1);
    }
    e.mesh->drawInstanced(GLsizei(e.instanceCount));
    for (GLuint c = 0; c < 7; ++c) {
        glVertexAttribDivisor(4 + c, 0);
        glDisableVertexAttribArray(4 + c);
    }
}

void SceneRenderer::drawTexts(Frame& f) {
    const auto& texts = f.scene->allOf<TextMesh>();
    bool any = false;
    for (TextMesh* t : texts) {
        if (!t->isActiveAndEnabled() || t->text.empty()) continue;
        if (!any) {
            quads_.begin(f.viewProj);
            any = true;
        }
        // characterSize is the height of a capital letter.
        float size = t->characterSize / font_.capHeight();
        auto lines = font_.layout(t->text, size, true, 0.0f);
        if (t->maxWidth > 0.0f) {
            float widest = 0.0f;
            for (const auto& line : lines) widest = std::max(widest, line.width);
            if (widest > t->maxWidth) {
                size *= t->maxWidth / widest;
                lines = font_.layout(t->text, size, true, 0.0f);
            }
        }
        float lineHeight = size * 1.15f;
        float total = lineHeight * float(lines.size());
        glm::mat4 m = t->transform().localToWorld();
        // A board out of view (behind the camera, off to the side, past the far plane) is left
        // out before its glyphs are made: its rectangle, with a glyph's height to spare all round.
        float widest = 0.0f;
        for (const auto& line : lines) widest = std::max(widest, line.width);
        const float halfWidth = widest * 0.5f + size, halfHeight = total * 0.5f + size;
        Vec3 lo(std::numeric_limits<float>::max()), hi(std::numeric_limits<float>::lowest());
        for (float sx : {-1.0f, 1.0f})
            for (float sy : {-1.0f, 1.0f}) {
                const Vec3 corner(m * Vec4(sx * halfWidth, sy * halfHeight, 0.0f, 1.0f));
                lo = glm::min(lo, corner);
                hi = glm::max(hi, corner);
            }
        if (!f.frustum->box(lo, hi)) continue;
        Vec4 color = t->color;
        if (!t->emissive) color = Vec4(Vec3(color) * std::min(f.daylight, 1.0f), color.a);
        float k = size / font_.bakeSize();
        for (std::size_t li = 0; li < lines.size(); ++li) {
            const auto& line = lines[li];
            float baseline = total * 0.5f - lineHeight * float(li) - size * font_.ascent() + size * 0.05f;
            float x0 = -line.width * 0.5f;
            for (const auto& pg : line.glyphs) {
                const Font::Glyph& g = *pg.glyph;
                if (g.x1 <= g.x0) continue;
                float ax = x0 + pg.x + g.x0 * k, bx = x0 + pg.x + g.x1 * k;
                float ay = baseline + pg.y + g.y0 * k, by = baseline + pg.y + g.y1 * k;
                std::array<glm::vec3, 4> c = {Vec3(m * Vec4(ax, ay, 0, 1)), Vec3(m * Vec4(bx, ay, 0, 1)),
                                              Vec3(m * Vec4(bx, by, 0, 1)), Vec3(m * Vec4(ax, by, 0, 1))};
                quads_.quad(c, Vec2(1.0f), color, shaders::kQuadGlyph, Vec4(g.u0, g.v0, g.u1, g.v1));
            }
        }
    }
    if (!any) return;
    if (!warmUp_.admit(&font_, 0)) {
        quads_.begin(f.viewProj);  // drops the texts' quads
        return;
    }
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_FALSE);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glDisable(GL_CULL_FACE);
    quads_.flush();
    stats_.add(Pass::texts, quads_.takeDrawCalls());
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
}

}  // namespace bd::gl
