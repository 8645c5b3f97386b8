// Quad batching into a streamed vertex buffer.
#include "platform/gl/QuadBatch.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <string>

#include <glm/gtc/matrix_transform.hpp>

#include "platform/gl/Shaders.h"

namespace bd::gl {

QuadBatch::~QuadBatch() {
    if (vbo_) glDeleteBuffers(1, &vbo_);
    if (ebo_) glDeleteBuffers(1, &ebo_);
    if (vao_) glDeleteVertexArrays(1, &vao_);
}

bool QuadBatch::init(GLuint glyphTexture, std::string& error) {
    if (!starter_.build(shaders::kQuadStarterVertex, shaders::kQuadStarterFragment, error)) return false;
    glyphs_ = glyphTexture;
    glGenVertexArrays(1, &vao_);
    glGenBuffers(1, &vbo_);
    glGenBuffers(1, &ebo_);
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ebo_);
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
    starter_.use();
    starter_.set("uGlyphs", 0);
    return true;
}

Program* QuadBatch::own(int kind) {
    Program& p = programs_[kind];
    if (p.id()) return &p;
    struct Sources {
        const char *vertex, *fragment;
    };
    const Sources sources = kind == kScreenGlyphs     ? Sources{shaders::kQuadVertex, shaders::kQuadScreenGlyphFragment}
                            : kind == shaders::kQuadGlyph ? Sources{shaders::kQuadVertex, shaders::kQuadGlyphFragment}
                            : kind == shaders::kQuadImage ? Sources{shaders::kQuadVertex, shaders::kQuadImageFragment}
                            : kind == kRounded ? Sources{shaders::kQuadShapeVertex, shaders::kQuadRoundedFragment}
                            : kind == kFigures ? Sources{shaders::kQuadShapeVertex, shaders::kQuadShapeFragment}
                                               : Sources{shaders::kQuadVertex, shaders::kQuadSolidFragment};
    if (!p.buildOnce(sources.vertex, sources.fragment, error_)) return nullptr;
    p.use();
    p.set("uGlyphs", 0);
    p.set("uImage", 1);
    return &p;
}

int QuadBatch::starterSlot(int kind, bool opaque) const {
    if (kind == shaders::kQuadSolid) return opaque ? kSolidOpaque : kSolidBlended;
    if (kind == shaders::kQuadGlyph && screen_) return kGlyphsOnScreen;
    if (kind == kRounded) return kRoundedBoxes;
    return -1;
}

void QuadBatch::newFrame() {
    ownLeft_ = frames_++ > 0 ? 1 : 0;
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
    drawsUsed_ = 0;
    matrix_ = matrix;
    screen_ = false;
    covers_.clear();
    given_ = 0;
}

void QuadBatch::beginScreen(int width, int height) {
    begin(glm::orthoLH_NO(0.0f, float(width), 0.0f, float(height), -1.0f, 1.0f));
    screen_ = true;
    columns_ = std::max(1, int(std::ceil(float(width) / kCellPixels)));
    rows_ = std::max(1, int(std::ceil(float(height) / kCellPixels)));
    lastDrawAt_.assign(std::size_t(columns_) * std::size_t(rows_), -1);
}

QuadBatch::CellRange QuadBatch::cellsOf(glm::vec2 lo, glm::vec2 hi) const {
    auto column = [&](float x) { return std::clamp(int(std::floor(x / kCellPixels)), 0, columns_ - 1); };
    auto row = [&](float y) { return std::clamp(int(std::floor(y / kCellPixels)), 0, rows_ - 1); };
    return {column(lo.x), row(lo.y), column(hi.x) + 1, row(hi.y) + 1};
}

