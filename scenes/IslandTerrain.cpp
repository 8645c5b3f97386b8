// Island terrain: heights from the nearest road and the region's roads, a coastline from real
// coordinates pushed slightly out to sea, and gentle hills that grow with the region's height.
#include "scenes/IslandTerrain.h"

#include <algorithm>
#include <cmath>

namespace scenes {

namespace {

// Sri Lanka's coast, clockwise from the north, degrees north and east, drawn a little out to sea.
const glm::dvec2 kCoast[] = {
    {9.84, 79.98}, {9.86, 80.28}, {9.30, 80.86}, {8.58, 81.27}, {7.74, 81.74}, {6.88, 81.88}, {6.52, 81.75},
    {6.19, 81.36}, {6.09, 81.13}, {5.99, 80.80}, {5.90, 80.59}, {5.91, 80.54}, {5.94, 80.42}, {6.00, 80.20},
    {6.12, 80.08}, {6.22, 80.03}, {6.41, 79.975}, {6.47, 79.96}, {6.58, 79.935}, {6.70, 79.88}, {6.77, 79.855},
    {6.93, 79.825}, {7.21, 79.81}, {7.57, 79.77}, {8.03, 79.80}, {8.23, 79.74}, {8.98, 79.88}, {9.40, 80.03}};

struct Sample {
    glm::dvec2 xz;
    double y;
};

double smoothstep(double a, double b, double x) {
    const double t = std::clamp((x - a) / (b - a), 0.0, 1.0);
    return t * t * (3.0 - 2.0 * t);
}

// Cheap smooth hills: a few crossed sine waves, about -1..1.
double hills(double x, double z) {
    return 0.45 * std::sin(x * 0.0041 + 1.3) * std::cos(z * 0.0037 - 0.7) +
           0.35 * std::sin(x * 0.0093 - z * 0.0071 + 2.1) + 0.2 * std::cos(x * 0.017 + z * 0.013);
}

// Signed distance to the coast polygon in world metres: positive on land.
double coastDistance(const std::vector<glm::dvec2>& poly, glm::dvec2 p) {
    bool inside = false;
    double best = 1e18;
    for (std::size_t i = 0, j = poly.size() - 1; i < poly.size(); j = i++) {
        const glm::dvec2 a = poly[j], b = poly[i];
        if (((a.y > p.y) != (b.y > p.y)) && (p.x < (b.x - a.x) * (p.y - a.y) / (b.y - a.y) + a.x)) inside = !inside;
        const glm::dvec2 ab = b - a;
        const double t = std::clamp(glm::dot(p - a, ab) / glm::dot(ab, ab), 0.0, 1.0);
        best = std::min(best, glm::length(p - (a + ab * t)));
    }
    return inside ? best : -best;
}

}  // namespace

IslandTerrain buildIslandTerrain(const world::World& w, float cell) {
    IslandTerrain out;
    // Road samples every ~10 m, and the bounds of the road network.
    std::vector<Sample> samples;
    glm::dvec2 lo(1e18), hi(-1e18);
    for (const world::Road& r : w.roads) {
        const auto& pts = r.line.samples();
        for (std::size_t i = 0; i < pts.size(); i += 5) {
            samples.push_back({{pts[i].x, pts[i].z}, pts[i].y});
            lo = glm::min(lo, glm::dvec2(pts[i].x, pts[i].z));
            hi = glm::max(hi, glm::dvec2(pts[i].x, pts[i].z));
        }
    }
    if (samples.empty()) return out;

    // The coast in world metres, from the same projection the places use (fitted on two places).
    std::vector<glm::dvec2> coast;
    {
        const world::Place* a = &w.places.front();
        const world::Place* b = a;
        for (const world::Place& p : w.places)
            if (std::abs(p.lat - a->lat) + std::abs(p.lon - a->lon) > std::abs(b->lat - a->lat) + std::abs(b->lon - a->lon))
                b = &p;
        const double sx = b->lon != a->lon ? (b->position.x - a->position.x) / (b->lon - a->lon) : 2910.0;
        const double sz = b->lat != a->lat ? (b->position.z - a->position.z) / (b->lat - a->lat) : 2929.0;
        for (const glm::dvec2& c : kCoast)
            coast.push_back({a->position.x + (c.y - a->lon) * sx, a->position.z + (c.x - a->lat) * sz});
    }

    const double margin = 1500.0;
    lo -= margin;
    hi += margin;
    const int nx = int(std::ceil((hi.x - lo.x) / cell)) + 1;
    const int nz = int(std::ceil((hi.y - lo.y) / cell)) + 1;
    const glm::vec4 grassLow(0.36f, 0.58f, 0.25f, 1), grassHigh(0.26f, 0.46f, 0.22f, 1);
    const glm::vec4 sand(0.86f, 0.78f, 0.58f, 1), seabed(0.55f, 0.62f, 0.52f, 1);
    for (int iz = 0; iz < nz; ++iz)
        for (int ix = 0; ix < nx; ++ix) {
            const glm::dvec2 p(lo.x + ix * cell, lo.y + iz * cell);
            double nearest = 1e18, nearY = 0.0, wsum = 0.0, ysum = 0.0;
            for (const Sample& s : samples) {
                const glm::dvec2 d = s.xz - p;
                const double d2 = glm::dot(d, d);
                if (d2 < nearest) {
                    nearest = d2;
                    nearY = s.y;
                }
                const double wgt = 1.0 / (d2 + 250.0 * 250.0);
                wsum += wgt;
                ysum += wgt * s.y;
            }
            const double d = std::sqrt(nearest);
            const double region = ysum / wsum;
            // Beside a road the land sits just under the verge's outer edge; farther out it rolls.
            const double away = smoothstep(25.0, 260.0, d);
            const double amplitude = 1.5 + std::max(0.0, region) * 0.9;
            const double landY = (1.0 - away) * (nearY - 0.55) + away * (region - 0.3 + amplitude * (0.6 + hills(p.x, p.y)));
            const double landness = std::max(smoothstep(-90.0, 40.0, coastDistance(coast, p)), 1.0 - smoothstep(70.0, 170.0, d));
            const double y = landness * landY + (1.0 - landness) * -4.0;
            out.land.addVertex(glm::vec3(float(p.x), float(y), float(p.y)), glm::vec2(float(p.x), float(p.y)) / 8.0f);
            const float up = float(std::clamp(region / 18.0, 0.0, 1.0));
            glm::vec4 c = grassLow + (grassHigh - grassLow) * up;
            const float shore = float(1.0 - smoothstep(IslandTerrain::kSeaLevel + 0.2, IslandTerrain::kSeaLevel + 1.0, y));
            if (d > 30.0) c = c + (sand - c) * shore;
            if (y < IslandTerrain::kSeaLevel - 0.5) c = seabed;
            out.landColors.push_back(c);
        }
    for (int iz = 0; iz + 1 < nz; ++iz)
        for (int ix = 0; ix + 1 < nx; ++ix) {
            const auto i = std::uint32_t(iz * nx + ix);
            const auto nxu = std::uint32_t(nx);
            out.land.addUpTriangle(i, i + 1, i + nxu + 1);
            out.land.addUpTriangle(i, i + nxu + 1, i + nxu);
        }
    out.land.computeNormals();

    // The sea: one wide plane under the fog, reaching well past the land grid.
    const float s = 30000.0f, y = IslandTerrain::kSeaLevel;
    const glm::vec2 c(float(lo.x + hi.x) * 0.5f, float(lo.y + hi.y) * 0.5f);
    const std::uint32_t a = out.sea.addVertex({c.x - s, y, c.y - s}, {0, 0});
    const std::uint32_t b = out.sea.addVertex({c.x + s, y, c.y - s}, {1, 0});
    const std::uint32_t cc = out.sea.addVertex({c.x + s, y, c.y + s}, {1, 1});
    const std::uint32_t dd = out.sea.addVertex({c.x - s, y, c.y + s}, {0, 1});
    out.sea.addUpTriangle(a, b, cc);
    out.sea.addUpTriangle(a, cc, dd);
    out.sea.computeNormals();
    return out;
}

}  // namespace scenes
