// The renderer's GLSL 3.30 sources.
#include "platform/gl/Shaders.h"

namespace bd::gl::shaders {

// Both world stages are built with a prefix of defines (PATTERNED, TEXTURED, UNLIT, SHADOWS,
// FOG_PIXEL, INSTANCED, VERTEX_LAMPS, PIXEL_LAMPS): Mesa's software renderer runs both sides of a branch, so each
// combination gets its own short program. The patterns (asphalt, grass, plain grain) differ only in
// numbers, the noise's scale and the tint it gives, so they are uniforms of one patterned program:
// every program costs a compile at its first draw. The light from the sun and the sky, the fog and the emission are worked out
// per vertex and folded into one factor and one offset, so a pixel costs a texture fetch or two and
// a multiply-add. Meshes with triangles too long for fog at the corners (the sea, wide grounds)
// take FOG_PIXEL: their fog is worked out per pixel from the distance. Lamps worked out per vertex
// (VERTEX_LAMPS of them, those that reach the surface) are added here at no cost per pixel; lamps
// worked out per pixel (PIXEL_LAMPS: the spots that reach the surface) add theirs in the fragment
// stage of the same pass, so a lit surface is still drawn once.
const char* const kWorldVertex = R"(
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec4 aColor;
#if INSTANCED
// Copies of one mesh drawn at once: each instance brings its own model and normal matrices.
layout(location = 4) in mat4 aModel;
layout(location = 8) in mat3 aNormalMatrix;
#define MODEL aModel
#define NORMAL_MATRIX aNormalMatrix
#else
uniform mat4 uModel;
uniform mat3 uNormalMatrix;
#define MODEL uModel
#define NORMAL_MATRIX uNormalMatrix
#endif
uniform mat4 uViewProj;
// World to shadow map texture coordinates and depth, biased against self-shadowing.
uniform mat4 uShadowMatrix;
uniform vec4 uColor;
uniform vec3 uEmission;
uniform vec3 uSunDir;      // towards the sun
uniform vec3 uSunColor;    // colour times brightness
uniform vec3 uAmbient;
uniform vec3 uCameraPos;
uniform vec3 uFogColor;
// Fog from the distance d as clamp(d * uFogScale + uFogShift, 0, 1): 0 at its start, 1 at its end.
uniform float uFogScale;
uniform float uFogShift;
#if PATTERNED
// The pattern's noise coordinates: world x and z times uNoiseScale, plus height times uNoiseLift.
uniform float uNoiseScale;
uniform float uNoiseLift;
#endif
#if VERTEX_LAMPS > 0
// Lamps worked out at the corners of the surfaces they reach (a count fixed at build time).
uniform vec3 uLightPos[VERTEX_LAMPS];
uniform vec3 uLightDir[VERTEX_LAMPS];
uniform vec3 uLightColor[VERTEX_LAMPS];
uniform float uLightRange[VERTEX_LAMPS];  // 1 / reach, metres
uniform float uLightCos[VERTEX_LAMPS];    // cosine of the half cone; -2 for a point light
uniform float uLightEdge[VERTEX_LAMPS];   // 1 / width of the cone's soft edge in cosine
#endif
invariant gl_Position;
out vec2 vUv;
out vec3 vShadowCoord;
out vec2 vNoiseUv;
out vec3 vScale;   // surface colour times the light, less the fog
out vec3 vSun;     // the sun's share of vScale, for the shadow test
out vec3 vOffset;  // emission less the fog, plus the fog
out float vAlpha;
#if FOG_PIXEL || PIXEL_LAMPS > 0
out vec3 vEye;  // from the camera to the surface
#endif
#if PIXEL_LAMPS > 0
out vec3 vNormal;  // facing the camera
out vec3 vClear;   // surface colour less the fog, which the lamps' light scales
#endif
void main() {
    vec4 world = MODEL * vec4(aPos, 1.0);
    gl_Position = uViewProj * world;
    vUv = aUv;
    // The sun's projection is orthographic: no divide by w is needed, here or per pixel.
    vShadowCoord = (uShadowMatrix * world).xyz;
#if PATTERNED
    vNoiseUv = world.xz * uNoiseScale + world.y * uNoiseLift;
#else
    vNoiseUv = vec2(0.0);
#endif
    vec4 base = uColor * aColor;
#if FOG_PIXEL || PIXEL_LAMPS > 0
    vEye = world.xyz - uCameraPos;
#endif
#if FOG_PIXEL
    float fog = 0.0;
#else
    float fog = clamp(length(world.xyz - uCameraPos) * uFogScale + uFogShift, 0.0, 1.0);
    fog = fog * fog * (3.0 - 2.0 * fog);
#endif
    vec3 clear = base.rgb * (1.0 - fog);
#if UNLIT
    vScale = clear;
    vSun = vec3(0.0);
#else
    vec3 n = normalize(NORMAL_MATRIX * aNormal);
    // Meshes come with either winding: light the side that faces the camera.
    if (dot(n, uCameraPos - world.xyz) < 0.0) n = -n;
    vSun = clear * uSunColor * max(dot(n, uSunDir), 0.0);
    vScale = clear * uAmbient * (0.75 + 0.25 * n.y) + vSun;
#if VERTEX_LAMPS > 0
    vec3 lamps = vec3(0.0);
    for (int i = 0; i < VERTEX_LAMPS; ++i) {
        vec3 d = uLightPos[i] - world.xyz;
        float inverse = inversesqrt(max(dot(d, d), 1e-8));
        vec3 l = d * inverse;
        float fall = clamp(1.0 - uLightRange[i] / inverse, 0.0, 1.0);
        // A point light's cosine limit of -2 and edge of 1 leave its cone factor at 1.
        float cone = clamp((dot(-l, uLightDir[i]) - uLightCos[i]) * uLightEdge[i], 0.0, 1.0);
        lamps += uLightColor[i] * (fall * fall * cone * (0.25 + 0.75 * max(dot(n, l), 0.0)));
    }
    vScale += clear * lamps;
#endif
#if PIXEL_LAMPS > 0
    vNormal = n;
    vClear = clear;
#endif
#endif
    vOffset = uEmission * (1.0 - fog) + uFogColor * fog;
    vAlpha = base.a;
}
)";

