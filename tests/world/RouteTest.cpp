// Every route of world.json's table (the menu's, "r2b", "r0" and the fallback) can be driven: it reaches a terminal of
// its route object over its open roads, with stops, checkpoints and a gas station on the way, and
// does not run through another terminal first.
#include "world/RoutePlanner.h"
#include "world/RouteTable.h"
#include "world/WorldLoader.h"

#include <gtest/gtest.h>

#include <cmath>
#include <sstream>

namespace {

const world::World& theWorld() {
    static const world::World w = world::loadDefaultWorld();
    return w;
}

// Planned once for all routes. The references that planFor hands out point into this vector and
// stay valid for the whole run.
const std::vector<world::RoutePlan>& plans() {
    static const std::vector<world::RoutePlan> p = world::planAllRoutes(theWorld());
    return p;
}

const world::RoutePlan& planFor(const std::string& code) {
    for (const world::RoutePlan& p : plans())
        if (p.route.code == code) return p;
    // An unknown code throws, which fails the calling test with the code in the message, instead
    // of returning a reference to nothing.
    throw std::runtime_error("no plan for " + code);
}

// Every code of world.json's route table (the menu's twenty, "r2b" and "r0"; tests/menu holds the
// menu's codes against this table) and the fallback.
std::vector<std::string> allCodes() {
    std::vector<std::string> v;
    for (const world::RouteEntry& e : theWorld().routes) v.push_back(e.code);
    // Added by hand because the table does not list it; planAllRoutes has to supply a plan under
    // this code as well.
    v.push_back("fallback");
    return v;
}

}  // namespace

TEST(Routes, EveryCodeReachesATerminalOfItsRouteObject) {
    const world::World& w = theWorld();
    for (const std::string& code : allCodes()) {
        const world::RoutePlan& p = planFor(code);
        // Must come first: the object and terminal numbers of the plan are used as indices
        // straight afterwards.
        ASSERT_TRUE(p.reached) << code << ": " << p.problem;
        const world::Terminal& t =
            w.whelRod[static_cast<std::size_t>(p.object)].terminals[static_cast<std::size_t>(p.terminal)];
        EXPECT_EQ(t.place, p.route.destination) << code;
        // the path ends beside the bay, travelling so that the bay is on the left
        const world::PathLeg& last = p.legs.back();
        EXPECT_EQ(last.road, t.where.road) << code;
        EXPECT_NEAR(last.to, t.where.at, 1e-6) << code;
        EXPECT_EQ(last.dir(), t.where.dir) << code;
        // The bay's position lies on the road surface, so a point 1 m above it is tested, clear of
        // the volume's lower face.
        EXPECT_TRUE(t.volume.contains(t.bay.position + glm::vec3(0, 1, 0))) << code;
    }
}

TEST(Routes, PathsUseOnlyTheRoadsTheRouteOpens) {
    const world::World& w = theWorld();
    for (const std::string& code : allCodes()) {
        const world::RoutePlan& p = planFor(code);
        for (const world::PathLeg& l : p.legs)
            EXPECT_TRUE(w.isOpen(l.road, p.route.sections))
                << code << " uses " << w.roads[static_cast<std::size_t>(l.road)].id;
        // consecutive legs join at the same point
        for (std::size_t i = 0; i + 1 < p.legs.size(); ++i) {
            // Where one leg ends and the next begins are distances along two roads that may
            // differ, so they cannot be compared as numbers. Both are turned into points in the
            // world first.
            const glm::dvec3 a = w.roads[static_cast<std::size_t>(p.legs[i].road)].line.pointAt(p.legs[i].to);
            const glm::dvec3 b = w.roads[static_cast<std::size_t>(p.legs[i + 1].road)].line.pointAt(p.legs[i + 1].from);
            EXPECT_LT(glm::length(a - b), 1e-6) << code;
        }
        // the path starts at the start placement
        EXPECT_EQ(p.legs.front().road, p.start->where.road);
        EXPECT_NEAR(p.legs.front().from, p.start->where.at, 1e-9);
        // Direction matters as well as place: a path leaving the right spot the wrong way would
        // need the bus to turn round at once.
        EXPECT_EQ(p.legs.front().dir(), p.start->where.dir) << code;
    }
}

