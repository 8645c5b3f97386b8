// Island terrain: heights from the nearest road and the region's roads, the central highlands from
// real summits, a coastline from real coordinates pushed slightly out to sea, land colours by real
// elevation, and a sea coloured by the depth of the water.
#include "scenes/island/IslandTerrain.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>

namespace scenes {

namespace {

// Sri Lanka's coast, clockwise from the north, degrees north and east, drawn a little out to sea.
const glm::dvec2 kCoast[] = {
    {9.84, 79.98},  {9.86, 80.28}, {9.30, 80.86},  {8.58, 81.27}, {7.74, 81.74},  {6.88, 81.88}, {6.52, 81.75},
    {6.19, 81.36},  {6.09, 81.13}, {5.99, 80.80},  {5.90, 80.59}, {5.91, 80.54},  {5.94, 80.42}, {6.00, 80.20},
    {6.12, 80.08},  {6.22, 80.03}, {6.41, 79.975}, {6.47, 79.96}, {6.58, 79.935}, {6.70, 79.88}, {6.77, 79.855},
    {6.93, 79.825}, {7.21, 79.81}, {7.57, 79.77},  {8.03, 79.80}, {8.23, 79.74},  {8.98, 79.88}, {9.40, 80.03}};

struct Sample {
    glm::dvec2 xz;
    double y;
    double coast = 0.0;  // signed distance to the coast, metres, positive on land
};

double smoothstep(double a, double b, double x) {
    const double t = std::clamp((x - a) / (b - a), 0.0, 1.0);
    return t * t * (3.0 - 2.0 * t);
}

// A steady pseudo-random number in [0, 1) for a grid block, so fields keep their crop between runs.
double blockNoise(int x, int z) {
    std::uint32_t h = std::uint32_t(x) * 73856093u ^ std::uint32_t(z) * 19349663u;
    h ^= h >> 13;
    h *= 0x5bd1e995u;
    h ^= h >> 15;
    return double(h & 0xFFFFu) / 65536.0;
}

// Cheap smooth hills: a few crossed sine waves, about -1..1.
double hills(double x, double z) {
    return 0.45 * std::sin(x * 0.0041 + 1.3) * std::cos(z * 0.0037 - 0.7) +
           0.35 * std::sin(x * 0.0093 - z * 0.0071 + 2.1) + 0.2 * std::cos(x * 0.017 + z * 0.013);
}

// Smooth value noise on a lattice of `wavelength` metres, 0..1.
double valueNoise(double x, double z, double wavelength, int layer) {
    const double gx = x / wavelength, gz = z / wavelength;
    const double fx0 = std::floor(gx), fz0 = std::floor(gz);
    const int ix = int(fx0) + layer * 7919, iz = int(fz0) - layer * 104729;
    const double fx = gx - fx0, fz = gz - fz0;
    const double sx = fx * fx * (3.0 - 2.0 * fx), sz = fz * fz * (3.0 - 2.0 * fz);
    const double a = blockNoise(ix, iz), b = blockNoise(ix + 1, iz);
    const double c = blockNoise(ix, iz + 1), d = blockNoise(ix + 1, iz + 1);
    return a + (b - a) * sx + (c - a) * sz + (a - b - c + d) * sx * sz;
}

// Mountain ridges, 0 in the valley floors to 1 along the crests: three octaves of value noise
// folded about their middle, so the crests come out sharp and the valleys wide, with ridges some
// 150 to 500 m apart (the hill country is only a couple of kilometres across at the game's scale).
double ridges(double x, double z) {
    double sum = 0.0, weight = 0.0, amplitude = 1.0;
    for (int octave = 0; octave < 3; ++octave) {
        const double wavelength = 460.0 / double(1 << octave);
        // Each octave turned a little against the last, so the ridges do not line up with the grid.
        const double a = 0.6 * octave, ca = std::cos(a), sa = std::sin(a);
        const double n = valueNoise(ca * x - sa * z, sa * x + ca * z, wavelength, octave + 1);
        sum += amplitude * (1.0 - std::abs(2.0 * n - 1.0));
        weight += amplitude;
        amplitude *= 0.5;
    }
    const double r = sum / weight;
    return r * std::sqrt(r);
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

// The highlands as smooth mounds over real summits: degrees north and east, real metres, radius
// in degrees. The land far from the roads rises to the highest of them.
struct Summit {
    double lat, lon, elevation, radius;
};
const Summit kSummits[] = {
    {6.998, 80.773, 2524, 0.22},  // Pidurutalagala and the central massif
    {7.150, 80.650, 1500, 0.20},  // the Hatton and Kandy plateau
    {6.809, 80.499, 2243, 0.07},  // Adam's Peak
    {6.830, 80.600, 1600, 0.15},  // the Peak Wilderness
    {6.800, 80.800, 2100, 0.10},  // Horton Plains
    {6.930, 81.110, 2036, 0.06},  // Namunukula
    {7.400, 80.800, 1863, 0.15},  // the Knuckles
    {6.450, 80.600, 1300, 0.10},  // the Rakwana hills
    {6.400, 80.450, 1100, 0.08},  // Sinharaja
};

// Rivers the roads cross, from the mouth upstream, degrees north and east.
struct RiverCourse {
    const char* name;
    std::vector<glm::dvec2> points;
};
const RiverCourse kRivers[] = {
    {"Kalu Ganga",
     {{6.566, 79.950},
      {6.590, 79.985},
      {6.600, 80.050},
      {6.630, 80.150},
      {6.660, 80.250},
      {6.684, 80.330},
      {6.693, 80.400},
      {6.720, 80.460}}},
    {"Bentota Ganga", {{6.418, 79.985}, {6.425, 80.010}, {6.435, 80.060}, {6.450, 80.140}}},
    {"Gin Ganga", {{6.060, 80.175}, {6.075, 80.200}, {6.090, 80.260}, {6.140, 80.330}}},
    {"Nilwala Ganga", {{5.935, 80.548}, {5.955, 80.542}, {5.990, 80.530}, {6.060, 80.520}, {6.150, 80.500}}},
    {"Walawe Ganga",
     {{6.085, 81.000}, {6.130, 80.985}, {6.200, 80.950}, {6.300, 80.905}, {6.380, 80.880}, {6.440, 80.885}}},
    {"Menik Ganga",
     {{6.250, 81.470}, {6.330, 81.410}, {6.400, 81.365}, {6.430, 81.348}, {6.470, 81.320}, {6.520, 81.290}}},
};

// The mountains of the hill country, game metres above the roads' level around them: the valley
// floors at kRidgeLow, the crests kRidgeHeight above that; a valley never falls below
// kValleyDepth of the roads' height, so it stays well above the sea.
constexpr double kRidgeLow = -42.0, kRidgeHeight = 160.0, kValleyDepth = 0.6;
// The summits stand this much higher than their real height at the game's scale, so the
// highlands read as mountains beside roads that climb at grades a bus can take.
constexpr double kSummitLift = 1.6;

// Real elevation of the highlands at a point, metres.
double highlands(double lat, double lon) {
    double best = 0.0;
    for (const Summit& s : kSummits) {
        const double d2 = ((lat - s.lat) * (lat - s.lat) + (lon - s.lon) * (lon - s.lon)) / (s.radius * s.radius);
        best = std::max(best, s.elevation * std::exp(-d2));
    }
    return best;
}

glm::vec4 mix(const glm::vec4& a, const glm::vec4& b, double t) { return a + (b - a) * float(std::clamp(t, 0.0, 1.0)); }

// Land colour by real elevation (metres), distance to the nearest road and a grid block.
glm::vec4 landColour(double elevation, double roadDistance, int bx, int bz) {
    const glm::vec4 grass(0.36f, 0.58f, 0.25f, 1), garden(0.30f, 0.50f, 0.22f, 1);
    const glm::vec4 paddy(0.50f, 0.70f, 0.22f, 1), flooded(0.40f, 0.56f, 0.42f, 1), ripe(0.60f, 0.66f, 0.27f, 1);
    const glm::vec4 rubber(0.22f, 0.42f, 0.18f, 1), forest(0.27f, 0.47f, 0.20f, 1);
    const glm::vec4 tea(0.19f, 0.43f, 0.15f, 1), teaYoung(0.30f, 0.53f, 0.19f, 1), patana(0.55f, 0.58f, 0.32f, 1);
    const double n = blockNoise(bx, bz);
    if (elevation < 120.0) {
        if (roadDistance < 45.0) return grass;
        // Paddy fields in blocks: green, flooded for planting, ripening; gardens and groves between.
        return n < 0.45 ? paddy : n < 0.65 ? flooded : n < 0.8 ? ripe : garden;
    }
    if (elevation < 600.0) return mix(n < 0.5 ? rubber : forest, tea, (elevation - 450.0) / 150.0);
    if (elevation < 1800.0) return mix(n < 0.7 ? tea : teaYoung, patana, (elevation - 1650.0) / 150.0);
    return patana;
}

// Lays each river in a channel cut into the land grid: its water a little under the land it
// flows through (never rising towards the mouth, and never below the sea), its bed under that,
// banks sloping up to the land; then its water as a ribbon along the course.
void carveRivers(IslandTerrain& t, const IslandProjection& proj) {
    const glm::vec4 bank(0.47f, 0.42f, 0.30f, 1), water(0.16f, 0.40f, 0.42f, 1);
    const float bankWidth = 35.0f;
    for (const RiverCourse& course : kRivers) {
        River river;
        river.name = course.name;
        // The course every 15 m, with the water level read off the land before any cutting.
        for (std::size_t k = 0; k + 1 < course.points.size(); ++k) {
            const glm::dvec2 a = proj.toWorld(course.points[k].x, course.points[k].y);
            const glm::dvec2 b = proj.toWorld(course.points[k + 1].x, course.points[k + 1].y);
            const int n = std::max(1, int(glm::length(b - a) / 15.0));
            for (int i = 0; i < n; ++i) river.course.push_back(a + (b - a) * (double(i) / n));
        }
        river.course.push_back(proj.toWorld(course.points.back().x, course.points.back().y));
        for (const glm::dvec2& p : river.course)
            river.water.push_back(std::max(IslandTerrain::kSeaLevel, t.heightAt(float(p.x), float(p.y)) - 1.4f));
        for (std::size_t i = river.water.size() - 1; i-- > 0;)
            river.water[i] = std::min(river.water[i], river.water[i + 1]);

        // Cut the channel: the bed across the river's width, banks beyond.
        const float half = river.width * 0.5f, reach = half + bankWidth;
        for (std::size_t k = 0; k + 1 < river.course.size(); ++k) {
            const glm::dvec2 a = river.course[k], b = river.course[k + 1];
            const int x0 = std::max(0, int((std::min(a.x, b.x) - reach - t.origin.x) / t.cell));
            const int x1 = std::min(t.columns - 1, int((std::max(a.x, b.x) + reach - t.origin.x) / t.cell) + 1);
            const int z0 = std::max(0, int((std::min(a.y, b.y) - reach - t.origin.y) / t.cell));
            const int z1 = std::min(t.rows - 1, int((std::max(a.y, b.y) + reach - t.origin.y) / t.cell) + 1);
            for (int iz = z0; iz <= z1; ++iz)
                for (int ix = x0; ix <= x1; ++ix) {
                    const glm::dvec2 p(t.origin.x + ix * t.cell, t.origin.y + iz * t.cell);
                    const glm::dvec2 ab = b - a;
                    const double f = std::clamp(glm::dot(p - a, ab) / glm::dot(ab, ab), 0.0, 1.0);
                    const double d = glm::length(p - (a + ab * f));
                    if (d > reach) continue;
                    const std::size_t i = std::size_t(iz) * std::size_t(t.columns) + std::size_t(ix);
                    const float bed = river.water[k] + (river.water[k + 1] - river.water[k]) * float(f) - 1.2f;
                    const float land = t.heights[i];
                    const float cut = bed + (land - bed) * float(smoothstep(half, reach, d));
                    if (cut >= land) continue;
                    t.heights[i] = cut;
                    t.land.positions[i].y = cut;
                    t.landColors[i] = mix(bank, t.landColors[i], smoothstep(half * 0.6, reach, d));
                }
        }

        // The water: a flat ribbon along the course, as wide as the channel.
        for (std::size_t k = 0; k < river.course.size(); ++k) {
            const glm::dvec2 prev = river.course[k == 0 ? 0 : k - 1];
            const glm::dvec2 next = river.course[std::min(k + 1, river.course.size() - 1)];
            const glm::dvec2 dir = glm::normalize(next - prev);
            const glm::dvec2 side(-dir.y * half, dir.x * half);
            const float y = river.water[k];
            const glm::dvec2 l = river.course[k] + side, r = river.course[k] - side;
            const std::uint32_t first = t.riverWater.addVertex({float(l.x), y, float(l.y)}, {0, 0});
            t.riverWater.addVertex({float(r.x), y, float(r.y)}, {1, 0});
            t.riverColors.push_back(water);
            t.riverColors.push_back(water);
            if (k > 0) {
                t.riverWater.addUpTriangle(first - 2, first - 1, first + 1);
                t.riverWater.addUpTriangle(first - 2, first + 1, first);
            }
        }
        t.rivers.push_back(std::move(river));
    }
    t.riverWater.computeNormals();
}

struct MountainPoint {
    float weight;     // 0 in the lowlands .. 1 in the hill country
    float roadLevel;  // height of the roads around, metres
};

// The hill country's colours by the lie of the land: steep slopes under dark forest, over it all a
// patchwork of tea estates (bright young tea, older darker tea) some 120 m a patch, the steepest
// slopes showing bare rock, and the valley floors well below the roads pale with mist.
void shadeMountains(IslandTerrain& t, const std::vector<MountainPoint>& mountains) {
    const glm::vec4 forest(0.16f, 0.32f, 0.13f, 1), rock(0.45f, 0.43f, 0.37f, 1), mist(0.74f, 0.79f, 0.80f, 1);
    const glm::vec4 youngTea(0.36f, 0.58f, 0.20f, 1), oldTea(0.20f, 0.40f, 0.15f, 1);
    for (int iz = 1; iz + 1 < t.rows; ++iz)
        for (int ix = 1; ix + 1 < t.columns; ++ix) {
            const std::size_t i = std::size_t(iz) * std::size_t(t.columns) + std::size_t(ix);
            const MountainPoint& m = mountains[i];
            if (m.weight <= 0.0f) continue;
            const std::size_t row = std::size_t(t.columns);
            const float gx = (t.heights[i + 1] - t.heights[i - 1]) / (2.0f * t.cell);
            const float gz = (t.heights[i + row] - t.heights[i - row]) / (2.0f * t.cell);
            const double slope = std::sqrt(double(gx * gx + gz * gz));
            glm::vec4& c = t.landColors[i];
            c = mix(c, forest, smoothstep(0.35, 0.8, slope) * m.weight);
            // Estates cling to the steep slopes too: their patches over the forest's green.
            const double estate = blockNoise(ix / 3 + 7001, iz / 3 - 3001);
            if (estate < 0.3)
                c = mix(c, youngTea, 0.65 * m.weight);
            else if (estate < 0.55)
                c = mix(c, oldTea, 0.5 * m.weight);
            c = mix(c, rock, smoothstep(0.9, 1.5, slope) * 0.7 * m.weight);
            c = mix(c, mist, smoothstep(4.0, 18.0, double(m.roadLevel - t.heights[i])) * 0.55 * m.weight);
        }
}

// Lowers the land wherever one of its triangles would come up through a road: across every
// road's carriageway, shoulders, verges and bays, sampled every few metres, the land stays half a
// metre under the road's centre line (the verges fall 0.4 m to their outer edge). Only the
// corners of the triangles that reach the road are moved, so a cutting starts right beside it.
void keepUnderRoads(IslandTerrain& t, const world::World& w) {
    const world::RoadProfile& rp = w.profile;
    const double reach = rp.shoulderOuter() + rp.groundWidth + rp.bayWidth;
    const int across = int(std::ceil(reach / 2.0));
    for (const world::Road& road : w.roads) {
        const double length = road.line.length();
        for (double s = 0.0; s <= length; s += 3.0) {
            const glm::dvec3 c = road.line.pointAt(s), r = road.line.rightAt(s);
            const float limit = float(c.y) - 0.5f;
            for (int k = -across; k <= across; ++k) {
                const glm::dvec3 q = c + r * (reach * k / across);
                const float gx = std::clamp((float(q.x) - t.origin.x) / t.cell, 0.0f, float(t.columns - 1) - 1e-3f);
                const float gz = std::clamp((float(q.z) - t.origin.y) / t.cell, 0.0f, float(t.rows - 1) - 1e-3f);
                if (t.heightAt(float(q.x), float(q.z)) <= limit) continue;
                const int ix = int(gx), iz = int(gz);
                // The triangle the point lies in (cells split from (0, 0) to (1, 1)).
                const bool lower = gx - float(ix) >= gz - float(iz);
                const std::array<std::array<int, 2>, 3> tri = {
                    std::array<int, 2>{ix, iz}, std::array<int, 2>{ix + 1, iz + 1},
                    lower ? std::array<int, 2>{ix + 1, iz} : std::array<int, 2>{ix, iz + 1}};
                for (const auto& [cx, cz] : tri) {
                    const std::size_t i = std::size_t(cz) * std::size_t(t.columns) + std::size_t(cx);
                    if (t.heights[i] <= limit) continue;
                    t.heights[i] = limit;
                    t.land.positions[i].y = limit;
                }
            }
        }
    }
}

}  // namespace

float IslandTerrain::heightAt(float x, float z) const {
    if (columns < 2 || rows < 2) return 0.0f;
    const float gx = std::clamp((x - origin.x) / cell, 0.0f, float(columns - 1) - 1e-3f);
    const float gz = std::clamp((z - origin.y) / cell, 0.0f, float(rows - 1) - 1e-3f);
    const int ix = int(gx), iz = int(gz);
    const float fx = gx - float(ix), fz = gz - float(iz);
    auto h = [&](int cx, int cz) { return heights[std::size_t(cz) * std::size_t(columns) + std::size_t(cx)]; };
    // Each cell is split along its diagonal from (0, 0) to (1, 1), as the land's triangles are.
    if (fx >= fz) return h(ix, iz) + (h(ix + 1, iz) - h(ix, iz)) * fx + (h(ix + 1, iz + 1) - h(ix + 1, iz)) * fz;
    return h(ix, iz) + (h(ix, iz + 1) - h(ix, iz)) * fz + (h(ix + 1, iz + 1) - h(ix, iz + 1)) * fx;
}

IslandProjection projectionOf(const world::World& w) {
    IslandProjection out;
    if (w.places.empty()) return out;
    const world::Place* a = &w.places.front();
    const world::Place* b = a;
    for (const world::Place& p : w.places)
        if (std::abs(p.lat - a->lat) + std::abs(p.lon - a->lon) > std::abs(b->lat - a->lat) + std::abs(b->lon - a->lon))
            b = &p;
    out.lat0 = a->lat;
    out.lon0 = a->lon;
    out.x0 = a->position.x;
    out.z0 = a->position.z;
    if (b->lon != a->lon) out.metresPerDegreeLon = (b->position.x - a->position.x) / (b->lon - a->lon);
    if (b->lat != a->lat) out.metresPerDegreeLat = (b->position.z - a->position.z) / (b->lat - a->lat);
    return out;
}

double elevationScale(const world::World& w) {
    const world::Place* top = nullptr;
    for (const world::Place& p : w.places)
        if (!top || p.elevation > top->elevation) top = &p;
    return top && top->elevation > 1.0 ? top->position.y / top->elevation : 0.028;
}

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
    const double up = elevationScale(w);

