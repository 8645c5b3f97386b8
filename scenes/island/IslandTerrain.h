// The land and sea around the roads: a height grid that meets every road a little below its verge,
// rolls into hills away from the roads and rises to the central highlands where they really stand
// (Pidurutalagala, Adam's Peak, Horton Plains, Namunukula, the Knuckles), falls under the sea beyond
// Sri Lanka's west and south coast, and the sea. Plain world meshes with per-vertex colours: beach
// sand at the shore, paddy fields in the flat lowlands, rubber and forest greens inland, tea on the
// hill slopes, grassland on the high plains; the sea turquoise over the shallows, deep blue beyond.
#pragma once

#include <glm/glm.hpp>
#include <vector>

#include "world/Mesh.h"
#include "world/WorldData.h"

namespace scenes {

// Degrees north and east to world metres and back, as the world file's places are laid out.
struct IslandProjection {
    double lat0 = 0, lon0 = 0, x0 = 0, z0 = 0;
    double metresPerDegreeLon = 2910.0, metresPerDegreeLat = 2929.0;
    glm::dvec2 toWorld(double lat, double lon) const {
        return {x0 + (lon - lon0) * metresPerDegreeLon, z0 + (lat - lat0) * metresPerDegreeLat};
    }
    double latAt(double z) const { return lat0 + (z - z0) / metresPerDegreeLat; }
    double lonAt(double x) const { return lon0 + (x - x0) / metresPerDegreeLon; }
};
// The projection fitted on the world's two places farthest apart.
IslandProjection projectionOf(const world::World& world);

// A river: its course from the mouth upstream in world metres (x, z), the height of its water at
// each point, and its width.
struct River {
    const char* name;
    std::vector<glm::dvec2> course;
    std::vector<float> water;
    float width = 30.0f;
};

struct IslandTerrain {
    world::Mesh land;
    std::vector<glm::vec4> landColors;  // one per land vertex
    world::Mesh sea;
    std::vector<glm::vec4> seaColors;  // one per sea vertex
    // The coastline in world metres (x, z), land inside; the route map draws it.
    std::vector<glm::dvec2> coast;
    // The rivers in their channels, and their water (still, drawn like the sea's shallows).
    std::vector<River> rivers;
    world::Mesh riverWater;
    std::vector<glm::vec4> riverColors;
    // Height of the sea surface at rest, metres (the swell moves it up and down from here).
    static constexpr float kSeaLevel = -1.2f;

    // Height of the land grid at a point (between grid points as its triangles run), metres;
    // points off the grid take its nearest edge.
    float heightAt(float x, float z) const;

    // The grid: first point, spacing and size, heights row by row (+X along a row).
    glm::vec2 origin{0.0f};
    float cell = 40.0f;
    int columns = 0, rows = 0;
    std::vector<float> heights;
};

// Builds the land grid (cells of `cell` metres) and the sea for `world`.
IslandTerrain buildIslandTerrain(const world::World& world, float cell = 40.0f);

// Game metres of height per real metre of elevation, read off the world's highest place.
double elevationScale(const world::World& world);

}  // namespace scenes
