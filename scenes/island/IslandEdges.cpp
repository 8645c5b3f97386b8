// Sea wall and border walls of the island, as boxes for a compound static collider.
#include "scenes/island/IslandEdges.h"

#include <algorithm>
#include <cmath>
#include <map>

#include <glm/gtc/quaternion.hpp>

namespace scenes {

namespace {

constexpr float kPieceLength = 40.0f;  // a sea-wall piece, metres along the coast
constexpr float kSearch = 600.0f;      // how far out to sea the shallows are looked for, metres
constexpr float kRoadClearance = 20.0f;

bd::ShapePart wall(glm::vec3 centre, glm::vec2 along, glm::vec3 half) {
    bd::ShapePart p;
    p.center = centre;
    p.rotation = glm::angleAxis(std::atan2(along.x, along.y), glm::vec3(0, 1, 0));
    p.halfExtents = half;  // z runs along the wall
    return p;
}

}  // namespace

std::vector<bd::ShapePart> islandEdges(const world::World& w, const IslandTerrain& t) {
    std::vector<bd::ShapePart> out;
    if (t.columns < 2 || t.rows < 2) return out;
    // Road centre-line samples in cells as wide as the clearance, to keep the wall off every road.
    std::map<std::pair<int, int>, std::vector<glm::vec2>> roadCells;
    auto cellOf = [](glm::vec2 p) {
        return std::pair<int, int>(int(std::floor(p.x / kRoadClearance)), int(std::floor(p.y / kRoadClearance)));
    };
    for (const world::Road& r : w.roads)
        for (const glm::dvec3& p : r.line.samples())
            roadCells[cellOf({float(p.x), float(p.z)})].push_back({float(p.x), float(p.z)});
    auto nearRoad = [&](glm::vec2 p) {
        const auto [cx, cz] = cellOf(p);
        for (int dx = -1; dx <= 1; ++dx)
            for (int dz = -1; dz <= 1; ++dz) {
                auto it = roadCells.find({cx + dx, cz + dz});
                if (it == roadCells.end()) continue;
                for (glm::vec2 q : it->second)
                    if (glm::distance(p, q) < kRoadClearance) return true;
            }
        return false;
    };
    const float sea = IslandTerrain::kSeaLevel;

    // The sea wall: along each coast segment, piece by piece, walk seaward to the shallows.
    const std::size_t n = t.coast.size();
    for (std::size_t i = 0; i < n; ++i) {
        const glm::vec2 a(t.coast[i]), b(t.coast[(i + 1) % n]);
        const float length = glm::distance(a, b);
        if (length < 1.0f) continue;
        const glm::vec2 dir = (b - a) / length;
        const int pieces = std::max(1, int(std::ceil(length / kPieceLength)));
        for (int k = 0; k < pieces; ++k) {
            const glm::vec2 m = a + dir * (length * (float(k) + 0.5f) / float(pieces));
            glm::vec2 out2(dir.y, -dir.x);
            if (t.heightAt(m.x + out2.x * 30.0f, m.y + out2.y * 30.0f) >
                t.heightAt(m.x - out2.x * 30.0f, m.y - out2.y * 30.0f))
                out2 = -out2;  // seaward is where the land falls
            for (float d = -200.0f; d <= kSearch; d += 10.0f) {
                const glm::vec2 p = m + out2 * d;
                if (t.heightAt(p.x, p.y) > sea - kSeaWallDepth) continue;
                if (!nearRoad(p)) {
                    const float half = length / float(pieces) * 0.5f + 6.0f;  // overlap the next piece
                    out.push_back(wall({p.x, sea, p.y}, dir, {0.6f, 4.0f, half}));
                }
                break;
            }
        }
    }

    // The border: four walls standing on the grid's edges, higher than any hill.
    const glm::vec2 lo = t.origin;
    const glm::vec2 hi = t.origin + glm::vec2(float(t.columns - 1), float(t.rows - 1)) * t.cell;
    const glm::vec2 mid = (lo + hi) * 0.5f, size = hi - lo;
    const float inset = t.cell * 0.5f, tall = 2000.0f, thick = 5.0f;
    out.push_back(wall({mid.x, 0.0f, lo.y + inset}, {1, 0}, {thick, tall, size.x * 0.5f}));
    out.push_back(wall({mid.x, 0.0f, hi.y - inset}, {1, 0}, {thick, tall, size.x * 0.5f}));
    out.push_back(wall({lo.x + inset, 0.0f, mid.y}, {0, 1}, {thick, tall, size.y * 0.5f}));
    out.push_back(wall({hi.x - inset, 0.0f, mid.y}, {0, 1}, {thick, tall, size.y * 0.5f}));
    return out;
}

}  // namespace scenes
