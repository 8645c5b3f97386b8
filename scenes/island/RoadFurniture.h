// Road furniture beside the island's roads: power poles with their wires along one verge,
// kilometre posts giving the real distance to the next town ahead, and direction signs before
// the places where three or more ways meet, naming the town each way leads to in Sinhala, Tamil
// and English.
#pragma once

#include <functional>
#include <string>

#include <glm/glm.hpp>

#include "scenes/island/IslandProps.h"
#include "world/PlaceNames.h"
#include "world/WorldData.h"

namespace scenes {

// Spacing of power poles and of kilometre posts along a road, metres of the island.
inline constexpr double kPowerPoleSpacing = 55.0;
inline constexpr double kKmPostSpacing = 260.0;

// What the furniture needs of the rest of the roadside.
struct FurnitureSite {
    const world::World& world;
    // True where nothing else stands in the way (route objects' shelters, pumps, boards).
    std::function<bool(const glm::vec3&, float)> clear;
    // Distance to the nearest road's centre line.
    std::function<double(double, double)> roadDistance;
    std::function<bool(const glm::vec3&)> inRiver;
    // Sets down a library model (batched, and kept for the colliders).
    std::function<void(RoadsideProps&, const std::string&, const glm::mat4&)> place;
    // The places' Sinhala and Tamil names for the direction signs (none: English only).
    const world::PlaceNames* names = nullptr;
};

// The furniture of road `road` into `props`.
void addPowerLine(RoadsideProps& props, int road, const FurnitureSite& site);
void addKmPosts(RoadsideProps& props, int road, const FurnitureSite& site);
void addDirectionSigns(RoadsideProps& props, int road, const FurnitureSite& site);

// "12 km"-style distance: real kilometres for `metres` of the island, rounded, at least 1.
std::string realKilometres(const world::World& world, double metres);

}  // namespace scenes
