// Draws a scene's world: sky, lit meshes (static ones batched), spot and point lamps, distance
// fog, shadows from the main light on quality levels that have them, and 3D texts.
#pragma once

#include <epoxy/gl.h>

#include <array>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <glm/glm.hpp>

#include "platform/gl/DrawList.h"
#include "platform/gl/GlProgram.h"
#include "platform/gl/HorizonPass.h"
#include "platform/gl/LampPass.h"
#include "platform/gl/MeshCache.h"
#include "platform/gl/ProgramWarmUp.h"
#include "platform/gl/RenderTarget.h"
#include "platform/gl/StarField.h"
#include "platform/gl/StaticBatches.h"
#include "platform/gl/TextureCache.h"

namespace bd {
class Engine;
class Scene;
class Light;
struct Material;
}  // namespace bd

namespace bd::gl {

class Font;
class QuadBatch;

// The parts of a world frame, for the render benchmark's breakdown of where the draws go.
enum class Pass {
    shadows,
    staticOpaque,
    movingOpaque,
    sky,
    horizon,
    staticBlended,
    movingBlended,
    texts,
    stretch,
    fade
};
inline constexpr int kPassCount = 10;
const char* passName(Pass p);

struct FrameStats {
    // Every draw of the world, and the triangles of its lit surfaces (the shadow pass's not counted).
    int drawCalls = 0;
    std::size_t triangles = 0;
    // The same by pass; here the shadow pass's triangles are counted too.
    std::array<int, kPassCount> passDraws{};
    std::array<std::size_t, kPassCount> passTriangles{};
    void add(Pass p, int draws, std::size_t tris = 0) {
        passDraws[std::size_t(p)] += draws;
        passTriangles[std::size_t(p)] += tris;
        drawCalls += draws;
        if (p != Pass::shadows) triangles += tris;
    }
};

class SceneRenderer {
public:
    SceneRenderer(Engine& engine, Font& font, QuadBatch& quads);
    SceneRenderer(const SceneRenderer&) = delete;
    SceneRenderer& operator=(const SceneRenderer&) = delete;
    ~SceneRenderer();