TEST(Routes, LengthsAreMinutesOfDriving) {
    double longest = 0.0;
    for (const std::string& code : allCodes()) {
        const world::RoutePlan& p = planFor(code);
        EXPECT_GE(p.length, 2000.0) << code;
        EXPECT_LE(p.length, 8000.0) << code;
        longest = std::max(longest, p.length);
    }
    // Bounds the longest route from both sides, more tightly than the 8000 m allowed to each one
    // above.
    EXPECT_GE(longest, 6000.0);
    EXPECT_LE(longest, 7050.0);
    EXPECT_NEAR(planFor("r2g").length, 3000.0, 200.0);  // Colombo - Galle about 3 km
}

TEST(Routes, StopsEvery400To700MetresOnTheLeft) {
    for (const std::string& code : allCodes()) {
        const world::RoutePlan& p = planFor(code);
        // Guards front() and back() below, which are undefined on an empty list.
        ASSERT_FALSE(p.stopDistances.empty()) << code;
        EXPECT_LE(p.stopDistances.front(), 700.0) << code;
        for (std::size_t i = 0; i + 1 < p.stopDistances.size(); ++i) {
            const double gap = p.stopDistances[i + 1] - p.stopDistances[i];
            EXPECT_GE(gap, 400.0) << code << " between stops " << i << " and " << i + 1;
            EXPECT_LE(gap, 700.0) << code << " between stops " << i << " and " << i + 1;
        }
        // The last stretch has only an upper limit. On a path of 3000 m, stops at 500, 1000, 1600
        // and 2300 pass with 700 m left; with the last at 2200 the remaining 800 m would fail.
        EXPECT_LE(p.length - p.stopDistances.back(), 700.0) << code;
    }
}

TEST(Routes, StopsResetTheBusOntoTheLeftLaneFacingAlong) {
    const world::World& w = theWorld();
    for (const world::RouteObject& o : w.whelRod)
        for (const world::BusStop& s : o.busStops) {
            const world::Road& road = w.roads[static_cast<std::size_t>(s.where.road)];
            // headingAt follows the direction in which the road was drawn; dir turns it round for
            // a stop on the opposite side.
            const glm::dvec3 heading = road.line.headingAt(s.where.at) * static_cast<double>(s.where.dir);
            // For unit vectors 0.999 allows about 2.6 degrees between the bus and the road.
            EXPECT_GT(glm::dot(glm::dvec3(s.transformMod.forward()), heading), 0.999) << s.name;
            EXPECT_TRUE(s.volume.contains(s.transformMod.position + glm::vec3(0, 1, 0))) << s.name;
            // For a heading of (0, 0, 1) this gives (-1, 0, 0). As the heading already includes
            // dir, the side swaps with the direction of travel.
            const glm::dvec3 left = glm::cross(heading, glm::dvec3(0, 1, 0));
            // Projects the offset from the centre line onto the left direction, so a shelter on
            // the wrong side gives a negative number and fails, however far out it stands.
            EXPECT_GT(glm::dot(glm::dvec3(s.shelter.position) - road.line.pointAt(s.where.at), left),
                      w.profile.shoulderOuter())
                << s.name;
        }
}

TEST(Routes, CheckpointsAndAGasStationOnEveryPath) {
    const world::World& w = theWorld();
    for (const std::string& code : allCodes()) {
        const world::RoutePlan& p = planFor(code);
        EXPECT_GE(p.checkpoints.size(), 1u) << code;
        EXPECT_GE(p.gasStations.size(), 1u) << code;
        EXPECT_GE(p.mapVolumes.size(), 1u) << code;
        // checkpoints come in path order and carry a place name
        for (std::size_t i = 0; i + 1 < p.checkpointDistances.size(); ++i)
            EXPECT_LE(p.checkpointDistances[i], p.checkpointDistances[i + 1]);
        // none on the way out of the stand, where the rival and the player leave together
        if (!p.checkpointDistances.empty()) {
            EXPECT_GE(p.checkpointDistances.front(), 300.0) << code;
        }
        // The plan holds indices into the checkpoints of its own route object, not the checkpoints
        // themselves.
        for (int c : p.checkpoints)
            EXPECT_FALSE(w.whelRod[static_cast<std::size_t>(p.object)]
                             .checkpoints[static_cast<std::size_t>(c)]
                             .locatBus.empty());
    }
}