const char* const kWorldFragment = R"(
in vec2 vUv;
in vec3 vShadowCoord;
in vec2 vNoiseUv;
in vec3 vScale;
in vec3 vSun;
in vec3 vOffset;
in float vAlpha;
#if FOG_PIXEL || PIXEL_LAMPS > 0
in vec3 vEye;
#endif
#if PIXEL_LAMPS > 0
in vec3 vNormal;
in vec3 vClear;
// Lamps worked out for every pixel (a count fixed at build time): the spots that reach the surface.
uniform vec3 uPixelLightPos[PIXEL_LAMPS];
uniform vec3 uPixelLightDir[PIXEL_LAMPS];
uniform vec3 uPixelLightColor[PIXEL_LAMPS];
uniform float uPixelLightRange[PIXEL_LAMPS];
uniform float uPixelLightCos[PIXEL_LAMPS];
uniform float uPixelLightEdge[PIXEL_LAMPS];
#endif
out vec4 fragColor;
uniform sampler2D uTexture;
uniform sampler2DShadow uShadowMap;
uniform sampler2D uNoise;
uniform vec3 uCameraPos;
uniform vec3 uFogColor;
uniform float uFogScale;
uniform float uFogShift;
#if PATTERNED
// The pattern's tint: uPatternBase plus uPatternGain times tileable value noise of two octaves in a
// small texture (see patternLook in DrawList.h for each pattern's numbers).
uniform vec3 uPatternBase;
uniform vec3 uPatternGain;
vec3 patternAt(vec2 uv) { return uPatternBase + uPatternGain * texture(uNoise, uv).r; }
#endif

#if SHADOWS
// 1 where the main light reaches the pixel, 0 in shadow. The linear comparison filter gives a soft
// 2x2 edge from one fetch; outside the map its edge (kept at the farthest depth) reads as lit.
float sunLit() { return texture(uShadowMap, vShadowCoord); }
#endif