QuadBatch::Draw& QuadBatch::drawFor(int kind, bool opaque, glm::vec2 lo, glm::vec2 hi) {
    const GLuint image = kind == shaders::kQuadImage ? image_ : 0;
    auto matches = [&](const Draw& d) { return d.kind == kind && d.image == image && d.opaque == opaque; };
    int chosen = -1;
    if (!screen_) {
        // In the world, depth and order decide what shows: only the last draw may take the quad.
        if (drawsUsed_ > 0 && matches(draws_[drawsUsed_ - 1])) chosen = int(drawsUsed_) - 1;
    } else {
        // The quad may go into any draw of its kind from the last one that touches its cells on.
        const CellRange r = cellsOf(lo, hi);
        int after = -1;
        for (int y = r.y0; y < r.y1; ++y)
            for (int x = r.x0; x < r.x1; ++x) after = std::max(after, lastDrawAt_[std::size_t(y * columns_ + x)]);
        for (int i = int(drawsUsed_) - 1; i >= std::max(after, 0) && chosen < 0; --i)
            if (matches(draws_[std::size_t(i)])) chosen = i;
        if (chosen < 0) chosen = int(drawsUsed_);
        for (int y = r.y0; y < r.y1; ++y)
            for (int x = r.x0; x < r.x1; ++x) lastDrawAt_[std::size_t(y * columns_ + x)] = chosen;
    }
    if (chosen < 0 || chosen == int(drawsUsed_)) {
        if (drawsUsed_ == draws_.size()) draws_.emplace_back();
        Draw& d = draws_[drawsUsed_++];
        d.kind = kind;
        d.image = image;
        d.opaque = opaque;
        d.vertices.clear();
        d.placed.clear();
        return d;
    }
    return draws_[std::size_t(chosen)];
}

void QuadBatch::quad(const std::array<glm::vec3, 4>& c, glm::vec2 h, glm::vec4 color, int mode, glm::vec4 uv) {
    if (color.a <= 0.0f) return;
    if (mode < 0 || mode > kLastKind + int(shapes_.size())) mode = shaders::kQuadSolid;
    // The built-in shapes share two programs, and so draws; the mode goes with each vertex.
    const int kind = mode == shaders::kQuadRounded || mode == shaders::kQuadBar ? kRounded
                     : mode >= kFirstShape && mode <= kLastShape              ? kFigures
                                                                               : mode;
    glm::vec2 lo(c[0]), hi(c[0]);
    for (const glm::vec3& p : c) {
        lo = glm::min(lo, glm::vec2(p));
        hi = glm::max(hi, glm::vec2(p));
    }
    // A plain rectangle that lets nothing through looks the same drawn without blending, and hides
    // whatever lies under it; upright on the screen, it is a cover for what was given before it.
    const bool opaque = screen_ && kind == shaders::kQuadSolid && color.a >= 1.0f;
    auto onCorner = [&](const glm::vec3& p) { return (p.x == lo.x || p.x == hi.x) && (p.y == lo.y || p.y == hi.y); };
    const bool upright = opaque && std::all_of(c.begin(), c.end(), onCorner) && c[0] != c[2] && c[1] != c[3];
    Draw& draw = drawFor(kind, opaque, lo, hi);
    const glm::vec2 local[4] = {{-h.x, -h.y}, {h.x, -h.y}, {h.x, h.y}, {-h.x, h.y}};
    const glm::vec2 uvs[4] = {{uv.x, uv.y}, {uv.z, uv.y}, {uv.z, uv.w}, {uv.x, uv.w}};
    for (int i = 0; i < 4; ++i) draw.vertices.push_back({c[std::size_t(i)], uvs[i], local[i], h, color, float(mode)});
    if (screen_) draw.placed.push_back({lo, hi, given_});
    if (upright) covers_.push_back({lo, hi, given_});
    ++given_;
}

void QuadBatch::dropCovered() {
    if (covers_.empty()) return;
    auto hidden = [&](const Placed& q) {
        for (const Placed& c : covers_)
            if (c.order > q.order && q.lo.x >= c.lo.x && q.hi.x <= c.hi.x && q.lo.y >= c.lo.y && q.hi.y <= c.hi.y)
                return true;
        return false;
    };
    for (std::size_t i = 0; i < drawsUsed_; ++i) {
        Draw& d = draws_[i];
        std::size_t kept = 0;
        for (std::size_t q = 0; q < d.placed.size(); ++q) {
            if (hidden(d.placed[q])) continue;
            if (kept != q) {
                d.placed[kept] = d.placed[q];
                std::copy_n(d.vertices.begin() + std::ptrdiff_t(q * 4), 4, d.vertices.begin() + std::ptrdiff_t(kept * 4));
            }
            ++kept;
        }
        d.placed.resize(kept);
        d.vertices.resize(kept * 4);
    }
}

void QuadBatch::setImage(GLuint texture) { image_ = texture; }

