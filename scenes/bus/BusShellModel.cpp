// The route bus model made from quads and boxes: the body shell (side walls cut round the wheel
// arches, window bands of panes between pillars, roof with rounded edges, front with the split
// windscreen, rear with its window), glass, trim (bumpers, arch liners, arm mirrors), the livery
// panels laid 4 mm over the body, the saloon and cockpit, and the steering wheel and gauge needle
// about their own pivots.
#include "scenes/bus/BusShellModel.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include <glm/gtc/matrix_transform.hpp>

#include "scenes/island/PropModels.h"

namespace scenes {

namespace {

using bd::Vec3;
using bd::Vec4;

constexpr float kPi = 3.14159265f;

// Body dimensions, metres: half width, front and rear faces, underside, window sill and head,
// eaves where the roof starts to round, the roof's edge radius and top.
constexpr float kHalfWidth = 1.25f;
constexpr float kFront = 6.0f;
constexpr float kRear = -6.0f;
constexpr float kBottom = 0.4f;
constexpr float kSill = 1.98f;
constexpr float kWindowHead = 2.85f;
constexpr float kEaves = 3.1f;
constexpr float kRoofRadius = 0.3f;
constexpr float kRoofTop = kEaves + kRoofRadius;
// The wheel arches round the axles of the shown wheels (centres 0.5 m up at rest).
constexpr float kArchRadius = 0.66f;
constexpr float kWheelCentre = 0.5f;
constexpr std::array<float, 2> kAxles = {4.2f, -3.6f};
// Livery panels stand this far proud of the body.
constexpr float kProud = 0.004f;

const Vec4 kCream{0.93f, 0.90f, 0.80f, 1};
const Vec4 kGlass{0.10f, 0.13f, 0.16f, 1};
const Vec4 kTrim{0.22f, 0.22f, 0.24f, 1};
const Vec4 kArchLiner{0.07f, 0.07f, 0.08f, 1};
const Vec4 kChrome{0.78f, 0.80f, 0.83f, 1};
const Vec4 kMirrorGlass{0.55f, 0.62f, 0.70f, 1};
const Vec4 kWhite{1, 1, 1, 1};

// A quad through four corners, facing `out` (the corners may go either way round). Which way they
// go is read from the diagonals, so a quad narrowed to a sliver at one end turns the right way too.
void quad(bd::Mesh& m, Vec3 a, Vec3 b, Vec3 c, Vec3 d, Vec3 out, Vec4 color) {
    if (glm::dot(glm::cross(c - a, d - b), out) < 0.0f) std::swap(b, d);
    const auto base = std::uint32_t(m.positions.size());
    const Vec3 n = glm::normalize(out);
    for (const Vec3& p : {a, b, c, d}) {
        m.positions.push_back(p);
        m.normals.push_back(n);
        m.uvs.emplace_back(0.0f);
        m.colors.push_back(color);
    }
    m.indices.insert(m.indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
}

void triangle(bd::Mesh& m, Vec3 a, Vec3 b, Vec3 c, Vec3 out, Vec4 color) {
    if (glm::dot(glm::cross(b - a, c - a), out) < 0.0f) std::swap(b, c);
    const auto base = std::uint32_t(m.positions.size());
    for (const Vec3& p : {a, b, c}) {
        m.positions.push_back(p);
        m.normals.push_back(glm::normalize(out));
        m.uvs.emplace_back(0.0f);
        m.colors.push_back(color);
    }
    m.indices.insert(m.indices.end(), {base, base + 1, base + 2});
}

// A rectangle on the side plane x = `x` (facing away from the middle), from z0 to z1, y0 to y1.
void sideRect(bd::Mesh& m, float x, float z0, float z1, float y0, float y1, Vec4 color) {
    quad(m, {x, y0, z0}, {x, y0, z1}, {x, y1, z1}, {x, y1, z0}, {x > 0 ? 1.0f : -1.0f, 0, 0}, color);
}

// A rectangle on the end plane z = `z` (facing away from the middle).
void endRect(bd::Mesh& m, float z, float x0, float x1, float y0, float y1, Vec4 color) {
    quad(m, {x0, y0, z}, {x1, y0, z}, {x1, y1, z}, {x0, y1, z}, {0, 0, z > 0 ? 1.0f : -1.0f}, color);
}

glm::mat4 at(Vec3 p) { return glm::translate(glm::mat4(1.0f), p); }

// Height of the body's lower edge at `z`: the underside, or the top of a wheel arch.
float lowerEdge(float z) {
    float y = kBottom;
    for (float axle : kAxles) {
        const float d = z - axle;
        if (std::abs(d) < kArchRadius) y = std::max(y, kWheelCentre + std::sqrt(kArchRadius * kArchRadius - d * d));
    }
    return y;
}

// Stations along the bus where the lower edge is sampled: the ends, and round each arch.
std::vector<float> stations(float from, float to) {
    std::vector<float> z = {from, to};
    for (float axle : kAxles)
        for (int i = 0; i <= 12; ++i) z.push_back(axle - kArchRadius * std::cos(kPi * float(i) / 12.0f));
    std::sort(z.begin(), z.end());
    z.erase(std::remove_if(z.begin(), z.end(), [&](float v) { return v < from || v > to; }), z.end());
    z.erase(std::unique(z.begin(), z.end(), [](float a, float b) { return std::abs(a - b) < 1e-4f; }), z.end());
    return z;
}

// A band on the side plane whose bottom follows the arches (never below `bottom`) up to `top`.
void archedBand(bd::Mesh& m, float x, float from, float to, float bottom, float top, float archGap, Vec4 color) {
    const std::vector<float> z = stations(from, to);
    for (std::size_t i = 0; i + 1 < z.size(); ++i) {
        auto edge = [&](float zz) {
            const float e = lowerEdge(zz);
            return std::max(bottom, e > kBottom + 1e-3f ? e + archGap : e);
        };
        const float b0 = edge(z[i]), b1 = edge(z[i + 1]);
        if (b0 >= top - 0.01f && b1 >= top - 0.01f) continue;
        const float c0 = std::min(b0, top), c1 = std::min(b1, top);
        quad(m, {x, c0, z[i]}, {x, c1, z[i + 1]}, {x, top, z[i + 1]}, {x, top, z[i]}, {x > 0 ? 1.0f : -1.0f, 0, 0},
             color);
    }
}

// The roof's cross-section from the left eaves over the top to the right eaves.
std::vector<bd::Vec2> roofSection() {
    std::vector<bd::Vec2> pts;
    const int steps = 4;
    for (int i = 0; i <= steps; ++i) {
        const float a = kPi - 0.5f * kPi * float(i) / float(steps);  // from pointing left to pointing up
        pts.push_back({-(kHalfWidth - kRoofRadius) + kRoofRadius * std::cos(a), kEaves + kRoofRadius * std::sin(a)});
    }
    for (int i = 0; i <= steps; ++i) {
        const float a = 0.5f * kPi - 0.5f * kPi * float(i) / float(steps);
        pts.push_back({(kHalfWidth - kRoofRadius) + kRoofRadius * std::cos(a), kEaves + kRoofRadius * std::sin(a)});
    }
    return pts;
}

// One side wall: the lower panel cut round the arches, the window band (panes between pillars,
// glass in the openings), the band over the windows.
void sideWall(bd::Mesh& body, bd::Mesh& glass, float side, const std::vector<std::pair<float, float>>& panes) {
    const float x = side * kHalfWidth;
    archedBand(body, x, kRear, kFront, kBottom, kSill, 0.0f, kCream);
    float from = kRear;
    for (const auto& [z0, z1] : panes) {
        sideRect(body, x, from, z0, kSill, kWindowHead, kCream);
        sideRect(glass, x, z0, z1, kSill, kWindowHead, kGlass);
        from = z1;
    }
    sideRect(body, x, from, kFront, kSill, kWindowHead, kCream);
    sideRect(body, x, kRear, kFront, kWindowHead, kEaves, kCream);
}

// Panes of equal length between `from` and `to`, `pillar` metres apart.
std::vector<std::pair<float, float>> panes(float from, float to, int count, float pillar) {
    const float pane = (to - from - pillar * float(count - 1)) / float(count);
    std::vector<std::pair<float, float>> out;
    for (int i = 0; i < count; ++i) {
        const float z0 = from + float(i) * (pane + pillar);
        out.push_back({z0, z0 + pane});
    }
    return out;
}

void roof(bd::Mesh& body) {
    const auto pts = roofSection();
    for (std::size_t i = 0; i + 1 < pts.size(); ++i) {
        const bd::Vec2 a = pts[i], b = pts[i + 1];
        if (glm::length(b - a) < 1e-4f) continue;
        const bd::Vec2 mid = (a + b) * 0.5f;
        const bd::Vec2 centre{mid.x < 0 ? -(kHalfWidth - kRoofRadius) : (kHalfWidth - kRoofRadius), kEaves};
        bd::Vec2 out = std::abs(a.y - b.y) < 1e-4f ? bd::Vec2(0, 1) : glm::normalize(mid - centre);
        quad(body, {a.x, a.y, kRear}, {b.x, b.y, kRear}, {b.x, b.y, kFront}, {a.x, a.y, kFront}, {out.x, out.y, 0},
             kCream);
    }
}

// The rounded top of an end face, above the eaves, as a fan.
void endCap(bd::Mesh& body, float z) {
    const auto pts = roofSection();
    const Vec3 centre{0, kEaves, z};
    for (std::size_t i = 0; i + 1 < pts.size(); ++i) {
        if (glm::length(pts[i + 1] - pts[i]) < 1e-4f) continue;
        triangle(body, centre, {pts[i].x, pts[i].y, z}, {pts[i + 1].x, pts[i + 1].y, z}, {0, 0, z > 0 ? 1.0f : -1.0f},
                 kCream);
    }
}

// The front: panel under the windscreen, the split windscreen between three pillars, the band for
// the route board, the rounded top.
void front(bd::Mesh& body, bd::Mesh& glass) {
    const float w = kHalfWidth, screenLow = 1.5f, screenHigh = 2.9f, post = 0.12f, mid = 0.04f;
    endRect(body, kFront, -w, w, kBottom, screenLow, kCream);
    endRect(body, kFront, -w, -w + post, screenLow, screenHigh, kCream);
    endRect(body, kFront, -mid, mid, screenLow, screenHigh, kTrim);
    endRect(body, kFront, w - post, w, screenLow, screenHigh, kCream);
    endRect(glass, kFront, -w + post, -mid, screenLow, screenHigh, kGlass);
    endRect(glass, kFront, mid, w - post, screenLow, screenHigh, kGlass);
    endRect(body, kFront, -w, w, screenHigh, kEaves, kCream);
    endCap(body, kFront);
}

void rear(bd::Mesh& body, bd::Mesh& glass) {
    const float w = kHalfWidth, low = 2.15f, high = 2.88f, post = 0.2f;
    endRect(body, kRear, -w, w, kBottom, low, kCream);
    endRect(body, kRear, -w, -w + post, low, high, kCream);
    endRect(body, kRear, w - post, w, low, high, kCream);
    endRect(glass, kRear, -w + post, w - post, low, high, kGlass);
    endRect(body, kRear, -w, w, high, kEaves, kCream);
    endCap(body, kRear);
}

// Bumpers wrapped round the corners, dark liners inside the arches, and the arm mirrors reaching
// forward from the front corners of the roof to hang beside the windscreen.
void trim(bd::Mesh& t) {
    for (float end : {1.0f, -1.0f}) {
        addBox(t, at({0, 0.6f, end * 6.05f}), {2.5f, 0.3f, 0.12f}, kTrim);
        for (float side : {-1.0f, 1.0f}) addBox(t, at({side * 1.22f, 0.6f, end * 5.9f}), {0.1f, 0.3f, 0.3f}, kTrim);
    }
    for (float side : {-1.0f, 1.0f}) {
        for (float axle : kAxles) {
            const std::vector<float> z = stations(axle - kArchRadius, axle + kArchRadius);
            for (std::size_t i = 0; i + 1 < z.size(); ++i) {
                const float y0 = lowerEdge(z[i]), y1 = lowerEdge(z[i + 1]);
                const float inner = side * (kHalfWidth - 0.4f), outer = side * kHalfWidth;
                const Vec3 down =
                    glm::normalize(Vec3(0, kWheelCentre - 0.5f * (y0 + y1), axle - 0.5f * (z[i] + z[i + 1])));
                quad(t, {outer, y0, z[i]}, {outer, y1, z[i + 1]}, {inner, y1, z[i + 1]}, {inner, y0, z[i]}, down,
                     kArchLiner);
            }
        }
        const float x = side * 1.43f;
        addBox(t, at({side * 1.32f, 3.12f, 5.96f}), {0.24f, 0.05f, 0.05f}, kTrim);
        addBox(t, at({x, 3.12f, 6.2f}), {0.05f, 0.05f, 0.5f}, kTrim);
        addBox(t, at({x, 2.96f, 6.44f}), {0.04f, 0.3f, 0.04f}, kTrim);
        addBox(t, at({x, 2.58f, 6.44f}), {0.1f, 0.48f, 0.24f}, kTrim);
        // The glass faces back along the bus, where the driver looks into it.
        quad(t, {x - 0.045f, 2.36f, 6.319f}, {x + 0.045f, 2.36f, 6.319f}, {x + 0.045f, 2.8f, 6.319f},
             {x - 0.045f, 2.8f, 6.319f}, {0, 0, -1}, kMirrorGlass);
    }
}

// The engine's grille low in the middle of the rear: dark slats.
void rearGrille(bd::Mesh& t) {
    for (int i = 0; i < 4; ++i)
        addBox(t, at({0, 1.28f + 0.08f * float(i), kRear - 0.012f}), {0.9f, 0.045f, 0.025f}, kArchLiner);
}

// A flat disc facing -Z (towards the driver) at `c`.
void dial(bd::Mesh& m, Vec3 c, float radius, Vec4 face, Vec4 tick) {
    const int segments = 16;
    for (int i = 0; i < segments; ++i) {
        const float a0 = 2 * kPi * float(i) / float(segments), a1 = 2 * kPi * float(i + 1) / float(segments);
        triangle(m, c, c + Vec3(std::cos(a0), std::sin(a0), 0) * radius,
                 c + Vec3(std::cos(a1), std::sin(a1), 0) * radius, {0, 0, -1}, face);
    }
    // Ticks over the needle's 240 degrees.
    for (int i = 0; i <= 8; ++i) {
        const float a = glm::radians(210.0f - 30.0f * float(i));
        const Vec3 dir(std::cos(a), std::sin(a), 0);
        const Vec3 p = c + dir * (radius * 0.82f) - Vec3(0, 0, 0.002f);
        glm::mat4 xf = glm::rotate(at(p), a - 0.5f * kPi, Vec3(0, 0, 1));
        addBox(m, xf, {0.006f, radius * 0.22f, 0.002f}, tick);
    }
}

// The saloon (floor, ceiling, rows of two-and-two seats, grab poles) and the cockpit (driver's
// seat, engine cover, gear lever, dashboard, the instrument panel with its two dials).
void interior(bd::Mesh& m) {
    const float floorY = 0.95f;
    const Vec4 floor{0.30f, 0.29f, 0.27f, 1}, ceiling{0.82f, 0.82f, 0.78f, 1}, seat{0.18f, 0.30f, 0.55f, 1},
        seatBack{0.15f, 0.25f, 0.48f, 1}, dash{0.12f, 0.12f, 0.13f, 1}, panel{0.06f, 0.06f, 0.07f, 1},
        dialFace{0.92f, 0.92f, 0.88f, 1}, tick{0.05f, 0.05f, 0.05f, 1};
    quad(m, {-1.24f, floorY, kRear + 0.05f}, {1.24f, floorY, kRear + 0.05f}, {1.24f, floorY, kFront - 0.05f},
         {-1.24f, floorY, kFront - 0.05f}, {0, 1, 0}, floor);
    quad(m, {-1.24f, 3.3f, kRear + 0.05f}, {1.24f, 3.3f, kRear + 0.05f}, {1.24f, 3.3f, kFront - 0.05f},
         {-1.24f, 3.3f, kFront - 0.05f}, {0, -1, 0}, ceiling);
    auto bench = [&](float x, float z, float width) {
        addBox(m, at({x, floorY + 0.45f, z}), {width, 0.12f, 0.45f}, seat);
        addBox(m, at({x, floorY + 0.78f, z - 0.24f}), {width, 0.6f, 0.08f}, seatBack);
    };
    for (int row = 0; row < 11; ++row) {
        const float z = 3.7f - 0.85f * float(row);
        bench(-0.8f, z, 0.86f);
        bench(0.8f, z, 0.86f);
    }
    bench(0.0f, kRear + 0.55f, 2.4f);
    for (float z : {4.75f, 0.4f, -3.4f}) addBox(m, at({-0.38f, 2.1f, z}), {0.04f, 2.3f, 0.04f}, kChrome);

    // Driver's seat, the engine cover beside it and the gear lever.
    addBox(m, at({0.62f, floorY + 0.5f, 4.5f}), {0.55f, 0.14f, 0.5f}, panel);
    addBox(m, at({0.62f, floorY + 0.95f, 4.22f}), {0.55f, 0.8f, 0.1f}, panel);
    addBox(m, at({0.02f, floorY + 0.22f, 4.9f}), {0.55f, 0.44f, 1.0f}, dash);
    addBox(m, at({0.2f, floorY + 0.7f, 4.95f}), {0.035f, 0.55f, 0.035f}, kChrome);
    addBox(m, at({0.2f, floorY + 1.0f, 4.95f}), {0.07f, 0.07f, 0.07f}, panel);
    // The dashboard across the front under the windscreen, its top just below the glass, and the
    // instrument panel before the driver with the speedometer and the fuel gauge.
    addBox(m, at({0, 1.29f, 5.78f}), {2.46f, 0.68f, 0.4f}, dash);
    addBox(m, at({0.64f, 1.97f, 5.63f}), {0.66f, 0.42f, 0.14f}, panel);
    addBox(m, at({0.62f, 1.66f, 5.42f}), {0.08f, 0.08f, 0.5f}, panel);  // steering column
    dial(m, kSpeedDial, 0.1f, dialFace, tick);
    dial(m, kFuelDial, 0.07f, dialFace, tick);
    // The fuel gauge's red end.
    addBox(m, at(kFuelDial + Vec3(-0.045f, -0.03f, -0.003f)), {0.012f, 0.012f, 0.002f}, {0.8f, 0.1f, 0.1f, 1});
}

// The steering wheel about its hub, axis along +Z: a rim of sixteen straight pieces, three spokes.
void steeringWheel(bd::Mesh& m) {
    const Vec4 grip{0.09f, 0.09f, 0.10f, 1};
    const float radius = 0.23f;
    const int pieces = 16;
    for (int i = 0; i < pieces; ++i) {
        const float a = 2 * kPi * (float(i) + 0.5f) / float(pieces);
        const glm::mat4 xf = glm::rotate(at({radius * std::cos(a), radius * std::sin(a), 0}), a, Vec3(0, 0, 1));
        addBox(m, xf, {0.035f, 2 * kPi * radius / float(pieces) + 0.01f, 0.035f}, grip);
    }
    for (float a : {0.0f, 180.0f, 270.0f}) {
        const float r = glm::radians(a);
        const glm::mat4 xf =
            glm::rotate(at({0.5f * radius * std::cos(r), 0.5f * radius * std::sin(r), 0.01f}), r, Vec3(0, 0, 1));
        addBox(m, xf, {radius, 0.05f, 0.02f}, grip);
    }
    addBox(m, at({0, 0, 0.015f}), {0.09f, 0.09f, 0.05f}, {0.2f, 0.2f, 0.22f, 1});
}

// The gauge needle about its pivot, pointing up (+Y), a hair in front of its dial (-Z).
void needle(bd::Mesh& m) {
    addBox(m, at({0, 0.03f, -0.004f}), {0.007f, 0.075f, 0.003f}, {1.0f, 0.35f, 0.05f, 1});
    addBox(m, at({0, 0, -0.005f}), {0.016f, 0.016f, 0.004f}, {0.1f, 0.1f, 0.1f, 1});
}

void livery(bd::Model& model) {
    const float x = kHalfWidth + kProud;
    for (float side : {-1.0f, 1.0f}) {
        const bool left = side < 0;
        archedBand(*model.part(left ? "liveryStripeLeft" : "liveryStripeRight").mesh, side * x, kRear + 0.05f,
                   kFront - 0.05f, 0.85f, 1.7f, 0.06f, kWhite);
        sideRect(*model.part(left ? "liveryRoofLeft" : "liveryRoofRight").mesh, side * x, kRear + 0.05f, kFront - 0.05f,
                 2.9f, 3.04f, kWhite);
        archedBand(*model.part(left ? "liverySkirtLeft" : "liverySkirtRight").mesh, side * x, kRear + 0.05f,
                   kFront - 0.05f, 0.46f, 0.62f, 0.06f, kWhite);
    }
    endRect(*model.part("liveryFront").mesh, kFront + kProud, -kHalfWidth, kHalfWidth, 0.78f, 1.16f, kWhite);
    endRect(*model.part("liveryRear").mesh, kRear - kProud, -kHalfWidth, kHalfWidth, 1.82f, 2.1f, kWhite);
    endRect(*model.part("liveryRear").mesh, kRear - kProud, -kHalfWidth, kHalfWidth, 0.78f, 1.16f, kWhite);
    quad(*model.part("liveryRoofTop").mesh, {-0.6f, kRoofTop + kProud, -5.0f}, {0.6f, kRoofTop + kProud, -5.0f},
         {0.6f, kRoofTop + kProud, 5.0f}, {-0.6f, kRoofTop + kProud, 5.0f}, {0, 1, 0}, kWhite);
}

}  // namespace

bd::Model makeBusShellModel() {
    bd::Model model;
    model.name = kBusShellName;
    // The body is one skin of panels, seen from outside and, from the saloon and the driver's seat,
    // from inside: both its faces are drawn.
    bd::Mesh& body = *model.part(kBusBodyPart, true).mesh;
    bd::Mesh& glass = *model.part(kBusGlassPart).mesh;
    // The door is at the front on the left, the kerb side: the left's windows stop short of it;
    // the driver's window is the front one on the right.
    sideWall(body, glass, -1.0f, panes(-5.75f, 4.7f, 7, 0.12f));
    sideWall(body, glass, 1.0f, panes(-5.75f, 5.75f, 8, 0.12f));
    roof(body);
    front(body, glass);
    rear(body, glass);
    trim(*model.part(kBusTrimPart).mesh);
    rearGrille(*model.part(kBusTrimPart).mesh);
    livery(model);
    interior(*model.part(kBusInteriorPart).mesh);
    steeringWheel(*model.part(kSteeringWheelPart).mesh);
    needle(*model.part(kGaugeNeedlePart).mesh);
    return model;
}

}  // namespace scenes