void main() {
#if SHADOWS
    vec3 scale = vScale - vSun * (1.0 - sunLit());
#else
    vec3 scale = vScale;
#endif
#if PIXEL_LAMPS > 0
    vec3 n = normalize(vNormal);
    vec3 light = vec3(0.0);
    for (int i = 0; i < PIXEL_LAMPS; ++i) {
        vec3 d = (uPixelLightPos[i] - uCameraPos) - vEye;
        float inverse = inversesqrt(max(dot(d, d), 1e-8));
        vec3 l = d * inverse;
        float fall = clamp(1.0 - uPixelLightRange[i] / inverse, 0.0, 1.0);
        float cone = clamp((dot(-l, uPixelLightDir[i]) - uPixelLightCos[i]) * uPixelLightEdge[i], 0.0, 1.0);
        light += uPixelLightColor[i] * (fall * fall * cone * (0.25 + 0.75 * max(dot(n, l), 0.0)));
    }
    scale += vClear * light;
#endif
    float alpha = vAlpha;
#if TEXTURED
    vec4 t = texture(uTexture, vUv);
    scale *= t.rgb;
    alpha *= t.a;
#endif
#if PATTERNED
    scale *= patternAt(vNoiseUv);
#endif
#if FOG_PIXEL
    float fog = clamp(length(vEye) * uFogScale + uFogShift, 0.0, 1.0);
    fog = fog * fog * (3.0 - 2.0 * fog);
    fragColor = vec4(mix(scale + vOffset, uFogColor, fog), alpha);
#else
    fragColor = vec4(scale + vOffset, alpha);
#endif
}
)";

const char* const kSkyVertex = R"(#version 330 core
// A grid of 16 x 12 quads over the screen; the sky colour is worked out at its corners. Cells that
// show nothing but fog (the clear colour) fold to a point, so their pixels are not even tested.
uniform mat4 uInverseViewProj;
uniform vec3 uCameraPos;
uniform vec3 uSkyTop;
uniform vec3 uSkyHorizon;
uniform vec3 uFogColor;
uniform vec3 uSunDir;
uniform vec3 uSunGlow;
out vec3 vColor;
const int columns = 16;
const int rows = 12;
vec3 rayAt(vec2 cell) {
    vec4 far = uInverseViewProj * vec4(cell / vec2(columns, rows) * 2.0 - 1.0, 1.0, 1.0);
    return normalize(far.xyz / far.w - uCameraPos);
}
vec3 glowOf(vec3 ray) {
    float sun = max(dot(ray, uSunDir), 0.0);
    return uSunGlow * (pow(sun, 24.0) * 0.35 + pow(sun, 4.0) * 0.08);
}
// True when the ray sees only fog: well below the horizon and away from the sun's glow.
bool fogOnly(vec3 ray) {
    vec3 glow = glowOf(ray);
    return ray.y <= -0.08 && max(glow.r, max(glow.g, glow.b)) < 0.001;
}
void main() {
    int quad = gl_VertexID / 6;
    int corner = gl_VertexID % 6;
    int cx = (corner == 1 || corner == 2 || corner == 4) ? 1 : 0;
    int cy = (corner == 2 || corner == 4 || corner == 5) ? 1 : 0;
    vec2 base = vec2(quad % columns, quad / columns);
    vec2 cell = base + vec2(cx, cy);
    vec3 ray = rayAt(cell);
    float up = ray.y;
    vec3 color = up >= 0.0 ? mix(uSkyHorizon, uSkyTop, pow(smoothstep(0.0, 0.65, up), 0.8))
                           : mix(uSkyHorizon, uFogColor, smoothstep(0.0, 0.08, -up));
    vColor = color + glowOf(ray);
    vec2 ndc = cell / vec2(columns, rows) * 2.0 - 1.0;
    bool hidden = fogOnly(rayAt(base)) && fogOnly(rayAt(base + vec2(1.0, 0.0))) &&
                  fogOnly(rayAt(base + vec2(0.0, 1.0))) && fogOnly(rayAt(base + vec2(1.0, 1.0)));
    gl_Position = hidden ? vec4(0.0, 0.0, 2.0, 1.0) : vec4(ndc, 0.99999, 1.0);
}
)";

const char* const kSkyFragment = R"(#version 330 core
in vec3 vColor;
out vec4 fragColor;
void main() { fragColor = vec4(vColor, 1.0); }
)";

