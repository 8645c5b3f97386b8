// Collects textured and shaped quads (ui rectangles, glyphs, built-in sprites) into one vertex
// buffer (four corners a quad, and a shared list of indices making its two triangles) and draws
// them with as few draw calls as their programs and textures allow. On the screen, a quad joins
// an earlier draw of its own kind when nothing drawn since then touches its place, so the labels
// and buttons of a whole screen take one draw of each kind instead of one per element.
// Plain opaque rectangles on the screen are drawn without blending, and what lies wholly under one
// of them is not drawn at all.
#pragma once

#include <epoxy/gl.h>

#include <array>
#include <memory>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "platform/gl/GlProgram.h"
#include "platform/gl/Shaders.h"

namespace bd::gl {

class QuadBatch {
public:
    QuadBatch() = default;
    QuadBatch(const QuadBatch&) = delete;
    QuadBatch& operator=(const QuadBatch&) = delete;
    ~QuadBatch();

    // Builds the program and buffers; false with `error` set on failure.
    bool init(GLuint glyphTexture, std::string& error);

    // Starts a batch drawn with `matrix` (world to clip space): quads are drawn in the order given.
    void begin(const glm::mat4& matrix);
    // Starts a batch over a screen of `width` x `height` pixels, the quads' corners given in pixels
    // from the bottom-left corner. Quads are drawn as if in the order given (each covers what came
    // before it), while a quad that overlaps nothing drawn since the last draw of its kind is put
    // into that draw.
    void beginScreen(int width, int height);
    // A quad with corners bottom-left, bottom-right, top-right, top-left; `halfSize` is half its
    // size in pixels (for shape edges), `mode` one of shaders::QuadMode. A glyph on the screen
    // takes the screen pixels per atlas texel in `halfSize` instead.
    void quad(const std::array<glm::vec3, 4>& corners, glm::vec2 halfSize, glm::vec4 color, int mode,
              glm::vec4 uvRect = glm::vec4(0, 0, 1, 1));
    // Image quads that follow draw with this texture.
    void setImage(GLuint texture);
    // Mode of the game's sprite shape `name` drawn by the GLSL body `glsl` (see
    // platform/ui/SpriteShapes.h), its program built on first use; -1 when the body does not
    // compile, with `error` set the first time.
    int shapeMode(const std::string& name, const std::string& glsl, std::string& error);
    // Draws what was collected.
    void flush();
    // Starts a frame on the screen: after the first, one kind may move from the starter program
    // to its own.
    void newFrame();
    // Draw calls made since the last call to this.
    int takeDrawCalls();
    // Why a shape's program could not be built (its quads are then left out), or empty.
    const std::string& error() const { return error_; }

private:
    struct Vertex {
        glm::vec3 pos;
        glm::vec2 uv;
        glm::vec2 local;
        glm::vec2 half;
        glm::vec4 color;
        float mode;
    };
    // Plain quads, glyphs and images each have a program of its own at the index of their mode:
    // software GL shades every branch of a shader, so a shader with a texture fetch for some quads
    // would fetch it for every pixel of every panel. The built-in shapes share two programs (their
    // differences are worked out a corner): rounded boxes and bars at the index of the rounded
    // mode, the other shapes at the circle's. Each is built when first drawn: each program costs
    // the driver about a megabyte, and the game's own screens draw no images.
    static constexpr int kFirstShape = shaders::kQuadRounded, kLastShape = shaders::kQuadBar;
    static constexpr int kRounded = shaders::kQuadRounded, kFigures = shaders::kQuadCircle;
    static constexpr int kLastKind = shaders::kQuadImage;
    // Glyphs on the screen, their size given with the quad (`halfSize` holds the screen pixels
    // per atlas texel), after the kinds.
    static constexpr int kScreenGlyphs = kLastKind + 1;
    Program programs_[kScreenGlyphs + 1];
    // The program of `kind` (kScreenGlyphs for glyphs on the screen), built on first use; null
    // when it cannot be built (error_ says why).
    Program* own(int kind);
    std::string error_;
    // Mesa's software renderer compiles a program, for each state it is drawn in, at its first
    // draw: 20 to 70 ms on this machine's CPUs. The first frame draws its plain rectangles, screen
    // glyphs, rounded boxes and bars all with the starter program, which shows the same pixels, so
    // it meets one compile instead of four; each frame after it lets one of them (a program in one
    // blend state) take its own cheaper program, until all have.
    Program starter_;
    enum StarterSlot { kSolidBlended, kSolidOpaque, kGlyphsOnScreen, kRoundedBoxes, kStarterSlots };
    // The slot of draw `d` when the starter may draw it, else -1.
    int starterSlot(int kind, bool opaque) const;
    bool ownReady_[kStarterSlots] = {};
    int frames_ = 0, ownLeft_ = 0;
    // The game's shapes, at modes kLastKind + 1 on; a shape whose body failed keeps a null program.
    struct GameShape {
        std::string name, glsl;
        std::unique_ptr<Program> program;
    };
    std::vector<GameShape> shapes_;
    // Where a quad lies on the screen (its bounds) and when it was given.
    struct Placed {
        glm::vec2 lo, hi;
        int order;
    };
    // One draw: quads of one kind (and one image) in the order they were given, four corners
    // each; an opaque draw is drawn without blending.
    struct Draw {
        int kind = 0;
        GLuint image = 0;
        bool opaque = false;
        std::vector<Vertex> vertices;
        std::vector<Placed> placed;  // one per quad, on the screen
    };
    // The draw the next quad of `kind` goes into (a new one when none may take it); `lo`..`hi` is
    // the quad's place on the screen.
    Draw& drawFor(int kind, bool opaque, glm::vec2 lo, glm::vec2 hi);
    // Leaves out the quads that lie wholly under an opaque rectangle given after them.
    void dropCovered();
    // Cells of the screen the range `lo`..`hi` touches: columns [x0, x1) and rows [y0, y1).
    struct CellRange {
        int x0, y0, x1, y1;
    };
    CellRange cellsOf(glm::vec2 lo, glm::vec2 hi) const;

    GLuint vao_ = 0, vbo_ = 0, ebo_ = 0, glyphs_ = 0, image_ = 0;
    // Bytes of the vertex buffer, and the quads the index buffer reaches.
    std::size_t capacity_ = 0, indexedQuads_ = 0;
    glm::mat4 matrix_{1.0f};
    // The draws collected so far: the first `drawsUsed_` of `draws_` (the rest keep their memory).
    std::vector<Draw> draws_;
    std::size_t drawsUsed_ = 0;
    // On the screen: for each cell of kCellPixels, the last draw with a quad touching it, or -1.
    static constexpr float kCellPixels = 32.0f;
    bool screen_ = false;
    int columns_ = 0, rows_ = 0;
    std::vector<int> lastDrawAt_;
    // Opaque screen-aligned rectangles given so far, and how many quads were given.
    std::vector<Placed> covers_;
    int given_ = 0;
    int drawCalls_ = 0;
};

}  // namespace bd::gl
