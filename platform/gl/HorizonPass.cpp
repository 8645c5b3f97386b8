// Each range is a band of quads, one per bearing, from a little below the horizon up to the range's
// top; the farther range is drawn first so the nearer one stands in front of it. A bearing with no
// hill folds its quad's top down to its foot, so nothing shows there.
#include "platform/gl/HorizonPass.h"

#include <vector>

#include "platform/render/HorizonRidges.h"

namespace bd::gl {

namespace {

const char* const kHorizonVertex = R"(#version 330 core
uniform mat4 uViewProj;
uniform vec3 uCameraPos;
uniform float uTops[256];  // the farther range's bearings, then the nearer range's
uniform vec3 uNearColor;
uniform vec3 uFarColor;
uniform vec3 uFogColor;
out vec3 vColor;
const int kBearings = 128;
const float kFoot = -0.03;
void main() {
    int band = gl_VertexID / (kBearings * 6);
    int quad = (gl_VertexID / 6) % kBearings;
    int corner = gl_VertexID % 6;
    int side = (corner == 1 || corner == 2 || corner == 4) ? 1 : 0;
    bool top = corner == 2 || corner == 4 || corner == 5;
    int bearing = (quad + side) % kBearings;
    float height = uTops[band * kBearings + bearing];
    float y = top && height > kFoot ? height : kFoot;
    float a = float(quad + side) * 6.2831853 / float(kBearings);
    vec3 direction = vec3(sin(a), y, cos(a));
    vec4 p = uViewProj * vec4(uCameraPos + direction * 1000.0, 1.0);
    gl_Position = vec4(p.xy, p.w * 0.99999, p.w);
    vec3 range = band == 0 ? uFarColor : uNearColor;
    vColor = top ? range : mix(range, uFogColor, 0.6);
}
)";

const char* const kHorizonFragment = R"(#version 330 core
in vec3 vColor;
out vec4 fragColor;
void main() { fragColor = vec4(vColor, 1.0); }
)";

}  // namespace

HorizonPass::~HorizonPass() {
    if (vao_) glDeleteVertexArrays(1, &vao_);
}

bool HorizonPass::init(std::string& error) {
    if (!program_.build(kHorizonVertex, kHorizonFragment, error)) return false;
    glGenVertexArrays(1, &vao_);
    return true;
}

int HorizonPass::draw(const HorizonRidges& ridges, const glm::mat4& viewProj, Vec3 cameraPos, Vec3 fogColor) {
    if (!ridges.shown || !vao_) return 0;
    constexpr int n = HorizonRidges::kBearings;
    float tops[2 * n];
    for (int k = 0; k < n; ++k) {
        tops[k] = ridges.farRange[std::size_t(k)];
        tops[n + k] = ridges.nearRange[std::size_t(k)];
    }
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_FALSE);
    glDisable(GL_BLEND);
    program_.use();
    program_.set("uViewProj", viewProj);
    program_.set("uCameraPos", cameraPos);
    glUniform1fv(glGetUniformLocation(program_.id(), "uTops"), 2 * n, tops);
    // Hills in the haze: darker and bluer than the fog, the farther range less so.
    const Vec3 hill = fogColor * Vec3(0.58f, 0.68f, 0.80f);
    program_.set("uNearColor", glm::mix(fogColor, hill, 0.75f));
    program_.set("uFarColor", glm::mix(fogColor, hill, 0.5f));
    program_.set("uFogColor", fogColor);
    glBindVertexArray(vao_);
    glDrawArrays(GL_TRIANGLES, 0, 2 * n * 6);
    glBindVertexArray(0);
    glDepthMask(GL_TRUE);
    return 1;
}

}  // namespace bd::gl
