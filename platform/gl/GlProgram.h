// A linked GLSL program with cached uniform locations.
#pragma once

#include <epoxy/gl.h>

#include <initializer_list>
#include <string>
#include <unordered_map>
#include <utility>

#include <glm/glm.hpp>

namespace bd::gl {

class Program {
public:
    Program() = default;
    Program(const Program&) = delete;
    Program& operator=(const Program&) = delete;
    ~Program();

    // Compiles and links; on failure `error` holds the compiler's log.
    bool build(const char* vertexSource, const char* fragmentSource, std::string& error);
    // For a program built when first needed: builds at the first call only, and later calls answer
    // as that one did (a program that did not build is not tried again each frame).
    bool buildOnce(const char* vertexSource, const char* fragmentSource, std::string& error);
    void use() const { glUseProgram(id_); }
    GLuint id() const { return id_; }

    // Uniform location by name (-1 when the program has none of that name).
    GLint location(const char* name);
    void set(const char* name, int v) { glUniform1i(location(name), v); }
    void set(const char* name, float v) { glUniform1f(location(name), v); }
    void set(const char* name, const glm::vec2& v) { glUniform2fv(location(name), 1, &v[0]); }
    void set(const char* name, const glm::vec3& v) { glUniform3fv(location(name), 1, &v[0]); }
    void set(const char* name, const glm::vec4& v) { glUniform4fv(location(name), 1, &v[0]); }
    void set(const char* name, const glm::mat3& m) { glUniformMatrix3fv(location(name), 1, GL_FALSE, &m[0][0]); }
    void set(const char* name, const glm::mat4& m) { glUniformMatrix4fv(location(name), 1, GL_FALSE, &m[0][0]); }

private:
    GLuint id_ = 0;
    bool failed_ = false;
    std::unordered_map<std::string, GLint> locations_;
};

// The head of one stage's source for a program built in variants by `#define NAME value` lines:
// the version line and the defines whose names `source` mentions. Variants that differ only in
// what the other stage uses then give this stage the same text, and the driver reuses the code it
// compiled for that text (on Mesa's software renderer a program whose fragment text was compiled
// before costs its first draw about a tenth of a new one).
std::string stageHead(const char* source, std::initializer_list<std::pair<const char*, int>> defines);

}  // namespace bd::gl
