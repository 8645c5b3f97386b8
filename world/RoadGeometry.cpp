// Road ribbons, junction pads and ground.
#include "world/RoadGeometry.h"

#include "world/RoutePlanner.h"

#include <algorithm>
#include <cmath>
#include <map>

namespace world {

namespace {

constexpr double kPi = 3.14159265358979323846;

struct Bay {
    double centre;
    int side;  // -1 road-left (negative offsets), +1 road-right
};

// Extra shoulder width on one side of a road at `s`.
double bayExtra(const std::vector<Bay>& bays, int side, double s, const RoadProfile& rp) {
    double e = 0.0;
    for (const Bay& b : bays) {
        if (b.side != side) continue;
        const double d = std::abs(s - b.centre) - rp.bayLength * 0.5;
        if (d <= 0.0)
            e = std::max(e, rp.bayWidth);
        else if (d < rp.bayTaper)
            e = std::max(e, rp.bayWidth * (1.0 - d / rp.bayTaper));
    }
    return e;
}

// The seven points of a cross-section, from road-left ground edge to road-right ground edge.
enum CrossPoint : std::size_t {
    kGroundLeft = 0,  // outer edge of the left verge
    kShoulderLeft,    // outer edge of the left shoulder
    kLaneEdgeLeft,    // asphalt edge, left
    kCentre,          // centre line
    kLaneEdgeRight,   // asphalt edge, right
    kShoulderRight,   // outer edge of the right shoulder
    kGroundRight,     // outer edge of the right verge
    kCrossPoints
};

struct Section {
    double s;
    std::array<glm::vec3, kCrossPoints> p;
    std::array<double, kCrossPoints> off;
};

// Ground width at `s` on a piece between junctions at `a` and `b` (ribbon ends): the verges narrow
// toward a junction so that the verges of neighbouring arms do not lie over one another.
double groundWidthAt(const RoadProfile& rp, double s, double a, double b) {
    const double taper = 50.0;
    const double d = std::min(s - a, b - s);
    return rp.groundWidth * std::clamp(d / taper, 0.4, 1.0);
}

Section crossSection(const Road& road, const std::vector<Bay>& bays, const RoadProfile& rp, double s, double a,
                     double b) {
    Section x;
    const double gw = groundWidthAt(rp, s, a, b);
    x.s = s;
    const double eL = bayExtra(bays, -1, s, rp), eR = bayExtra(bays, +1, s, rp);
    const double so = rp.shoulderOuter();
    x.off = {-(so + eL + gw), -(so + eL), -rp.laneWidth, 0.0, rp.laneWidth, so + eR, so + eR + gw};
    const glm::dvec3 c = road.line.pointAt(s);
    const glm::dvec3 r = road.line.rightAt(s);
    for (std::size_t i = 0; i < kCrossPoints; ++i) {
        glm::dvec3 q = c + r * x.off[i];
        // The verges fall away from the road toward their outer edges.
        if (i == kGroundLeft || i == kGroundRight) q.y -= rp.groundDrop * gw / rp.groundWidth;
        x.p[i] = glm::vec3(q);
    }
    return x;
}

// A ribbon's end at a junction, in order around the junction.
struct End {
    double angle;  // of the outward heading, atan2(z, x)
    std::array<glm::vec3, 5>
        ring;  // shoulder-outer, lane edge, centre, lane edge, shoulder-outer: right to left seen outward
    glm::vec3 groundRight, groundLeft;
    std::string section;
};

// The strip of every section between cross points `a` and `b`.
void addRibbon(Mesh& m, const std::vector<Section>& xs, CrossPoint a, CrossPoint b, double uScale, bool uFromOffset) {
    std::vector<std::uint32_t> prev;
    for (const Section& x : xs) {
        std::vector<std::uint32_t> cur;
        for (std::size_t i = a; i <= b; ++i) {
            const double u = uFromOffset ? x.off[i] / uScale : static_cast<double>(i - a);
            cur.push_back(m.addVertex(x.p[i], glm::vec2(static_cast<float>(u), static_cast<float>(x.s / 10.0))));
        }
        if (!prev.empty())
            for (std::size_t k = 0; k + 1 < cur.size(); ++k) {
                m.addUpTriangle(prev[k], cur[k], cur[k + 1]);
                m.addUpTriangle(prev[k], cur[k + 1], prev[k + 1]);
            }
        prev = cur;
    }
}

void addStrip(Mesh& m, const Road& road, double s0, double s1, double offset, double halfWidth) {
    std::vector<std::uint32_t> prev;
    const int n = std::max(1, static_cast<int>(std::ceil((s1 - s0) / 2.5)));
    for (int k = 0; k <= n; ++k) {
        const double s = s0 + (s1 - s0) * k / n;
        const glm::dvec3 c = road.line.pointAt(s) + glm::dvec3(0, 0.02, 0);
        const glm::dvec3 r = road.line.rightAt(s);
        std::uint32_t a = m.addVertex(glm::vec3(c + r * (offset - halfWidth)), {0.0f, static_cast<float>(s)});
        std::uint32_t b = m.addVertex(glm::vec3(c + r * (offset + halfWidth)), {1.0f, static_cast<float>(s)});
        if (!prev.empty()) {
            m.addUpTriangle(prev[0], a, b);
            m.addUpTriangle(prev[0], b, prev[1]);
        }
        prev = {a, b};
    }
}

glm::vec2 planarUv(const glm::vec3& p) { return {p.x / 10.0f, p.z / 10.0f}; }

}  // namespace

std::size_t WorldGeometry::triangleCount() const {
    std::size_t n = 0;
    for (const MeshGroup& g : groups)
        n += g.asphalt.triangleCount() + g.shoulders.triangleCount() + g.markings.triangleCount() +
             g.ground.triangleCount();
    return n;
}

namespace {

// The mesh groups of a geometry by name, made on first use.
class Groups {
public:
    explicit Groups(WorldGeometry& geo) : geo_(geo) {}
    MeshGroup& operator()(const std::string& name, const std::string& section) {
        auto it = index_.find(name);
        if (it != index_.end()) return geo_.groups[it->second];
        index_[name] = geo_.groups.size();
        MeshGroup g;
        g.name = name;
        g.sections = {section};
        geo_.groups.push_back(std::move(g));
        return geo_.groups.back();
    }

private:
    WorldGeometry& geo_;
    std::map<std::string, std::size_t> index_;
};

// The widened stretches of every road: a bay at each terminal and gas station, on the left of travel.
std::vector<std::vector<Bay>> baysOf(const World& w) {
    std::vector<std::vector<Bay>> bays(w.roads.size());
    auto addBay = [&](const RoadPoint& p) {
        const int side = p.dir > 0 ? -1 : +1;  // left of travel
        for (const Bay& b : bays[static_cast<std::size_t>(p.road)])
            if (std::abs(b.centre - p.at) < 1e-6 && b.side == side) return;
        bays[static_cast<std::size_t>(p.road)].push_back({p.at, side});
    };
    for (const RouteObject& o : w.whelRod) {
        for (const Terminal& t : o.terminals) addBay(t.where);
        for (const GasStation& g : o.gasStations) addBay(g.where);
    }
    return bays;
}

// Where the cross-sections of a piece from `a` to `b` lie: evenly at the mesh step, plus the ends
// of every bay and its tapers, so a bay's corners are sharp.
std::vector<double> sectionStations(const std::vector<Bay>& bays, const RoadProfile& rp, double a, double b) {
    std::vector<double> ss;
    const int n = std::max(1, static_cast<int>(std::ceil((b - a) / rp.meshStep)));
    for (int i = 0; i <= n; ++i) ss.push_back(a + (b - a) * i / n);
    for (const Bay& bay : bays)
        for (double d : {-rp.bayLength * 0.5 - rp.bayTaper, -rp.bayLength * 0.5, rp.bayLength * 0.5,
                         rp.bayLength * 0.5 + rp.bayTaper})
            if (bay.centre + d > a && bay.centre + d < b) ss.push_back(bay.centre + d);
    std::sort(ss.begin(), ss.end());
    ss.erase(std::unique(ss.begin(), ss.end(), [](double x, double y) { return std::abs(x - y) < 0.05; }), ss.end());
    return ss;
}

// One piece of road between two junctions (`a` to `b` along it): asphalt, shoulders, verges and
// markings into `g`; its two ends, seen from their junctions, are handed back.
std::pair<End, End> addRoadPiece(MeshGroup& g, const Road& road, const std::vector<Bay>& bays, const RoadProfile& rp,
                                 double a, double b) {
    std::vector<Section> xs;
    for (double s : sectionStations(bays, rp, a, b)) xs.push_back(crossSection(road, bays, rp, s, a, b));
    addRibbon(g.asphalt, xs, kLaneEdgeLeft, kLaneEdgeRight, 2.0 * rp.laneWidth, true);
    addRibbon(g.shoulders, xs, kShoulderLeft, kLaneEdgeLeft, 1.0, false);
    addRibbon(g.shoulders, xs, kLaneEdgeRight, kShoulderRight, 1.0, false);
    addRibbon(g.ground, xs, kGroundLeft, kShoulderLeft, 10.0, true);
    addRibbon(g.ground, xs, kShoulderRight, kGroundRight, 10.0, true);
    // markings: dashed centre line, solid edge lines
    for (double s = a + 1.0; s + 3.0 <= b; s += 9.0) addStrip(g.markings, road, s, s + 3.0, 0.0, 0.075);
    addStrip(g.markings, road, a, b, -(rp.laneWidth - 0.2), 0.075);
    addStrip(g.markings, road, a, b, rp.laneWidth - 0.2, 0.075);
    // the two ends, seen from their junctions: right to left seen outward
    const Section& first = xs.front();
    const Section& last = xs.back();
    const glm::dvec3 h0 = road.line.headingAt(first.s);
    const glm::dvec3 h1 = -road.line.headingAt(last.s);
    const auto& f = first.p;
    const auto& l = last.p;
    End e0{std::atan2(h0.z, h0.x),
           {f[kShoulderRight], f[kLaneEdgeRight], f[kCentre], f[kLaneEdgeLeft], f[kShoulderLeft]},
           f[kGroundRight],
           f[kGroundLeft],
           road.section};
    End e1{std::atan2(h1.z, h1.x),
           {l[kShoulderLeft], l[kLaneEdgeLeft], l[kCentre], l[kLaneEdgeRight], l[kShoulderRight]},
           l[kGroundLeft],
           l[kGroundRight],
           road.section};
    return {e0, e1};
}

// The junction at `pl`: a pad of asphalt joining the arms' ends, and ground between the arms.
void addJunction(MeshGroup& g, const Place& pl, std::vector<End>& list) {
    for (const End& e : list)
        if (std::find(g.sections.begin(), g.sections.end(), e.section) == g.sections.end())
            g.sections.push_back(e.section);
    std::sort(list.begin(), list.end(), [](const End& x, const End& y) { return x.angle < y.angle; });
    const glm::vec3 c(pl.position);
    std::vector<glm::vec3> ring;
    auto angleOf = [&](const glm::vec3& p) {
        return std::atan2(static_cast<double>(p.z - c.z), static_cast<double>(p.x - c.x));
    };
    auto radiusOf = [&](const glm::vec3& p) {
        return std::hypot(static_cast<double>(p.x - c.x), static_cast<double>(p.z - c.z));
    };
    auto arc = [&](const glm::vec3& from, const glm::vec3& to, int count) {
        double a0 = angleOf(from), span = angleOf(to) - a0;
        while (span <= 0.0) span += 2.0 * kPi;
        const double r0 = radiusOf(from), r1 = radiusOf(to);
        std::vector<glm::vec3> pts;
        for (int i = 1; i <= count; ++i) {
            const double f = static_cast<double>(i) / (count + 1);
            const double ang = a0 + span * f, r = r0 + (r1 - r0) * f;
            const float y = from.y + (to.y - from.y) * static_cast<float>(f);
            pts.emplace_back(c.x + static_cast<float>(r * std::cos(ang)), y,
                             c.z + static_cast<float>(r * std::sin(ang)));
        }
        return pts;
    };
    Mesh& ground = g.ground;
    for (std::size_t k = 0; k < list.size(); ++k) {
        const End& e = list[k];
        const End& next = list[(k + 1) % list.size()];
        ring.insert(ring.end(), e.ring.begin(), e.ring.end());
        double span = angleOf(next.ring.front()) - angleOf(e.ring.back());
        while (span <= 0.0) span += 2.0 * kPi;
        const int count = static_cast<int>(span / (kPi / 6.0));
        std::vector<glm::vec3> inner = arc(e.ring.back(), next.ring.front(), count);
        std::vector<glm::vec3> outer = arc(e.groundLeft, next.groundRight, count);
        ring.insert(ring.end(), inner.begin(), inner.end());
        // ground strip between the arms
        std::vector<glm::vec3> in{e.ring.back()}, out{e.groundLeft};
        in.insert(in.end(), inner.begin(), inner.end());
        out.insert(out.end(), outer.begin(), outer.end());
        in.push_back(next.ring.front());
        out.push_back(next.groundRight);
        std::vector<std::uint32_t> vi, vo;
        for (const glm::vec3& p : in) vi.push_back(ground.addVertex(p, planarUv(p)));
        for (const glm::vec3& p : out) vo.push_back(ground.addVertex(p, planarUv(p)));
        for (std::size_t i = 0; i + 1 < vi.size(); ++i) {
            ground.addUpTriangle(vi[i], vo[i], vo[i + 1]);
            ground.addUpTriangle(vi[i], vo[i + 1], vi[i + 1]);
        }
    }
    Mesh& pad = g.asphalt;
    const std::uint32_t centre = pad.addVertex(c, planarUv(c));
    std::vector<std::uint32_t> idx;
    for (const glm::vec3& p : ring) idx.push_back(pad.addVertex(p, planarUv(p)));
    for (std::size_t i = 0; i < idx.size(); ++i) pad.addUpTriangle(centre, idx[i], idx[(i + 1) % idx.size()]);
}

}  // namespace

WorldGeometry buildWorldGeometry(const World& w) {
    const RoadProfile& rp = w.profile;
    const std::vector<bool> node = junctionPlaces(w);
    WorldGeometry geo;
    Groups group(geo);
    const std::vector<std::vector<Bay>> bays = baysOf(w);

    // Every road cut into pieces between its junctions; each piece's ends go to its junctions.
    std::map<int, std::vector<End>> ends;  // per junction place
    for (std::size_t ri = 0; ri < w.roads.size(); ++ri) {
        const Road& road = w.roads[ri];
        MeshGroup& g = group(road.alwaysOpen() ? "open" : road.section, road.section);
        std::vector<std::pair<int, double>> ns;
        for (const auto& [p, s] : road.places)
            if (node[static_cast<std::size_t>(p)]) ns.emplace_back(p, s);
        for (std::size_t k = 0; k + 1 < ns.size(); ++k) {
            const double a = ns[k].second + rp.junctionSetback;
            const double b = ns[k + 1].second - rp.junctionSetback;
            if (b <= a) continue;
            auto [e0, e1] = addRoadPiece(g, road, bays[ri], rp, a, b);
            ends[ns[k].first].push_back(e0);
            ends[ns[k + 1].first].push_back(e1);
        }
    }

    for (auto& [place, list] : ends) {
        const Place& pl = w.places[static_cast<std::size_t>(place)];
        addJunction(group("junction:" + pl.id, list.front().section), pl, list);
    }
    for (MeshGroup& g : geo.groups) {
        g.asphalt.computeNormals();
        g.shoulders.computeNormals();
        g.markings.computeNormals();
        g.ground.computeNormals();
    }
    return geo;
}

Mesh hardSurface(const WorldGeometry& geo) {
    Mesh m;
    for (const MeshGroup& g : geo.groups) {
        m.append(g.asphalt);
        m.append(g.shoulders);
    }
    return m;
}

Mesh fullSurface(const WorldGeometry& geo) {
    Mesh m = hardSurface(geo);
    for (const MeshGroup& g : geo.groups) m.append(g.ground);
    return m;
}

std::vector<Placement> roadsidePlacements(const World& w, int road, double spacing, double offset) {
    std::vector<Placement> out;
    const Road& r = w.roads.at(static_cast<std::size_t>(road));
    const std::vector<bool> node = junctionPlaces(w);
    const double keep = w.profile.junctionSetback + 10.0;
    for (double s = keep; s <= r.line.length() - keep && spacing > 0.0; s += spacing) {
        bool nearJunction = false;
        for (const auto& [p, ps] : r.places)
            if (node[static_cast<std::size_t>(p)] && std::abs(ps - s) < keep) nearJunction = true;
        if (nearJunction) continue;
        out.push_back(w.roadPlacement(RoadPoint{road, s, 1}, -offset));
    }
    return out;
}

}  // namespace world