    // The projection the places use, for the coast, the summits and the rivers.
    const IslandProjection proj = projectionOf(w);
    std::vector<glm::dvec2> coast;
    for (const glm::dvec2& c : kCoast) coast.push_back(proj.toWorld(c.x, c.y));
    for (Sample& s : samples) s.coast = coastDistance(coast, s.xz);
    out.coast = coast;

    // The places of the hill country: the land around them stays gentle.
    std::vector<glm::dvec2> hillPlaces;
    for (const world::Place& place : w.places)
        if (place.elevation > 250.0) hillPlaces.push_back({place.position.x, place.position.z});
    auto townCalm = [&](glm::dvec2 p) {
        double nearestPlace = 1e18;
        for (const glm::dvec2& q : hillPlaces) nearestPlace = std::min(nearestPlace, glm::length(q - p));
        return 0.3 + 0.7 * smoothstep(60.0, 220.0, nearestPlace);
    };

    const double margin = 1500.0;
    lo -= margin;
    hi += margin;
    const int nx = int(std::ceil((hi.x - lo.x) / cell)) + 1;
    const int nz = int(std::ceil((hi.y - lo.y) / cell)) + 1;
    const glm::vec4 sand(0.86f, 0.78f, 0.58f, 1), seabed(0.55f, 0.62f, 0.52f, 1);
    out.origin = glm::vec2(lo);
    out.cell = cell;
    out.columns = nx;
    out.rows = nz;
    std::vector<float>& heights = out.heights;
    heights.reserve(std::size_t(nx) * std::size_t(nz));
    // How mountainous each point is, and the level of the roads beside it.
    std::vector<MountainPoint> mountains;
    mountains.reserve(heights.capacity());
    for (int iz = 0; iz < nz; ++iz)
        for (int ix = 0; ix < nx; ++ix) {
            const glm::dvec2 p(lo.x + ix * cell, lo.y + iz * cell);
            double nearest = 1e18, nearY = 0.0, wsum = 0.0, ysum = 0.0, localSum = 0.0, localY = 0.0;
            const Sample* near = &samples.front();
            for (const Sample& s : samples) {
                const glm::dvec2 d = s.xz - p;
                const double d2 = glm::dot(d, d);
                if (d2 < nearest) {
                    nearest = d2;
                    nearY = s.y;
                    near = &s;
                }
                const double wgt = 1.0 / (d2 + 250.0 * 250.0);
                wsum += wgt;
                ysum += wgt * s.y;
                // The roads close by weigh far more: the mountains stand over the road they
                // rise beside, not over the region's mean.
                localSum += wgt * wgt;
                localY += wgt * wgt * s.y;
            }
            const double d = std::sqrt(nearest);
            const double region = ysum / wsum;
            // Beside a road the land sits just under the verge's outer edge; farther out it rolls,
            // and well away from the roads it climbs to the highlands. In the hill country (where
            // the roads run above some 300 m) it is mountains: ridges standing high above the
            // road and valleys falling below it, reached within a couple of hundred metres, so a
            // road along a slope runs in a cutting on one side with a drop on the other. The
            // towns keep gentler ground around them.
            const double mountain = smoothstep(250.0, 700.0, region / up) * townCalm(p);
            const double away = smoothstep(25.0, 260.0 - 90.0 * mountain, d);
            const double amplitude = 1.5 + std::max(0.0, region) * 0.5;
            const double rolling = region - 0.3 + amplitude * (0.6 + hills(p.x, p.y));
            const double lift =
                std::max(-kValleyDepth * localY / localSum, kRidgeLow + kRidgeHeight * ridges(p.x, p.y));
            const double ground = rolling + (localY / localSum + lift - rolling) * mountain;
            const double lat = proj.latAt(p.y), lon = proj.lonAt(p.x);
            const double relief = highlands(lat, lon) * up * kSummitLift;
            const double farY = ground + std::max(0.0, relief - ground) * smoothstep(200.0, 520.0, d);
            const double landY = (1.0 - away) * (nearY - 0.55) + away * farY;
            // A road near the coast has the beach and the sea close on its seaward side.
            const double coastHere = coastDistance(coast, p);
            double landness = smoothstep(-90.0, 40.0, coastHere);
            if (near->coast < 700.0 && coastHere < near->coast - 0.5 * d)
                landness = std::min(landness, 1.0 - smoothstep(45.0, 120.0, d));
            landness = std::max(landness, 1.0 - smoothstep(40.0, 110.0, d));
            const double y = landness * landY + (1.0 - landness) * -4.0;
            heights.push_back(float(y));
            out.land.addVertex(glm::vec3(float(p.x), float(y), float(p.y)), glm::vec2(float(p.x), float(p.y)) / 8.0f);
            glm::vec4 c = landColour(std::max(0.0, y) / up, d, ix / 3, iz / 3);
            const float shore =
                float(1.0 - smoothstep(IslandTerrain::kSeaLevel + 0.2, IslandTerrain::kSeaLevel + 1.0, y));
            if (d > 30.0) c = c + (sand - c) * shore;
            if (y < IslandTerrain::kSeaLevel - 0.5) c = seabed;
            out.landColors.push_back(c);
            mountains.push_back({float(mountain), float(localY / localSum)});
        }
    carveRivers(out, proj);
    keepUnderRoads(out, w);
    shadeMountains(out, mountains);
    for (int iz = 0; iz + 1 < nz; ++iz)
        for (int ix = 0; ix + 1 < nx; ++ix) {
            const auto i = std::uint32_t(iz * nx + ix);
            const auto nxu = std::uint32_t(nx);
            out.land.addUpTriangle(i, i + 1, i + nxu + 1);
            out.land.addUpTriangle(i, i + nxu + 1, i + nxu);
        }
    out.land.computeNormals();

