// Shortest paths over the open roads (Dijkstra over the junction places) and what lies on them.
#include "world/RoutePlanner.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <queue>
#include <unordered_map>

namespace world {

namespace {

// Plans a drive for each route: from its start to the nearest terminal that serves its code, over
// the roads its sections open. Graph reduces the roads to junctions and links, FromStart runs
// Dijkstra once from the start, and shortestPath reads that result for each terminal. The winning
// legs are then sampled along the driven lane, and the samples are tested against the volumes of
// stops, checkpoints, pumps and other objects to list what the drive meets. Opponent waypoints
// come from the same legs. The graph ignores which sections are open, so one graph can serve all
// routes of an unchanged world.
struct Edge {
    int to;
    int road;
    // Positions along the road where the edge leaves and arrives. `from` is the larger one when
    // the road is driven against its increasing direction, so the length is the absolute
    // difference.
    double from, at;
};

// Places where roads meet or end, and the road pieces between them.
struct Graph {
    std::vector<bool> node;
    // Outgoing edges per place index; places that are not nodes keep an empty list.
    std::vector<std::vector<Edge>> out;
    std::vector<std::vector<std::pair<int, double>>> roadNodes;  // per road: node places and s

    // Works in three passes: count uses, mark nodes, link neighbours. Every road needs at least
    // one place, because its front and back are read unchecked, and its places have to be listed
    // in order along the road. With places at 0, 400 and 900, a middle place used by no other road
    // gives one link of 900; if a second road uses it, there are links of 400 and 500.
    explicit Graph(const World& w) {
        const std::size_t n = w.places.size();
        // Counts listings, not distinct roads, so a place listed twice by one road becomes a node
        // too.
        std::vector<int> uses(n, 0);
        for (const Road& r : w.roads)
            for (const auto& [p, s] : r.places) ++uses[static_cast<std::size_t>(p)];
        node.assign(n, false);
        for (const Road& r : w.roads) {
            node[static_cast<std::size_t>(r.places.front().first)] = true;
            node[static_cast<std::size_t>(r.places.back().first)] = true;
            for (const auto& [p, s] : r.places)
                if (uses[static_cast<std::size_t>(p)] > 1) node[static_cast<std::size_t>(p)] = true;
        }
        out.assign(n, {});
        roadNodes.assign(w.roads.size(), {});
        for (std::size_t ri = 0; ri < w.roads.size(); ++ri) {
            for (const auto& [p, s] : w.roads[ri].places)
                if (node[static_cast<std::size_t>(p)]) roadNodes[ri].emplace_back(p, s);
            const auto& ns = roadNodes[ri];
            // Written as k + 1 < size so that an empty list does not wrap the unsigned count.
            for (std::size_t k = 0; k + 1 < ns.size(); ++k) {
                // Each piece is stored once per direction with its ends swapped, so the travel
                // direction can be read from the edge.
                out[static_cast<std::size_t>(ns[k].first)].push_back(
                    {ns[k + 1].first, static_cast<int>(ri), ns[k].second, ns[k + 1].second});
                out[static_cast<std::size_t>(ns[k + 1].first)].push_back(
                    {ns[k].first, static_cast<int>(ri), ns[k + 1].second, ns[k].second});
            }
        }
    }
};

struct Found {
    // Infinity means no path was found, and it lets the first real candidate win a plain less-than
    // comparison.
    double length = std::numeric_limits<double>::infinity();
    std::vector<PathLeg> legs;
};

// Shortest distances over the open roads from a start point to every junction (Dijkstra), worked
// out once per route and then read for each of its terminals.
struct FromStart {
    // The world, graph and section list are held by reference and have to outlive this object.
    const World& w;
    const Graph& g;
    RoadPoint start;
    const std::vector<std::string>& sections;
    std::vector<double> dist;
    // The junction before this one on the best path; -1 at the first junction ends the walk back.
    std::vector<int> prev;
    // The leg that drives into each junction. For the first junction it is the partial leg from
    // the start point.
    std::vector<PathLeg> legIn;