void QuadBatch::flush() {
    dropCovered();
    covers_.clear();
    // Every draw's vertices go up in one buffer, a draw after another, straight from the draw's
    // own list; each draw is then a range of it, its quads' corners reached through the shared
    // index list with the range's first vertex as the base.
    std::size_t vertices = 0, mostQuads = 0;
    for (std::size_t i = 0; i < drawsUsed_; ++i) {
        vertices += draws_[i].vertices.size();
        mostQuads = std::max(mostQuads, draws_[i].vertices.size() / 4);
    }
    if (vertices == 0) {
        drawsUsed_ = 0;
        std::fill(lastDrawAt_.begin(), lastDrawAt_.end(), -1);
        return;
    }
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    const std::size_t bytes = vertices * sizeof(Vertex);
    if (bytes > capacity_) {
        capacity_ = bytes * 2;
        glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(capacity_), nullptr, GL_STREAM_DRAW);
    }
    if (mostQuads > indexedQuads_) {
        // Two triangles a quad, corners 0 1 2 and 0 2 3, as many quads as the largest draw has.
        indexedQuads_ = std::max(mostQuads, indexedQuads_ * 2);
        std::vector<GLuint> indices;
        indices.reserve(indexedQuads_ * 6);
        for (std::size_t q = 0; q < indexedQuads_; ++q)
            for (GLuint corner : {0u, 1u, 2u, 0u, 2u, 3u}) indices.push_back(GLuint(q * 4) + corner);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(indices.size() * sizeof(GLuint)), indices.data(),
                     GL_STATIC_DRAW);
    }
    std::size_t offset = 0;
    for (std::size_t i = 0; i < drawsUsed_; ++i) {
        const std::vector<Vertex>& v = draws_[i].vertices;
        if (v.empty()) continue;
        glBufferSubData(GL_ARRAY_BUFFER, GLintptr(offset * sizeof(Vertex)), GLsizeiptr(v.size() * sizeof(Vertex)),
                        v.data());
        offset += v.size();
    }
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, glyphs_);
    GLint first = 0;
    for (std::size_t i = 0; i < drawsUsed_; ++i) {
        Draw& d = draws_[i];
        const GLsizei count = GLsizei(d.vertices.size());
        Program* built = nullptr;
        bool starter = false;
        if (d.kind > kLastKind) {
            // A game shape; null when it was replaced by one that does not compile.
            built = shapes_[std::size_t(d.kind - kLastKind - 1)].program.get();
        } else {
            const int kind = screen_ && d.kind == shaders::kQuadGlyph ? kScreenGlyphs : d.kind;
            const int slot = starterSlot(d.kind, d.opaque);
            if (slot >= 0 && !ownReady_[slot]) {
                // Drawn with the starter until this frame may take its own (which, when it
                // cannot be built, leaves the starter drawing it).
                if (ownLeft_ > 0 && own(kind)) {
                    --ownLeft_;
                    ownReady_[slot] = true;
                } else {
                    starter = true;
                }
            }
            built = starter ? &starter_ : own(kind);
        }
        if (built && built->id() && count > 0) {
            built->use();
            built->set("uMatrix", matrix_);
            if (d.kind == shaders::kQuadImage) {
                glActiveTexture(GL_TEXTURE1);
                glBindTexture(GL_TEXTURE_2D, d.image);
                glActiveTexture(GL_TEXTURE0);
            }
            // Software GL skips reading and mixing in what is under an unblended draw.
            // The starter keeps blending on: its one blend state is all it is compiled for, and a
            // quad that lets nothing through blends to the same pixels.
            const bool unblended = d.opaque && !starter;
            if (unblended) glDisable(GL_BLEND);
            glDrawElementsBaseVertex(GL_TRIANGLES, count / 4 * 6, GL_UNSIGNED_INT, nullptr, first);
            if (unblended) glEnable(GL_BLEND);
            ++drawCalls_;
        }
        first += count;
    }
    glBindVertexArray(0);
    drawsUsed_ = 0;
    // What follows is drawn after all of this, wherever it lies.
    std::fill(lastDrawAt_.begin(), lastDrawAt_.end(), -1);
}

int QuadBatch::takeDrawCalls() {
    int n = drawCalls_;
    drawCalls_ = 0;
    return n;
}

}  // namespace bd::gl
