// Road furniture from the world data: kilometre posts give the real distance to the next town,
// direction signs before the junctions name the real places each way leads to (in Sinhala, Tamil
// and English, from the place names file), and poles, posts
// and signs stand off the carriageway of every road, poles as thin trunks for the bus to hit and
// kilometre posts without a collider.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <regex>
#include <sstream>

#include "scenes/island/IslandCache.h"
#include "scenes/island/PropColliders.h"
#include "scenes/island/RoadFurniture.h"

namespace {

const world::Place* placeNamed(const world::World& w, const std::string& name) {
    for (const world::Place& p : w.places)
        if (p.name == name) return &p;
    return nullptr;
}

TEST(RoadFurniture, KilometresAreRealKilometres) {
    const world::World& w = scenes::loadedIsland()->world;
    // Colombo to Galle by the coast road is about 116 km.
    const world::Road& coast = w.roads[std::size_t(w.roadIndex("coast"))];
    const double length = coast.places.back().second - coast.places.front().second;
    const std::string km = scenes::realKilometres(w, length);
    const int n = std::stoi(km);
    EXPECT_GT(n, 95) << km;
    EXPECT_LT(n, 135) << km;
    EXPECT_EQ(scenes::realKilometres(w, 0.0), "1 km") << "a post never says 0";
}

TEST(RoadFurniture, PostsAndSignsNameRealPlaces) {
    const scenes::Island& island = *scenes::loadedIsland();
    const std::regex post(R"(([^\n]+)\n(\d+) km)");
    const std::regex way("(\u2190|\u2196|\u2191|\u2197|\u2192) (.+)  (\\d+) km");
    int posts = 0, signs = 0;
    bool pelmadullaFromRatnapura = false;
    for (const auto& [group, props] : island.props)
        for (const scenes::RoadText& t : props.texts) {
            std::smatch m;
            if (std::regex_match(t.text, m, post)) {
                ++posts;
                const world::Place* town = placeNamed(island.world, m[1]);
                ASSERT_NE(town, nullptr) << t.text;
                EXPECT_NE(town->kind, "junction") << "posts count down to a town: " << t.text;
                EXPECT_GE(std::stoi(m[2]), 1);
                continue;
            }
            const bool sign = t.text.find("\u2190") != std::string::npos ||
                              t.text.find("\u2196") != std::string::npos ||
                              t.text.find("\u2191") != std::string::npos ||
                              t.text.find("\u2197") != std::string::npos || t.text.find("\u2192") != std::string::npos;
            if (!sign) continue;  // a shop's name
            ++signs;
            // Two lines a way: "<arrow> <English>  <n> km", then "<Sinhala>  <Tamil>".
            std::stringstream lines(t.text);
            std::string line, scripts;
            std::vector<std::string> names;
            while (std::getline(lines, line)) {
                ASSERT_TRUE(std::regex_match(line, m, way)) << t.text;
                const world::Place* place = placeNamed(island.world, m[2]);
                ASSERT_NE(place, nullptr) << line;
                names.push_back(m[2]);
                ASSERT_TRUE(std::getline(lines, scripts)) << t.text;
                const world::PlaceName* written = island.names.byId(place->id);
                ASSERT_NE(written, nullptr) << line;
                EXPECT_EQ(scripts, written->sinhala + "  " + written->tamil) << line;
            }
            EXPECT_GE(names.size(), 2u) << "a sign stands where three ways or more meet: " << t.text;
            // Coming from Ratnapura to Pelmadulla the ways go on to Balangoda (for Badulla) and to Udawalawe.
            const bool toBalangoda = std::find(names.begin(), names.end(), "Balangoda") != names.end();
            if (toBalangoda && std::find(names.begin(), names.end(), "Udawalawe") != names.end())
                pelmadullaFromRatnapura = true;
        }
    EXPECT_GT(posts, 50);
    EXPECT_GT(signs, 10);
    EXPECT_TRUE(pelmadullaFromRatnapura);
}

TEST(RoadFurniture, StandsOffEveryCarriageway) {
    const scenes::Island& island = *scenes::loadedIsland();
    const world::World& w = island.world;
    // Centre-line samples of every road, to measure from.
    std::vector<glm::dvec3> centre;
    for (const world::Road& r : w.roads) centre.insert(centre.end(), r.line.samples().begin(), r.line.samples().end());
    auto fromRoad = [&](const glm::vec3& p) {
        double best = 1e9;
        for (const glm::dvec3& c : centre) best = std::min(best, std::hypot(c.x - p.x, c.z - p.z));
        return best;
    };
    int poles = 0;
    for (const auto& [group, props] : island.props)
        for (const scenes::PlacedModel& m : props.placed) {
            if (m.model != "power_pole" && m.model != "km_post" && m.model != "direction_sign") continue;
            poles += m.model == "power_pole";
            const glm::vec3 at(m.transform[3]);
            // A metre of slack for the centre line's sampling on bends.
            EXPECT_GT(fromRoad(at), w.profile.shoulderOuter() - 1.0) << m.model << " at " << at.x << ", " << at.z;
        }
    EXPECT_GT(poles, 200);

    const auto& pole = scenes::modelSolids("power_pole");
    ASSERT_EQ(pole.size(), 1u);
    EXPECT_EQ(pole.front().kind, bd::ShapePart::Kind::Cylinder);
    EXPECT_LT(pole.front().halfExtents.x, 0.2f) << "a thin trunk, not the box round its cross arm";
    EXPECT_TRUE(scenes::modelSolids("km_post").empty());
    EXPECT_TRUE(scenes::modelSolids("passenger_0").empty());
}

}  // namespace