const char* const kDepthVertex = R"(#version 330 core
layout(location = 0) in vec3 aPos;
uniform mat4 uModel;
uniform mat4 uLightViewProj;
void main() { gl_Position = uLightViewProj * uModel * vec4(aPos, 1.0); }
)";

const char* const kDepthFragment = R"(#version 330 core
void main() {}
)";

const char* const kQuadVertex = R"(#version 330 core
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec2 aLocal;
layout(location = 3) in vec2 aHalf;
layout(location = 4) in vec4 aColor;
layout(location = 5) in float aMode;
uniform mat4 uMatrix;
out vec2 vUv;
out vec2 vLocal;
flat out vec2 vHalf;
// One colour a quad: flat, so no pixel interpolates it.
flat out vec4 vColor;
flat out int vMode;
void main() {
    vUv = aUv;
    vLocal = aLocal;
    vHalf = aHalf;
    vColor = aColor;
    vMode = int(aMode + 0.5);
    gl_Position = uMatrix * vec4(aPos, 1.0);
}
)";

// Plain rectangles, glyphs and images each have a program of their own: a program with all three
// would fetch both textures for every pixel of every panel on software GL.
const char* const kQuadSolidFragment = R"(#version 330 core
flat in vec4 vColor;
out vec4 fragColor;
void main() { fragColor = vColor; }
)";

const char* const kQuadGlyphFragment = R"(#version 330 core
in vec2 vUv;
flat in vec4 vColor;
out vec4 fragColor;
uniform sampler2D uGlyphs;
const float kGlyphFieldTexels = 12.0;
void main() {
    // Glyphs are distance fields: 0.5 on the outline, changing by 1 over kGlyphFieldTexels
    // texels. The edge is blended over one screen pixel, so text is crisp at any size.
    float field = texture(uGlyphs, vUv).r - 0.5;
    vec2 texels = fwidth(vUv) * vec2(textureSize(uGlyphs, 0));
    float pixelsPerTexel = 1.0 / max(0.5 * (texels.x + texels.y), 1e-4);
    fragColor = vec4(vColor.rgb, vColor.a * clamp(field * kGlyphFieldTexels * pixelsPerTexel + 0.5, 0.0, 1.0));
}
)";

// Glyphs on the screen: drawn upright at one size, so the screen pixels per atlas texel come with
// the quad (in vHalf) instead of from the slopes of the atlas coordinates at every pixel.
const char* const kQuadScreenGlyphFragment = R"(#version 330 core
in vec2 vUv;
flat in vec2 vHalf;
flat in vec4 vColor;
out vec4 fragColor;
uniform sampler2D uGlyphs;
const float kGlyphFieldTexels = 12.0;
void main() {
    float field = texture(uGlyphs, vUv).r - 0.5;
    fragColor = vec4(vColor.rgb, vColor.a * clamp(field * (kGlyphFieldTexels * vHalf.x) + 0.5, 0.0, 1.0));
}
)";

const char* const kQuadImageFragment = R"(#version 330 core
in vec2 vUv;
flat in vec4 vColor;
out vec4 fragColor;
uniform sampler2D uImage;
void main() { fragColor = vColor * texture(uImage, vUv); }
)";