    // All distances stay infinite when the start road is closed or no junction lies ahead. The
    // start direction binds only as far as the first junction; from there the path may leave by
    // any open edge, including back along the same road.
    FromStart(const World& world, const Graph& graph, const RoadPoint& from, const std::vector<std::string>& open)
        : w(world), g(graph), start(from), sections(open) {
        const std::size_t n = w.places.size();
        dist.assign(n, std::numeric_limits<double>::infinity());
        prev.assign(n, -1);
        legIn.assign(n, PathLeg{});
        if (!w.isOpen(start.road, sections)) return;
        // the first junction ahead of the start
        int first = -1;
        double firstS = 0.0;
        // Multiplying by the direction makes "ahead" positive both ways. From 300 with direction
        // -1 and junctions at 0, 250 and 500, the values are 300, 50 and -200, so 250 is chosen. A
        // junction exactly at the start does not count.
        for (const auto& [p, s] : g.roadNodes[static_cast<std::size_t>(start.road)])
            if ((s - start.at) * start.dir > 0.0 &&
                (first < 0 || std::abs(s - start.at) < std::abs(firstS - start.at))) {
                first = p;
                firstS = s;
            }
        if (first < 0) return;
        using Item = std::pair<double, int>;
        std::priority_queue<Item, std::vector<Item>, std::greater<>> heap;
        dist[static_cast<std::size_t>(first)] = std::abs(firstS - start.at);
        legIn[static_cast<std::size_t>(first)] = PathLeg{start.road, start.at, firstS};
        heap.push({dist[static_cast<std::size_t>(first)], first});
        while (!heap.empty()) {
            auto [d, u] = heap.top();
            heap.pop();
            // A place is pushed again whenever its distance improves, so older, longer entries are
            // still in the heap and are skipped here.
            if (d > dist[static_cast<std::size_t>(u)]) continue;
            for (const Edge& e : g.out[static_cast<std::size_t>(u)]) {
                // Closed roads are left out here, not in the graph, because the open sections
                // differ from route to route.
                if (!w.isOpen(e.road, sections)) continue;
                const double nd = d + std::abs(e.at - e.from);
                if (nd < dist[static_cast<std::size_t>(e.to)]) {
                    dist[static_cast<std::size_t>(e.to)] = nd;
                    prev[static_cast<std::size_t>(e.to)] = u;
                    legIn[static_cast<std::size_t>(e.to)] = PathLeg{e.road, e.from, e.at};
                    heap.push({nd, e.to});
                }
            }
        }
    }
};

// Compares two ways of arriving: straight along the shared road, or through the last junction
// before the target. An unreachable target gives infinite length and no legs.
Found shortestPath(const FromStart& from, const RoadPoint& target) {
    const World& w = from.w;
    const Graph& g = from.g;
    const RoadPoint& start = from.start;
    const std::vector<double>& dist = from.dist;
    const std::vector<int>& prev = from.prev;
    const std::vector<PathLeg>& legIn = from.legIn;
    Found best;
    if (!w.isOpen(start.road, from.sections) || !w.isOpen(target.road, from.sections)) return best;
    // The direct run needs the same road, the same direction and a target ahead. From 100 to 350
    // in the increasing direction it is 250 long, whatever junctions lie between.
    if (start.road == target.road && start.dir == target.dir && (target.at - start.at) * start.dir > 0.0) {
        best.length = std::abs(target.at - start.at);
        best.legs = {PathLeg{start.road, start.at, target.at}};
    }
    // the junction behind the target, for arrival in the target's direction
    int last = -1;
    double lastS = 0.0;
    for (const auto& [p, s] : g.roadNodes[static_cast<std::size_t>(target.road)])
        if ((target.at - s) * target.dir > 0.0 && (last < 0 || std::abs(target.at - s) < std::abs(target.at - lastS))) {
            last = p;
            lastS = s;
        }
    if (last >= 0 && std::isfinite(dist[static_cast<std::size_t>(last)])) {
        const double total = dist[static_cast<std::size_t>(last)] + std::abs(target.at - lastS);
        // On a tie the direct run stays, as the way through the junctions is then no shorter.
        if (total < best.length) {
            best.length = total;
            best.legs.clear();
            best.legs.push_back(PathLeg{target.road, lastS, target.at});
            // The legs are gathered from the target back to the start, hence the reverse
            // afterwards.
            for (int u = last; u >= 0; u = prev[static_cast<std::size_t>(u)])
                best.legs.push_back(legIn[static_cast<std::size_t>(u)]);
            std::reverse(best.legs.begin(), best.legs.end());
        }
    }
    // merge consecutive legs that continue along the same road
    std::vector<PathLeg> merged;
    for (const PathLeg& l : best.legs) {
        // Empty legs are dropped first so that they cannot stand between two legs that should
        // merge.
        if (l.length() <= 0.0) continue;
        // Exact comparison works because neighbouring legs copy the same stored junction position.
        // Legs 0 to 400 and 400 to 900 become 0 to 900; the direction test keeps 0 to 400 and 400
        // to 0 apart, which would otherwise collapse to nothing.
        if (!merged.empty() && merged.back().road == l.road && merged.back().to == l.from &&
            merged.back().dir() == l.dir())
            merged.back().to = l.to;
        else
            merged.push_back(l);
    }
    best.legs = merged;
    return best;
}

// A negative baseRod selects the fallback start. The result refers into the world, and the plan
// keeps its address, so the world has to outlive the plan.
const StartPlacement& startOf(const World& w, const RouteEntry& r) {
    return r.baseRod >= 0 ? w.baseRod.at(static_cast<std::size_t>(r.baseRod)) : w.fallbackStart;
}

}  // namespace

std::vector<bool> junctionPlaces(const World& w) { return Graph(w).node; }

std::vector<PathSample> samplePath(const World& w, const std::vector<PathLeg>& legs, double step) {
    std::vector<PathSample> out;
    const double halfLane = w.profile.laneWidth * 0.5;
    double acc = 0.0;
    for (const PathLeg& leg : legs) {
        const Road& road = w.roads.at(static_cast<std::size_t>(leg.road));
        const double len = leg.length();
        // Rounding up makes `step` the largest gap, not the exact one: a leg of 250 with step 100
        // gets 3 parts of about 83.3. The minimum of 1 avoids dividing by zero on an empty leg.
        // `step` has to be above zero.
        const int count = std::max(1, static_cast<int>(std::ceil(len / step)));
        // Later legs skip their first sample, since the previous leg already ended at that
        // distance. The sample at a joint therefore carries the heading of the earlier leg.
        for (int k = (out.empty() ? 0 : 1); k <= count; ++k) {
            const double d = len * k / count;
            PathSample s;
            s.distance = acc + d;
            s.where = RoadPoint{leg.road, leg.from + leg.dir() * d, leg.dir()};
            s.centre = road.line.pointAt(s.where.at);
            // The road's heading follows its increasing direction, so it is flipped when driven
            // the other way.
            s.heading = road.line.headingAt(s.where.at) * static_cast<double>(leg.dir());
            s.lane = w.roadPosition(s.where, halfLane);
            out.push_back(s);
        }
        acc += len;
    }
    return out;
}

namespace {

// Indices of path samples by 16 m square of the ground, so that finding the samples inside a
// small volume looks at the samples near it only.
class SampleGrid {
public:
    // Files samples by the x and z of their lane position, leaving height to the caller's own
    // test.
    explicit SampleGrid(const std::vector<PathSample>& samples) {
        for (std::size_t i = 0; i < samples.size(); ++i)
            cells_[key(cell(samples[i].lane.x), cell(samples[i].lane.z))].push_back(static_cast<int>(i));
    }
    // Calls `visit` with every sample index within `radius` (on the ground) of `centre`'s square.
    template <class Visit>
    void near(const glm::vec3& centre, double radius, Visit visit) const {
        // Whole squares are visited, so samples beyond the radius come through as well. For x = 40
        // and radius 10 the range 30 to 50 covers squares 1 to 3, which is 16 to 64.
        const long long x0 = cell(centre.x - radius), x1 = cell(centre.x + radius);
        const long long z0 = cell(centre.z - radius), z1 = cell(centre.z + radius);
        for (long long x = x0; x <= x1; ++x)
            for (long long z = z0; z <= z1; ++z) {
                auto it = cells_.find(key(x, z));
                if (it == cells_.end()) continue;
                for (int i : it->second) visit(i);
            }
    }

private:
    static constexpr double kCell = 16.0;
    // Floor keeps squares equal across zero: -5 falls in square -1, where truncation would put it
    // in 0 with +5.
    static long long cell(double v) { return static_cast<long long>(std::floor(v / kCell)); }
    static long long key(long long x, long long z) { return x * 4000003LL + z; }
    std::unordered_map<long long, std::vector<int>> cells_;
};

// Chooses the terminal first, then finds what the chosen path passes through. On failure it
// returns early with terminal -1 and a problem text, and the lists of things met are not filled.
RoutePlan planRoute(const World& w, const Graph& g, const RouteEntry& route) {
    RoutePlan plan;
    plan.route = route;
    plan.start = &startOf(w, route);
    plan.object = route.planObject;
    const RouteObject& obj = w.whelRod.at(static_cast<std::size_t>(plan.object));
    Found best;
    const FromStart from(w, g, plan.start->where, route.sections);
    for (std::size_t t = 0; t < obj.terminals.size(); ++t) {
        const Terminal& term = obj.terminals[t];
        if (std::find(term.serves.begin(), term.serves.end(), route.code) == term.serves.end()) continue;
        Found f = shortestPath(from, term.where);
        // Strictly shorter, so an unreachable terminal is never taken and equally near ones go to
        // the lower index.
        if (f.length < best.length) {
            best = f;
            plan.terminal = static_cast<int>(t);
        }
    }
    if (plan.terminal < 0 || !std::isfinite(best.length)) {
        plan.terminal = -1;
        plan.problem = "no terminal of route object " + std::to_string(plan.object) +
                       " serving this code can be reached over the open roads";
        return plan;
    }
    plan.reached = true;
    plan.legs = best.legs;
    plan.length = best.length;

    const auto samples = samplePath(w, plan.legs, 1.0);
    const SampleGrid grid(samples);
    const glm::vec3 lift(0.0f, 1.0f, 0.0f);
    // The sample nearest `mark` among those inside `v` (the earliest of equally near ones).
    auto firstInside = [&](const Volume& v, const glm::vec3& mark, double& where) {
        int bestIndex = -1;
        double bestD = std::numeric_limits<double>::infinity();
        // Half the diagonal reaches the corners however the box is turned. A size of 8 by 6 by 24
        // has diagonal 26, so the search radius is 13 + 1 = 14.
        grid.near(v.centre, 0.5 * double(glm::length(v.size)) + 1.0, [&](int i) {
            const PathSample& s = samples[static_cast<std::size_t>(i)];
            // The inside test uses a point 1 above the lane, while the distance to the mark is
            // measured from the lane itself.
            const glm::vec3 p = glm::vec3(s.lane) + lift;
            if (!v.contains(p)) return;
            const double d = glm::length(glm::vec3(s.lane) - mark);
            // The grid visits by square, not in path order, so the index comparison is what makes
            // the earliest sample win a tie.
            if (d < bestD || (d == bestD && i < bestIndex)) {
                bestD = d;
                bestIndex = i;
            }
        });
        if (bestIndex >= 0) where = samples[static_cast<std::size_t>(bestIndex)].distance;
        return bestIndex >= 0;
    };
    // Gives each item one distance along the path, even if the path enters its volume twice, then
    // lists the items in driving order. Equal distances fall back to item index. `idx` and `dist`
    // stay parallel.
    auto collect = [&](auto const& items, auto volumeOf, auto markOf, std::vector<int>& idx,
                       std::vector<double>* dist) {
        std::vector<std::pair<double, int>> found;
        for (std::size_t i = 0; i < items.size(); ++i) {
            double d = 0.0;
            if (firstInside(volumeOf(items[i]), markOf(items[i]), d)) found.emplace_back(d, static_cast<int>(i));
        }
        std::sort(found.begin(), found.end());
        for (auto& [d, i] : found) {
            idx.push_back(i);
            if (dist) dist->push_back(d);
        }
    };
    // Stops are placed by the sample nearest their own position; the other kinds use the centre of
    // their volume.
    collect(
        obj.busStops, [](const BusStop& s) { return s.volume; },
        [](const BusStop& s) { return s.transformMod.position; }, plan.stops, &plan.stopDistances);
    collect(
        obj.checkpoints, [](const Checkpoint& c) { return c.volume; },
        [](const Checkpoint& c) { return c.volume.centre; }, plan.checkpoints, &plan.checkpointDistances);
    collect(
        obj.gasStations, [](const GasStation& station) { return station.volume; },
        [](const GasStation& station) { return station.volume.centre; }, plan.gasStations, &plan.gasStationDistances);
    collect(
        obj.mapVolumes, [](const MapVolume& m) { return m.volume; }, [](const MapVolume& m) { return m.volume.centre; },
        plan.mapVolumes, nullptr);
    // Unlike the lists above, this one stays in terminal index order, and it also takes in
    // terminals that do not serve the route.
    for (std::size_t t = 0; t < obj.terminals.size(); ++t) {
        double d = 0.0;
        if (firstInside(obj.terminals[t].volume, obj.terminals[t].volume.centre, d))
            plan.terminalsEntered.push_back(static_cast<int>(t));
    }
    return plan;
}

}  // namespace

RoutePlan planRoute(const World& w, const RouteEntry& route) { return planRoute(w, Graph(w), route); }

// Shares one graph between all plans. The plans follow the order of the routes, with the
// fallback's plan last.
std::vector<RoutePlan> planAllRoutes(const World& w) {
    const Graph g(w);
    std::vector<RoutePlan> out;
    for (const RouteEntry& r : w.routes) out.push_back(planRoute(w, g, r));
    out.push_back(planRoute(w, g, w.fallback));
    return out;
}

std::vector<glm::vec3> opponentWaypoints(const World& w, const RoutePlan& plan, double spacing) {
    std::vector<glm::vec3> out;
    if (!plan.reached) return out;
    // Samples in the first 25 of the path are dropped. On a leg of 100 with spacing 10 the first
    // waypoint is at 30; a path shorter than 25 leaves only the bay added below.
    for (const PathSample& s : samplePath(w, plan.legs, spacing))
        if (s.distance >= 25.0) out.push_back(glm::vec3(s.lane));
    const Terminal& t =
        w.whelRod.at(static_cast<std::size_t>(plan.object)).terminals.at(static_cast<std::size_t>(plan.terminal));
    out.push_back(t.bay.position);
    return out;
}

void attachOpponentPaths(World& w) {
    // Cleared first so that a second call replaces the paths instead of adding to them.
    for (RouteObject& o : w.whelRod) o.opponentPaths.clear();
    std::vector<const RouteEntry*> rows;
    for (const RouteEntry& r : w.routes) rows.push_back(&r);
    rows.push_back(&w.fallback);
    // One graph serves the whole loop, because the loop changes only route objects, while the
    // graph is built from places and roads.
    const Graph g(w);
    for (const RouteEntry* r : rows) {
        if (!r->whelRod) continue;  // "r0" activates no route object, so it has no opponent
        RoutePlan p = planRoute(w, g, *r);
        // Rows without a reachable terminal add no path. Rows naming the same route object append
        // to it in row order, the fallback last.
        if (!p.reached) continue;
        w.whelRod.at(static_cast<std::size_t>(*r->whelRod))
            .opponentPaths.push_back(
                {r->code, opponentWaypoints(w, p), p.stops, p.gasStations, p.start ? p.start->placement : Placement{}});
    }
}

std::vector<Placement> placementsAlong(const World& w, const std::vector<PathLeg>& legs, double first, double spacing,
                                       double left) {
    std::vector<Placement> out;
    double total = 0.0;
    for (const PathLeg& l : legs) total += l.length();
    // A spacing of zero or less yields nothing instead of looping forever. With a total of 100,
    // first 10 and spacing 40, placements fall at 10, 50 and 90. `first` should not be negative,
    // as that would land before the first leg.
    for (double d = first; d <= total && spacing > 0.0; d += spacing) {
        double acc = 0.0;
        for (const PathLeg& l : legs) {
            // A distance exactly on a joint goes to the end of the earlier leg and so takes its
            // direction.
            if (d <= acc + l.length()) {
                RoadPoint p{l.road, l.from + l.dir() * (d - acc), l.dir()};
                out.push_back(w.roadPlacement(p, left));
                break;
            }
            acc += l.length();
        }
    }
    return out;
}

}  // namespace world
