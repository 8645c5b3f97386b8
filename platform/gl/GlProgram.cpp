// Shader compilation and linking.
#include "platform/gl/GlProgram.h"

#include <cstring>
#include <vector>

#include "platform/gl/WorkCounters.h"

namespace bd::gl {

namespace {
// Compiles and links a vertex and a fragment shader into one GL program and remembers its uniform
// locations. A compile or link failure hands back the driver's log as text and deletes the shader
// or program that failed. Locations belong to a linked program, so building comes before any
// lookup, and a GL context must be current throughout.
GLuint compile(GLenum type, const char* source, std::string& error) {
    GLuint s = glCreateShader(type);
    glShaderSource(s, 1, &source, nullptr);
    glCompileShader(s);
    GLint ok = 0;
    glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        GLint len = 0;
        glGetShaderiv(s, GL_INFO_LOG_LENGTH, &len);
        std::vector<char> log(std::size_t(len) + 1);
        glGetShaderInfoLog(s, len, nullptr, log.data());
        error = std::string(type == GL_VERTEX_SHADER ? "vertex shader: " : "fragment shader: ") + log.data();
        glDeleteShader(s);
        return 0;
    }
    return s;
}
}  // namespace

Program::~Program() {
    if (id_) glDeleteProgram(id_);
}

bool Program::build(const char* vs, const char* fs, std::string& error) {
    ++workCounters().programsBuilt;
    WorkTimer timer(workCounters().programMs);
    GLuint v = compile(GL_VERTEX_SHADER, vs, error);
    if (!v) return false;
    GLuint f = compile(GL_FRAGMENT_SHADER, fs, error);
    if (!f) {
        glDeleteShader(v);
        return false;
    }
    id_ = glCreateProgram();
    glAttachShader(id_, v);
    glAttachShader(id_, f);
    glLinkProgram(id_);
    // An attached shader is only marked for deletion here; GL frees it when the program goes.
    glDeleteShader(v);
    glDeleteShader(f);
    GLint ok = 0;
    glGetProgramiv(id_, GL_LINK_STATUS, &ok);
    if (!ok) {
        GLint len = 0;
        glGetProgramiv(id_, GL_INFO_LOG_LENGTH, &len);
        std::vector<char> log(std::size_t(len) + 1);
        glGetProgramInfoLog(id_, len, nullptr, log.data());
        error = std::string("link: ") + log.data();
        glDeleteProgram(id_);
        id_ = 0;
        return false;
    }
    return true;
}

bool Program::buildOnce(const char* vs, const char* fs, std::string& error) {
    if (id_) return true;
    if (failed_) return false;
    failed_ = !build(vs, fs, error);
    return !failed_;
}

std::string stageHead(const char* source, std::initializer_list<std::pair<const char*, int>> defines) {
    std::string head = "#version 330 core\n";
    // GLSL wants the version line first, so `source` must not bring its own. The match is a plain
    // substring search: a name found only in a comment or inside a longer name still gets its
    // define.
    for (const auto& [name, value] : defines)
        if (std::strstr(source, name)) head += std::string("#define ") + name + " " + std::to_string(value) + "\n";
    return head;
}

GLint Program::location(const char* name) {
    auto it = locations_.find(name);
    if (it != locations_.end()) return it->second;
    GLint loc = glGetUniformLocation(id_, name);
    // A -1 is kept too, so a missing uniform is looked up once, and GL ignores values set to it.
    locations_.emplace(name, loc);
    return loc;
}

}  // namespace bd::gl
