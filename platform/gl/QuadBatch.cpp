// Quad batching into a streamed vertex buffer.
#include "platform/gl/QuadBatch.h"

#include <algorithm>
#include <cstddef>
#include <string>

#include "platform/gl/Shaders.h"

namespace bd::gl {

QuadBatch::~QuadBatch() {
    if (vbo_) glDeleteBuffers(1, &vbo_);
    if (vao_) glDeleteVertexArrays(1, &vao_);
}

bool QuadBatch::init(GLuint glyphTexture, std::string& error) {
    if (!programs_[shaders::kQuadSolid].build(shaders::kQuadVertex, shaders::kQuadSolidFragment, error)) return false;
    if (!programs_[shaders::kQuadGlyph].build(shaders::kQuadVertex, shaders::kQuadGlyphFragment, error)) return false;
    if (!programs_[shaders::kQuadImage].build(shaders::kQuadVertex, shaders::kQuadImageFragment, error)) return false;
    // One shape program is built now to prove the shape source compiles; the others when first drawn
    // (each costs a compile, and most screens use only one or two shapes).
    if (!program(kFirstShape, error)) return false;
    glyphs_ = glyphTexture;
    glGenVertexArrays(1, &vao_);
    glGenBuffers(1, &vbo_);
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    auto attrib = [](GLuint index, int count, std::size_t offset) {
        glEnableVertexAttribArray(index);
        glVertexAttribPointer(index, count, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<void*>(offset));
    };
    attrib(0, 3, offsetof(Vertex, pos));
    attrib(1, 2, offsetof(Vertex, uv));
    attrib(2, 2, offsetof(Vertex, local));
    attrib(3, 2, offsetof(Vertex, half));
    attrib(4, 4, offsetof(Vertex, color));
    attrib(5, 1, offsetof(Vertex, mode));
    glBindVertexArray(0);
    for (Program& p : programs_) {
        if (!p.id()) continue;
        p.use();
        p.set("uGlyphs", 0);
        p.set("uImage", 1);
    }
    return true;
}

Program* QuadBatch::program(int kind, std::string& error) {
    Program& p = programs_[kind];
    if (p.id()) return &p;
    if (kind < kFirstShape || kind > kLastShape || failed_[kind]) return nullptr;
    std::string fs = "#version 330 core\n#define MODE " + std::to_string(kind) + "\n" + shaders::kQuadFragment;
    if (!p.build(shaders::kQuadVertex, fs.c_str(), error)) {
        failed_[kind] = true;
        return nullptr;
    }
    p.use();
    p.set("uGlyphs", 0);
    p.set("uImage", 1);
    return &p;
}

int QuadBatch::shapeMode(const std::string& name, const std::string& glsl, std::string& error) {
    for (std::size_t i = 0; i < shapes_.size(); ++i) {
        GameShape& s = shapes_[i];
        if (s.name != name) continue;
        if (s.glsl != glsl) {
            // The scene now draws this name another way: build it again.
            s.glsl = glsl;
            s.program.reset();
            break;
        }
        return s.program ? kLastKind + 1 + int(i) : -1;
    }
    auto it = std::find_if(shapes_.begin(), shapes_.end(), [&](const GameShape& s) { return s.name == name; });
    if (it == shapes_.end()) it = shapes_.insert(shapes_.end(), GameShape{name, glsl, nullptr});
    const int mode = kLastKind + 1 + int(it - shapes_.begin());
    const std::string fs =
        "#version 330 core\n#define MODE " + std::to_string(mode) + "\n#define GAME_SHAPE\n" + shaders::kQuadFragment +
        "\nvoid gameShape(vec2 p, vec2 h, float r, inout float d, inout float shade, inout vec4 color) {\n" + glsl +
        "\n}\n";
    auto program = std::make_unique<Program>();
    std::string compileError;
    if (!program->build(shaders::kQuadVertex, fs.c_str(), compileError)) {
        error = "sprite shape \"" + name + "\" does not compile: " + compileError;
        return -1;
    }
    it->program = std::move(program);
    return mode;
}

void QuadBatch::begin(const glm::mat4& matrix) {
    vertices_.clear();
    matrix_ = matrix;
}

void QuadBatch::quad(const std::array<glm::vec3, 4>& c, glm::vec2 h, glm::vec4 color, int mode, glm::vec4 uv) {
    if (color.a <= 0.0f) return;
    int kind = mode >= 0 && mode <= kLastKind + int(shapes_.size()) ? mode : 0;
    if (kind != kind_) {
        flush();
        kind_ = kind;
    }
    const glm::vec2 local[4] = {{-h.x, -h.y}, {h.x, -h.y}, {h.x, h.y}, {-h.x, h.y}};
    const glm::vec2 uvs[4] = {{uv.x, uv.y}, {uv.z, uv.y}, {uv.z, uv.w}, {uv.x, uv.w}};
    for (int i : {0, 1, 2, 0, 2, 3}) vertices_.push_back({c[std::size_t(i)], uvs[i], local[i], h, color, float(mode)});
}

void QuadBatch::setImage(GLuint texture) {
    if (texture == image_) return;
    flush();
    image_ = texture;
}

void QuadBatch::flush() {
    if (vertices_.empty()) return;
    Program* built = nullptr;
    if (kind_ > kLastKind) {
        // A game shape; null when it was replaced by one that does not compile.
        built = shapes_[std::size_t(kind_ - kLastKind - 1)].program.get();
    } else {
        built = program(kind_, error_);
    }
    if (!built) {
        vertices_.clear();
        return;
    }
    Program& program = *built;
    program.use();
    program.set("uMatrix", matrix_);
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, image_);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, glyphs_);
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    std::size_t bytes = vertices_.size() * sizeof(Vertex);
    if (bytes > capacity_) {
        capacity_ = bytes * 2;
        glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(capacity_), nullptr, GL_STREAM_DRAW);
    }
    glBufferSubData(GL_ARRAY_BUFFER, 0, GLsizeiptr(bytes), vertices_.data());
    glDrawArrays(GL_TRIANGLES, 0, GLsizei(vertices_.size()));
    ++drawCalls_;
    glBindVertexArray(0);
    vertices_.clear();
}

int QuadBatch::takeDrawCalls() {
    int n = drawCalls_;
    drawCalls_ = 0;
    return n;
}

}  // namespace bd::gl