TEST(Routes, NoRouteRunsThroughATerminal) {
    for (const std::string& code : allCodes()) {
        const world::RoutePlan& p = planFor(code);
        EXPECT_TRUE(p.terminalsEntered.empty()) << code << " drives through a terminal bay on its way";
    }
    // routes of object 0 pass terminals of other routes of the same object on the carriageway
    const world::World& w = theWorld();
    // Shows that the check above has something to find: this route does pass close to other
    // terminals without entering them.
    const world::RoutePlan& p = planFor("r320k");
    const auto samples = world::samplePath(w, p.legs, 2.0);
    int passed = 0;
    for (const world::Terminal& t : w.whelRod[0].terminals) {
        if (t.place == p.route.destination) continue;
        for (const auto& s : samples)
            if (glm::length(glm::dvec3(t.volume.centre) - s.lane) < 15.0) {
                // The break counts a terminal once, however many samples lie within 15 m of it.
                ++passed;
                break;
            }
    }
    EXPECT_GE(passed, 2);  // Ambalangoda and Galle
}

TEST(Routes, RoadsAreClimbableAndDrivable) {
    const world::World& w = theWorld();
    for (const world::Road& r : w.roads) {
        const auto& pts = r.line.samples();
        const auto& s = r.line.distances();
        // Slope is taken over five samples, which evens out small steps between neighbours. A rise
        // of 0.5 m over a run of 10 m is 0.05 and passes; 0.7 m is 0.07 and fails.
        for (std::size_t i = 5; i < pts.size(); i += 5) {
            const double run = std::hypot(pts[i].x - pts[i - 5].x, pts[i].z - pts[i - 5].z);
            EXPECT_LE(std::abs(pts[i].y - pts[i - 5].y) / run, 0.06) << r.id << " at " << s[i];
        }
        double rmin = 1e9;
        for (std::size_t i = 5; i + 5 < pts.size(); i += 2) {
            // Radius of the circle through three points: the product of the sides over four times
            // the area, where |cr| is twice the area. For (0, 0), (10, 10) and (20, 0) that is
            // 4000 / (2 * 200) = 10, too tight for the limit of 20. Points in a straight line have
            // no such circle and are skipped, so a straight road keeps 1e9.
            const glm::dvec3 a = pts[i - 5], b = pts[i], c = pts[i + 5];
            const double cr = (b.x - a.x) * (c.z - a.z) - (b.z - a.z) * (c.x - a.x);
            if (std::abs(cr) > 1e-9)
                rmin =
                    std::min(rmin, glm::length(b - a) * glm::length(c - b) * glm::length(a - c) / (2 * std::abs(cr)));
        }
        EXPECT_GE(rmin, 20.0) << r.id;
    }
}

TEST(Routes, OpponentFollowsTheLeftLaneToTheTerminal) {
    const world::World& w = theWorld();
    for (const world::RouteObject& o : w.whelRod) {
        // Object 6 is the one without an opponent; every other object must have at least one path.
        if (o.index == 6) {
            EXPECT_TRUE(o.opponentPaths.empty());
            continue;
        }
        ASSERT_FALSE(o.opponentPaths.empty()) << o.index;
        for (const world::OpponentPath& op : o.opponentPaths) {
            // The lower limit also keeps the spacing loop below from passing on an empty path.
            ASSERT_GT(op.waypoints.size(), 100u) << op.code;
            for (std::size_t i = 0; i + 1 < op.waypoints.size(); ++i)
                EXPECT_LT(glm::length(op.waypoints[i + 1] - op.waypoints[i]), 12.0f) << op.code;
        }
    }
}

TEST(Routes, TableLists22CodesAndTheFallback) {
    std::ostringstream out;
    EXPECT_TRUE(world::printRouteTable(theWorld(), out));
    const std::string text = out.str();
    for (const std::string& code : allCodes())
        if (code != "fallback") {
            // The space after the code stops a short code from being found inside a longer one, as
            // "r2" would be in "r2b".
            EXPECT_NE(text.find(code + " "), std::string::npos) << code;
        }
    EXPECT_NE(text.find("(other)"), std::string::npos);
    // One line more than the 22 codes and the fallback together, so an added or lost line shows up
    // even if every code is found.
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 24);
}
