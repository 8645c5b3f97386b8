// Star directions come from a fixed hash, so every night shows the same sky; brighter stars are
// fewer. The points sit at the far plane and test against the depth of the world already drawn.
#include "platform/gl/StarField.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace bd::gl {

namespace {

// The star sits 1000 units from the camera along its direction, so moving the camera never shifts
// it. Setting z to w * 0.99999 puts it just inside the far plane after the divide.
const char* const kStarVertex = R"(#version 330 core
layout(location = 0) in vec4 aStar;  // direction, brightness
uniform mat4 uViewProj;
uniform vec3 uCameraPos;
uniform float uFade;
out float vBright;
void main() {
    vec4 p = uViewProj * vec4(uCameraPos + aStar.xyz * 1000.0, 1.0);
    gl_Position = vec4(p.xy, p.w * 0.99999, p.w);
    // Stars near the horizon are dimmed by the haze.
    vBright = aStar.w * uFade * smoothstep(0.02, 0.25, aStar.y);
    gl_PointSize = aStar.w > 0.8 ? 2.0 : 1.0;
}
)";

const char* const kStarFragment = R"(#version 330 core
in float vBright;
out vec4 fragColor;
void main() { fragColor = vec4(vec3(0.85, 0.9, 1.0) * vBright, 1.0); }
)";

// Unsigned overflow wraps, which the mixing relies on. The low 24 bits fit a float exactly, and
// dividing by 0xFFFFFF gives 0 to 1 with both ends possible.
float hash01(unsigned i) {
    unsigned h = i * 2654435761u + 0x9E3779B9u;
    h = (h ^ (h >> 15)) * 2246822519u;
    h = (h ^ (h >> 13)) * 3266489917u;
    return float((h ^ (h >> 16)) & 0xFFFFFF) / float(0xFFFFFF);
}

}  // namespace

StarField::~StarField() {
    if (vbo_) glDeleteBuffers(1, &vbo_);
    if (vao_) glDeleteVertexArrays(1, &vao_);
}

bool StarField::init(std::string&) {
    std::vector<float> data;
    data.reserve(kStars * 4);
    // Each star takes three hash inputs of its own: star 0 uses 0, 1 and 2, star 1 uses 3, 4 and
    // 5.
    for (unsigned i = 0; i < unsigned(kStars); ++i) {
        // Uniform over the upper hemisphere: height uniform in [0.03, 1], angle uniform.
        const float y = 0.03f + 0.97f * hash01(i * 3u);
        const float a = 6.2831853f * hash01(i * 3u + 1u);
        // Keeps the direction at unit length: y = 0.6 gives r = 0.8. The max stops rounding near y
        // = 1 from passing a negative to sqrt.
        const float r = std::sqrt(std::max(0.0f, 1.0f - y * y));
        const float b = hash01(i * 3u + 2u);
        // Cubing b makes bright stars rare: b = 0.5 gives about 0.43, and only b above roughly
        // 0.88 passes the shader's 0.8 limit for two-pixel points.
        data.insert(data.end(), {r * std::cos(a), y, r * std::sin(a), 0.35f + 0.65f * b * b * b});
    }
    glGenVertexArrays(1, &vao_);
    glGenBuffers(1, &vbo_);
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(data.size() * sizeof(float)), data.data(), GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    // This records the bound buffer in the vertex array, so draw needs to bind only vao_.
    glVertexAttribPointer(0, 4, GL_FLOAT, GL_FALSE, 4 * sizeof(float), nullptr);
    glBindVertexArray(0);
    return true;
}

bool StarField::buildPrograms() {
    std::string error;
    return program_.buildOnce(kStarVertex, kStarFragment, error) && moon_.init(error);
}

int StarField::draw(const glm::mat4& viewProj, Vec3 cameraPos, float daylight, Vec3 towardMoon) {
    // Daylight is tested first, so a day frame never reaches buildPrograms.
    if (daylight >= kNightBelow || !vao_ || !buildPrograms()) return 0;
    // Daylight 0.5 gives 0, 0.4 gives 0.5, and 0.3 or less gives 1.
    const float fade = std::clamp((kNightBelow - daylight) / 0.2f, 0.0f, 1.0f);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_FALSE);
    glEnable(GL_BLEND);
    glBlendFunc(GL_ONE, GL_ONE);
    glEnable(GL_PROGRAM_POINT_SIZE);
    program_.use();
    program_.set("uViewProj", viewProj);
    program_.set("uCameraPos", cameraPos);
    program_.set("uFade", fade);
    glBindVertexArray(vao_);
    glDrawArrays(GL_POINTS, 0, kStars);
    glDisable(GL_PROGRAM_POINT_SIZE);
    // The moon is drawn while additive blending is on and depth writes are off.
    const int moonDraws = moon_.draw(viewProj, cameraPos, towardMoon, fade);
    glBindVertexArray(0);
    glDisable(GL_BLEND);
    // A depth clear obeys this mask, so leaving it off would stop later clears.
    glDepthMask(GL_TRUE);
    return 1 + moonDraws;
}

}  // namespace bd::gl
