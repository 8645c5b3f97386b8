// The moon's quad is made in the vertex program from the vertex number alone (no buffer): its
// corners lie around the moon's direction, a little wider than the disc to leave room for the halo.
// The disc darkens slightly toward its rim, and three soft darker patches stand for its seas.
#include "platform/gl/MoonDisc.h"

#include <cmath>

namespace bd::gl {

namespace {

const char* const kMoonVertex = R"(#version 330 core
uniform mat4 uViewProj;
uniform vec3 uCameraPos;
uniform vec3 uToward;
uniform float uRadius;  // tangent of the disc's angular radius
out vec2 vDisc;         // position on the disc, 1 at its rim
const float kHalo = 2.6;
void main() {
    vec2 corner = vec2((gl_VertexID == 1 || gl_VertexID == 2) ? 1.0 : -1.0, gl_VertexID >= 2 ? 1.0 : -1.0);
    vec3 side = normalize(cross(abs(uToward.y) < 0.99 ? vec3(0.0, 1.0, 0.0) : vec3(1.0, 0.0, 0.0), uToward));
    vec3 up = cross(uToward, side);
    vDisc = corner * kHalo;
    vec3 at = uToward + (side * corner.x + up * corner.y) * uRadius * kHalo;
    vec4 p = uViewProj * vec4(uCameraPos + at * 1000.0, 1.0);
    gl_Position = vec4(p.xy, p.w * 0.99999, p.w);
}
)";

const char* const kMoonFragment = R"(#version 330 core
in vec2 vDisc;
uniform float uStrength;
out vec4 fragColor;
float patch(vec2 p, vec2 centre, float size) { return exp(-dot(p - centre, p - centre) / (size * size)); }
void main() {
    float r = length(vDisc);
    vec3 color;
    if (r < 1.0) {
        float seas = 0.22 * patch(vDisc, vec2(-0.30, 0.25), 0.30) + 0.18 * patch(vDisc, vec2(0.25, 0.35), 0.22) +
                     0.16 * patch(vDisc, vec2(0.05, -0.30), 0.28);
        float rim = 1.0 - 0.22 * r * r;
        // The rim's last few percent blend into the halo, so the edge is not jagged.
        color = vec3(0.93, 0.93, 0.86) * (rim - seas) * mix(1.0, 0.55, smoothstep(0.92, 1.0, r));
    } else {
        color = vec3(0.30, 0.34, 0.42) * exp(-(r - 1.0) * 2.4) * (1.0 - smoothstep(2.2, 2.6, r));
    }
    fragColor = vec4(color * uStrength, 1.0);
}
)";

}  // namespace

bool MoonDisc::init(std::string& error) { return program_.buildOnce(kMoonVertex, kMoonFragment, error); }

int MoonDisc::draw(const glm::mat4& viewProj, Vec3 cameraPos, Vec3 towardMoon, float strength) {
    if (strength <= 0.0f || towardMoon.y <= -0.05f || !program_.id()) return 0;
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_FALSE);
    glEnable(GL_BLEND);
    glBlendFunc(GL_ONE, GL_ONE);
    program_.use();
    program_.set("uViewProj", viewProj);
    program_.set("uCameraPos", cameraPos);
    program_.set("uToward", glm::normalize(towardMoon));
    program_.set("uRadius", std::tan(glm::radians(kRadiusDegrees)));
    program_.set("uStrength", strength);
    // The quad's corners come from the vertex number; any vertex array will do.
    glDrawArrays(GL_TRIANGLE_FAN, 0, 4);
    glDisable(GL_BLEND);
    glDepthMask(GL_TRUE);
    return 1;
}

}  // namespace bd::gl