// The built-in sprite shapes (rounded, circle, ring, arrows, bar) in two programs instead of one
// each: every shape is a rounded box (a circle is a box as round as it is wide), a ring takes the
// box's edge as a band, and an arrow adds a triangle for its head. What tells them apart is worked
// out once a corner here and handed on flat, so a pixel does the same few steps whatever its shape.
// Rounded boxes and bars, the panels and buttons that cover most of the screen, take a program
// doing only the box; circles, rings and arrows (a few small buttons) the one doing all of it.
// Each program costs the driver its memory and a compile.
const char* const kQuadShapeVertex = R"(#version 330 core
layout(location = 0) in vec3 aPos;
layout(location = 2) in vec2 aLocal;
layout(location = 3) in vec2 aHalf;
layout(location = 4) in vec4 aColor;
layout(location = 5) in float aMode;
uniform mat4 uMatrix;
out vec2 vLocal;
flat out vec4 vColor;
// The box: its centre, half size and corner radius, in the shape's pixels.
flat out vec4 vBox;
flat out float vRadius;
// x: 1, or -1 for a shape drawn mirrored (the right arrow); y: how far a ring's band reaches either
// side of the box's edge (0 for a filled shape); z: 1 for a ring; w: how much a circle is darker
// towards its foot.
flat out vec4 vForm;
// An arrow's head: its corners, and the direction of each edge from its corner to the next.
flat out vec4 vHeadAB;
flat out vec2 vHeadC;
flat out vec4 vDirAB;
flat out vec2 vDirC;
// 1 where the quad has a head.
flat out float vArrow;
void main() {
    vLocal = aLocal;
    vColor = aColor;
    int mode = int(aMode + 0.5);
    vec2 h = aHalf;
    float r = min(h.x, h.y);
    vBox = vec4(0.0, 0.0, h);
    vRadius = r * 0.35;
    vForm = vec4(1.0, 0.0, 0.0, 0.0);
    vArrow = 0.0;
    vec2 a = vec2(0.0), b = vec2(0.0), c = vec2(0.0);
    if (mode == 3) {
        vBox.zw = vec2(r);
        vRadius = r;
        vForm.w = 0.18;
    } else if (mode == 4) {
        vBox.zw = vec2(r * 0.84);
        vRadius = r * 0.84;
        vForm.yz = vec2(r * 0.13, 1.0);
    } else if (mode == 5 || mode == 6) {
        vBox = vec4(h.x * 0.35, 0.0, h.x * 0.45, h.y * 0.28);
        vRadius = 0.0;
        vForm.x = mode == 6 ? -1.0 : 1.0;
        vArrow = 1.0;
        a = vec2(-h.x * 0.85, 0.0);
        b = vec2(-h.x * 0.05, -h.y * 0.75);
        c = vec2(-h.x * 0.05, h.y * 0.75);
    } else if (mode == 7) {
        vRadius = r;
    }
    vHeadAB = vec4(a, b);
    vHeadC = c;
    vDirAB = vArrow > 0.5 ? vec4(normalize(b - a), normalize(c - b)) : vec4(0.0);
    vDirC = vArrow > 0.5 ? normalize(a - c) : vec2(0.0);
    gl_Position = uMatrix * vec4(aPos, 1.0);
}
)";

const char* const kQuadRoundedFragment = R"(#version 330 core
in vec2 vLocal;
flat in vec4 vColor;
flat in vec4 vBox;
flat in float vRadius;
out vec4 fragColor;
void main() {
    vec2 q = abs(vLocal) - vBox.zw + vec2(vRadius);
    float d = length(max(q, 0.0)) + min(max(q.x, q.y), 0.0) - vRadius;
    vec4 color = vColor;
    color.a *= clamp(0.5 - d, 0.0, 1.0);
    if (color.a <= 0.0) discard;
    fragColor = color;
}
)";

const char* const kQuadShapeFragment = R"(#version 330 core
in vec2 vLocal;
flat in vec4 vColor;
flat in vec4 vBox;
flat in float vRadius;
flat in vec4 vForm;
flat in vec4 vHeadAB;
flat in vec2 vHeadC;
flat in vec4 vDirAB;
flat in vec2 vDirC;
flat in float vArrow;
out vec4 fragColor;
// Signed distance to the edge of a line through a in the direction d; negative on its left.
float edge(vec2 p, vec2 a, vec2 d) { return (p.x - a.x) * d.y - (p.y - a.y) * d.x; }
void main() {
    vec2 p = vec2(vLocal.x * vForm.x, vLocal.y);
    vec2 q = abs(p - vBox.xy) - vBox.zw + vec2(vRadius);
    float d = length(max(q, 0.0)) + min(max(q.x, q.y), 0.0) - vRadius;
    d = (vForm.z > 0.5 ? abs(d) : d) - vForm.y;
    float head = max(max(edge(p, vHeadAB.xy, vDirAB.xy), edge(p, vHeadAB.zw, vDirAB.zw)), edge(p, vHeadC, vDirC));
    d = vArrow > 0.5 ? min(head, d) : d;
    float r = min(vBox.z, vBox.w);
    float shade = vForm.w > 0.0 ? 1.0 - vForm.w * smoothstep(-r, r, -p.y) : 1.0;
    vec4 color = vColor;
    color.a *= clamp(0.5 - d, 0.0, 1.0);
    color.rgb *= shade;
    // Clear pixels are left alone: a block of them skips the blending altogether (most of a
    // wheel's or a circle's square).
    if (color.a <= 0.0) discard;
    fragColor = color;
}
)";

