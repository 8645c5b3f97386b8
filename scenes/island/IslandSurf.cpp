// The surf band is found with marching squares over the land grid: every cell the waterline
// crosses gives a piece of it, joined to its neighbours at the points where the line crosses the
// cells' shared edges (their seaward directions averaged there, so the band has no gaps). Rows of
// vertices lie across the band every three metres, from six metres up the beach to 36 m out.
// The foam is worked out per vertex only for the pieces near the camera: a few hundred vertices.
#include "scenes/island/IslandSurf.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <map>
#include <utility>

#include "platform/core/Engine.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"
#include "platform/render/Camera.h"
#include "platform/render/MeshRenderer.h"

namespace scenes {

namespace {

constexpr float kUpBeach = 6.0f, kOutToSea = 36.0f, kRowStep = 3.0f;
constexpr float kAboveSea = 0.05f;

double coastDistance(const std::vector<glm::dvec2>& coast, glm::dvec2 p) {
    double best = 1e18;
    for (std::size_t i = 0, j = coast.size() - 1; i < coast.size(); j = i++) {
        const glm::dvec2 a = coast[j], ab = coast[i] - a;
        const double t = std::clamp(glm::dot(p - a, ab) / std::max(glm::dot(ab, ab), 1e-9), 0.0, 1.0);
        best = std::min(best, glm::length(p - (a + ab * t)));
    }
    return best;
}

// A point where the waterline crosses a cell edge, with the seaward directions of the pieces
// meeting there summed.
struct Crossing {
    glm::vec2 at;
    glm::vec2 seaward{0.0f};
};

}  // namespace

bd::MeshPtr surfBand(const IslandTerrain& t, float nearCoast) {
    auto mesh = std::make_shared<bd::Mesh>();
    mesh->name = "surf";
    if (t.columns < 2 || t.rows < 2 || t.coast.size() < 3) return mesh;
    const float level = IslandTerrain::kSeaLevel;
    auto h = [&](int x, int z) { return t.heights[std::size_t(z) * std::size_t(t.columns) + std::size_t(x)] - level; };
    auto point = [&](int x, int z) { return t.origin + glm::vec2(float(x), float(z)) * t.cell; };

    // Crossings keyed by their edge: (x, z, 0) runs along +X from grid point (x, z), (x, z, 1) along +Z.
    std::map<std::tuple<int, int, int>, std::size_t> crossingOf;
    std::vector<Crossing> crossings;
    std::vector<std::pair<std::size_t, std::size_t>> pieces;
    auto crossing = [&](int x, int z, int along) {
        const auto key = std::make_tuple(x, z, along);
        if (auto it = crossingOf.find(key); it != crossingOf.end()) return it->second;
        const int x2 = x + (along == 0), z2 = z + (along == 1);
        const float a = h(x, z), b = h(x2, z2);
        const float f = std::clamp(a / (a - b), 0.0f, 1.0f);
        crossings.push_back({point(x, z) + (point(x2, z2) - point(x, z)) * f});
        return crossingOf[key] = crossings.size() - 1;
    };
    for (int iz = 0; iz + 1 < t.rows; ++iz)
        for (int ix = 0; ix + 1 < t.columns; ++ix) {
            const float c00 = h(ix, iz), c10 = h(ix + 1, iz), c01 = h(ix, iz + 1), c11 = h(ix + 1, iz + 1);
            const bool w00 = c00 < 0, w10 = c10 < 0, w01 = c01 < 0, w11 = c11 < 0;
            if (w00 == w10 && w00 == w01 && w00 == w11) continue;
            const glm::vec2 centre = point(ix, iz) + glm::vec2(t.cell * 0.5f);
            if (coastDistance(t.coast, glm::dvec2(centre)) > nearCoast) continue;
            // The cell's edges the line crosses, in order round the cell: bottom, right, top, left.
            std::vector<std::size_t> cut;
            if (w00 != w10) cut.push_back(crossing(ix, iz, 0));
            if (w10 != w11) cut.push_back(crossing(ix + 1, iz, 1));
            if (w01 != w11) cut.push_back(crossing(ix, iz + 1, 0));
            if (w00 != w01) cut.push_back(crossing(ix, iz, 1));
            // Downhill across the cell is out to sea.
            const glm::vec2 downhill = -glm::vec2((c10 + c11) - (c00 + c01), (c01 + c11) - (c00 + c10));
            for (std::size_t k = 0; k + 1 < cut.size(); k += 2) {
                const glm::vec2 along = crossings[cut[k + 1]].at - crossings[cut[k]].at;
                glm::vec2 out(-along.y, along.x);
                if (glm::dot(out, downhill) < 0.0f) out = -out;
                if (glm::length(out) < 1e-4f) continue;
                out = glm::normalize(out);
                crossings[cut[k]].seaward += out;
                crossings[cut[k + 1]].seaward += out;
                pieces.push_back({cut[k], cut[k + 1]});
            }
        }

    // Each piece: a strip of rows across the band between its two crossings.
    const int rows = int((kUpBeach + kOutToSea) / kRowStep) + 1;
    std::map<std::size_t, std::uint32_t> firstVertex;
    auto vertices = [&](std::size_t c) {
        if (auto it = firstVertex.find(c); it != firstVertex.end()) return it->second;
        const Crossing& x = crossings[c];
        const glm::vec2 out = glm::length(x.seaward) > 1e-4f ? glm::normalize(x.seaward) : glm::vec2(0.0f);
        const auto first = std::uint32_t(mesh->positions.size());
        // Metres along the shore: enough to vary the breakers' timing smoothly along the beach.
        const float along = x.at.x * 0.6f + x.at.y * 0.8f;
        for (int r = 0; r < rows; ++r) {
            const float off = -kUpBeach + kRowStep * float(r);
            const glm::vec2 p = x.at + out * off;
            mesh->positions.push_back({p.x, level + kAboveSea, p.y});
            mesh->normals.push_back({0, 1, 0});
            mesh->uvs.push_back({(off + kUpBeach) / (kUpBeach + kOutToSea), along});
            mesh->colors.push_back({0.95f, 0.97f, 0.97f, 0.0f});
        }
        return firstVertex[c] = first;
    };
    for (const auto& [a, b] : pieces) {
        const std::uint32_t va = vertices(a), vb = vertices(b);
        for (int r = 0; r + 1 < rows; ++r) {
            const std::uint32_t a0 = va + std::uint32_t(r), b0 = vb + std::uint32_t(r);
            mesh->indices.insert(mesh->indices.end(), {a0, b0, b0 + 1, a0, b0 + 1, a0 + 1});
        }
    }
    return mesh;
}

float IslandSurf::foamAt(float u, float along, double time) const {
    // Three breakers are on their way in at a time, a period apart: each starts out at sea and runs
    // in to the beach over three periods, its line a little later farther along the shore; it
    // whitens as it nears the beach and breaks into the wash there.
    const double phase = time / double(period) + double(along) * 0.004;
    float crest = 0.0f;
    for (int k = 0; k < 3; ++k) {
        const double p = (phase + k) / 3.0;
        const float crestAt = 1.05f - float(p - std::floor(p)) * 1.2f;
        const float d = (u - crestAt) * (kUpBeach + kOutToSea) / 3.0f;
        crest = std::max(crest, std::exp(-d * d) * (0.3f + 0.65f * (1.0f - u)));
    }
    // The wash at the water's edge comes and goes with the breakers; the foam thins out to sea.
    const float wash = (0.6f + 0.25f * float(std::sin(phase * 6.2831853))) * std::max(0.0f, 1.0f - u * 3.5f);
    return std::clamp(std::max(crest, wash), 0.0f, 0.95f);
}

void IslandSurf::start() {
    for (bd::MeshRenderer* r : scene().allOf<bd::MeshRenderer>()) {
        if (!r->mesh || r->mesh->uvs.size() != r->mesh->positions.size()) continue;
        if (r->object().parent() != &object()) continue;
        bd::Vec3 lo, hi;
        r->mesh->bounds(lo, hi);
        pieces_.push_back(r->mesh);
        centres_.push_back((lo + hi) * 0.5f);
        // Foam from the start, also on the beaches too far off for it to move.
        for (std::size_t i = 0; i < r->mesh->colors.size(); ++i)
            r->mesh->colors[i].a = foamAt(r->mesh->uvs[i].x, r->mesh->uvs[i].y, 0.0);
        ++r->mesh->version;
    }
}

void IslandSurf::update() {
    if (engine().config().nobodyWatches) return;  // the foam is only seen
    const bd::Camera* camera = bd::activeCamera(scene());
    if (!camera) return;
    const bd::Vec3 eye = camera->transform().position();
    const double now = time().time();
    if (now - redrawnAt_ < double(redrawEvery) && now >= redrawnAt_) return;
    redrawnAt_ = now;
    for (std::size_t k = 0; k < pieces_.size(); ++k) {
        if (glm::distance(glm::vec2(centres_[k].x, centres_[k].z), glm::vec2(eye.x, eye.z)) > movingWithin) continue;
        bd::Mesh& m = *pieces_[k];
        for (std::size_t i = 0; i < m.colors.size(); ++i) m.colors[i].a = foamAt(m.uvs[i].x, m.uvs[i].y, now);
        ++m.version;
    }
}

}  // namespace scenes