    // The sea over the land grid, every fourth grid point, coloured by the water's depth there;
    // cells wholly under land are left out.
    const float y = IslandTerrain::kSeaLevel;
    const glm::vec4 shallow(0.13f, 0.60f, 0.64f, 1), deep(0.05f, 0.26f, 0.44f, 1);
    const int step = 4, sx4 = (nx - 1) / step + 1, sz4 = (nz - 1) / step + 1;
    for (int iz = 0; iz < sz4; ++iz)
        for (int ix = 0; ix < sx4; ++ix) {
            const float ground = heights[std::size_t(iz * step) * std::size_t(nx) + std::size_t(ix * step)];
            out.sea.addVertex({float(lo.x + ix * step * cell), y, float(lo.y + iz * step * cell)}, {0, 0});
            out.seaColors.push_back(mix(shallow, deep, smoothstep(0.3, 3.2, y - ground)));
        }
    auto dry = [&](int ix, int iz) {
        return heights[std::size_t(iz * step) * std::size_t(nx) + std::size_t(ix * step)] > y + 0.8f;
    };
    for (int iz = 0; iz + 1 < sz4; ++iz)
        for (int ix = 0; ix + 1 < sx4; ++ix) {
            if (dry(ix, iz) && dry(ix + 1, iz) && dry(ix, iz + 1) && dry(ix + 1, iz + 1)) continue;
            const auto i = std::uint32_t(iz * sx4 + ix), row = std::uint32_t(sx4);
            out.sea.addUpTriangle(i, i + 1, i + row + 1);
            out.sea.addUpTriangle(i, i + row + 1, i + row);
        }
    // Open water beyond the grid: a wide frame a little lower round the grid's edge, reaching far
    // under the fog. It leaves the grid's own square open: a plane under the whole island would be
    // hidden by the land wherever it is in view, yet every one of its pixels would still be depth
    // tested, on every frame.
    const float s = 30000.0f, low = y - 0.3f;
    const float x0 = float(lo.x), x1 = float(lo.x + (sx4 - 1) * step * cell);
    const float z0 = float(lo.y), z1 = float(lo.y + (sz4 - 1) * step * cell);
    auto openWater = [&](float ax, float az, float bx, float bz) {
        const std::uint32_t o0 = out.sea.addVertex({ax, low, az}, {0, 0});
        const std::uint32_t o1 = out.sea.addVertex({bx, low, az}, {1, 0});
        const std::uint32_t o2 = out.sea.addVertex({bx, low, bz}, {1, 1});
        const std::uint32_t o3 = out.sea.addVertex({ax, low, bz}, {0, 1});
        for (int k = 0; k < 4; ++k) out.seaColors.push_back(deep);
        out.sea.addUpTriangle(o0, o1, o2);
        out.sea.addUpTriangle(o0, o2, o3);
    };
    openWater(x0 - s, z0 - s, x1 + s, z0);
    openWater(x0 - s, z1, x1 + s, z1 + s);
    openWater(x0 - s, z0, x0, z1);
    openWater(x1, z0, x1 + s, z1);
    out.sea.computeNormals();
    return out;
}

}  // namespace scenes