// What the first frame of the interface shows (plain rectangles, text, rounded boxes and bars) in
// one program, each quad taking the steps of its own program by its mode: Mesa's software renderer
// compiles a program at its first draw, about 45 ms for the vertex stage and 20 for the fragment
// stage on this machine's CPUs, so a first frame with one program shows a third of a second sooner
// than with four. Every pixel works out what its quad's own program would, in the same steps.
const char* const kQuadStarterVertex = R"(#version 330 core
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec2 aLocal;
layout(location = 3) in vec2 aHalf;
layout(location = 4) in vec4 aColor;
layout(location = 5) in float aMode;
uniform mat4 uMatrix;
out vec2 vUv;
out vec2 vLocal;
flat out vec2 vHalf;
flat out vec4 vColor;
flat out int vMode;
// A rounded box's or bar's corner radius.
flat out float vRadius;
void main() {
    vUv = aUv;
    vLocal = aLocal;
    vHalf = aHalf;
    vColor = aColor;
    vMode = int(aMode + 0.5);
    float r = min(aHalf.x, aHalf.y);
    vRadius = vMode == 7 ? r : r * 0.35;
    gl_Position = uMatrix * vec4(aPos, 1.0);
}
)";

const char* const kQuadStarterFragment = R"(#version 330 core
in vec2 vUv;
in vec2 vLocal;
flat in vec2 vHalf;
flat in vec4 vColor;
flat in int vMode;
flat in float vRadius;
out vec4 fragColor;
uniform sampler2D uGlyphs;
const float kGlyphFieldTexels = 12.0;
void main() {
    if (vMode == 1) {
        float field = texture(uGlyphs, vUv).r - 0.5;
        fragColor = vec4(vColor.rgb, vColor.a * clamp(field * (kGlyphFieldTexels * vHalf.x) + 0.5, 0.0, 1.0));
    } else if (vMode != 0) {
        vec2 q = abs(vLocal) - vHalf + vec2(vRadius);
        float d = length(max(q, 0.0)) + min(max(q.x, q.y), 0.0) - vRadius;
        vec4 color = vColor;
        color.a *= clamp(0.5 - d, 0.0, 1.0);
        if (color.a <= 0.0) discard;
        fragColor = color;
    } else {
        fragColor = vColor;
    }
}
)";

// The game's sprite shapes (see platform/ui/SpriteShapes.h): built with "#define MODE n" and the
// game's shape function appended after it, which may use the distance helpers here. Each is a
// program of its own: software GL would otherwise shade every shape's code for every pixel.
const char* const kQuadFragment = R"(
in vec2 vUv;
in vec2 vLocal;
flat in vec2 vHalf;
flat in vec4 vColor;
out vec4 fragColor;

float roundBox(vec2 p, vec2 h, float r) {
    vec2 q = abs(p) - h + vec2(r);
    return length(max(q, 0.0)) + min(max(q.x, q.y), 0.0) - r;
}
float box(vec2 p, vec2 h) { return roundBox(p, h, 0.0); }
// Signed distance to the edge of a line through a and b; negative on the left of a->b.
float edge(vec2 p, vec2 a, vec2 b) {
    vec2 d = normalize(b - a);
    return (p.x - a.x) * d.y - (p.y - a.y) * d.x;
}
float triangle(vec2 p, vec2 a, vec2 b, vec2 c) { return max(max(edge(p, a, b), edge(p, b, c)), edge(p, c, a)); }
void gameShape(vec2 p, vec2 h, float r, inout float d, inout float shade, inout vec4 color);

void main() {
    vec4 color = vColor;
    vec2 p = vLocal;
    vec2 h = vHalf;
    float r = min(h.x, h.y);
    float d = -1.0;
    float shade = 1.0;
    gameShape(p, h, r, d, shade, color);
    color.a *= clamp(0.5 - d, 0.0, 1.0);
    color.rgb *= shade;
    if (color.a <= 0.0) discard;
    fragColor = color;
}
)";

}  // namespace bd::gl::shaders
