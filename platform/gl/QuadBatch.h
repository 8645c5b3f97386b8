// Collects textured and shaped quads (ui rectangles, glyphs, built-in sprites) into one vertex
// buffer and draws them with as few draw calls as the textures allow.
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

    // Starts a batch drawn with `matrix` (screen or world to clip space).
    void begin(const glm::mat4& matrix);
    // A quad with corners bottom-left, bottom-right, top-right, top-left; `halfSize` is half its
    // size in pixels (for shape edges), `mode` one of shaders::QuadMode.
    void quad(const std::array<glm::vec3, 4>& corners, glm::vec2 halfSize, glm::vec4 color, int mode,
              glm::vec4 uvRect = glm::vec4(0, 0, 1, 1));
    // Image quads that follow draw with this texture (flushes when it changes).
    void setImage(GLuint texture);
    // Mode of the game's sprite shape `name` drawn by the GLSL body `glsl` (see
    // platform/ui/SpriteShapes.h), its program built on first use; -1 when the body does not
    // compile, with `error` set the first time.
    int shapeMode(const std::string& name, const std::string& glsl, std::string& error);
    // Draws what was collected.
    void flush();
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
    // Every kind of quad (plain, glyph, image, each sprite shape) has a program of its own at the
    // index of its mode. Software GL shades every branch of a shader, so a shader with every kind
    // in it would cost all of them for every pixel.
    static constexpr int kFirstShape = shaders::kQuadRounded, kLastShape = shaders::kQuadBar;
    static constexpr int kLastKind = shaders::kQuadImage;
    Program programs_[kLastKind + 1];
    bool failed_[kLastKind + 1] = {};
    std::string error_;
    // The program of a kind of quad, a shape's built on first use; null when it cannot be built.
    Program* program(int kind, std::string& error);
    // The game's shapes, at modes kLastKind + 1 on; a shape whose body failed keeps a null program.
    struct GameShape {
        std::string name, glsl;
        std::unique_ptr<Program> program;
    };
    std::vector<GameShape> shapes_;
    int kind_ = 0;
    GLuint vao_ = 0, vbo_ = 0, glyphs_ = 0, image_ = 0;
    std::size_t capacity_ = 0;
    glm::mat4 matrix_{1.0f};
    std::vector<Vertex> vertices_;
    int drawCalls_ = 0;
};

}  // namespace bd::gl