    // Builds the plainest world program (the others and the passes' programs are built when first
    // needed); false with `error` set on failure.
    bool init(std::string& error);
    // Draws the scene into the bound framebuffer of `width` x `height` pixels (at the quality
    // level's render scale: smaller offscreen, then stretched over it).
    void draw(Scene& scene, int width, int height);
    // The next frame shows the whole world, even of a scene whose world comes after its interface
    // (a screenshot).
    void showEverythingNextFrame() { completeFrame_ = true; }
    // Counts of the last frame's world pass.
    const FrameStats& stats() const { return stats_; }

private:
    struct Frame;
    // The world pass at `width` x `height` into framebuffer `target`.
    void drawWorld(Scene& scene, int width, int height, GLuint target);
    void makeNoiseTexture();
    void prepareShadowMap(int size);
    void drawShadows(Frame& f);
    void drawSky(Frame& f);
    void drawOpaque(Frame& f, bool transparent);
    // Flushes the work drawn so far to the rasterizer threads once enough has gathered.
    void handOverAfter(std::size_t triangles);
    DrawEntry entryFor(const Frame& f, const Material& m, const GpuMesh& mesh, const glm::mat4* model, Vec3 lo,
                       Vec3 hi);
    // The shown dynamic renderers of one pass (opaque or blended) as draws; copies of one mesh and
    // material in the opaque pass become one instanced draw.
    void addDynamicEntries(Frame& f, bool transparent, std::vector<DrawEntry>& entries);
    // Moves parts enclosed by another part's bounds after it in the drawing order.
    static void drawShellsFirst(const Frame& f, std::vector<DrawEntry>::iterator first,
                                std::vector<DrawEntry>::iterator last);
    void drawTexts(Frame& f);
    // While the world is hidden: the interface's shapes the menu does not show (the drive's
    // indicators, and the scene's own shapes, among them the bus's pedals and wheel the menu
    // lists for the drive) drawn once with an empty viewport, so they are compiled when a scene
    // after this one first shows them.
    void compileShapesAhead(Scene& scene, GLuint window);
    // While the world is hidden: the world programs a drive by day draws (plain and patterned
    // ground, with fog at the corners and per pixel, copies, blended, shadowed where the level
    // has shadows) drawn once each with the empty viewport on a triangle of the drive's vertex
    // layout, so the drive's first frame finds them compiled.
    void compileWorldAhead(Frame& f);
    // The programs of the sky and the far hills (and the stars' and the stretch's buffers), built at
    // the first frame that draws a world rather than at the start: a scene whose world comes after
    // its interface (the menu) shows its first frame without them. False, logged once, when one
    // does not build (the world is then left undrawn).
    bool preparePasses();
    // The shadow casters' program, built at the first frame with shadows (only the levels with
    // shadows draw it, and each program costs the driver about a megabyte); false when it fails,
    // and the world is then drawn without shadows.
    bool prepareDepthProgram();
    enum class Passes { Unbuilt, Built, Failed };
    Passes passes_ = Passes::Unbuilt;
    // The world's viewport: empty while the world is hidden (draws compile and touch no pixel).
    void worldViewport(int width, int height) const;
    // Black over the window at `alpha`, drawn as the interface draws (so it needs no program of
    // its own): the world fading in.
    void cover(int width, int height, float alpha);
    // Draws an entry's copies in one call.
    void drawInstances(const DrawEntry& e);
    // The world program for a draw under this frame's lighting, built on first use, with the
    // frame's uniforms set once per frame.
    Program& worldFor(const DrawEntry& e, bool fogPerPixel, int vertexLamps, int pixelLamps, Frame& f);
    void setFrameUniforms(Program& p, Frame& f);
    void bindMaterial(Program& p, const Material& m, GLuint texture);

    Engine& engine_;
    Font& font_;
    QuadBatch& quads_;
    struct WorldVariant {
        std::unique_ptr<Program> program;
        unsigned frame = 0;
    };
    std::map<int, WorldVariant> worlds_;
    Program sky_, depth_;
    GLuint skyVao_ = 0;
    GLuint instanceBuffer_ = 0;
    GLuint noiseTex_ = 0;
    GLuint shadowFbo_ = 0, shadowTex_ = 0;
    int shadowSize_ = 0;
    MeshCache meshes_;
    StaticBatches statics_;
    TextureCache textures_;
    // The world at a share of the window's size, on levels that draw it smaller.
    RenderTarget scaled_;
    // The framebuffer the world pass draws into this frame, and the window's.
    GLuint target_ = 0;
    GLuint window_ = 0;
    // This frame's lamps worked out per pixel (spots where the level allows) and at the vertices.
    LampPass lamps_;
    LampPass vertexLamps_;
    StarField stars_;
    HorizonPass horizon_;
    FrameStats stats_;
    // A world that waits for its programs: this frame's phase, and whether the next must be whole.
    ProgramWarmUp warmUp_;
    ProgramWarmUp::Phase phase_ = ProgramWarmUp::Phase::Shown;
    bool completeFrame_ = false;
    // The triangles the world programs are drawn on ahead: without uvs and with them.
    std::unique_ptr<GpuMesh> aheadMeshes_[2];
    // The world programs (with their pass state) drawn ahead from a mesh at its first draw, and
    // the pass state bit that tells those draws apart for the warm-up's share a frame.
    std::vector<std::pair<const Program*, int>> firstDrawsCompiled_;
    static constexpr int kFirstDrawState = 8;
    unsigned frameCounter_ = 0;
    // Triangles drawn since the world's work was last flushed to the rasterizer threads, and the
    // pass's share after which it is flushed again (0: not within the pass).
    std::size_t unsentTriangles_ = 0;
    std::size_t handOverEvery_ = 0;
    std::string buildError_;
};

}  // namespace bd::gl
