// Roadside life of the island as batched meshes: coconut palms along the coast and lowland roads,
// rubber estates inland in the wet zone, tea rows on the hill slopes, broad trees elsewhere, painted
// town shops with their names on their boards, place-name signs, bridges where roads cross rivers, power poles with
// their wires, kilometre posts and direction signs at junctions (with their writing), and the models of
// bus-stop shelters, waiting passengers, filling stations and bus stands. Colours are per vertex, so one
// mesh per material carries a whole road's props.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "platform/core/Transform.h"
#include "platform/render/Mesh.h"
#include "scenes/island/IslandTerrain.h"
#include "scenes/island/PropModels.h"
#include "world/WorldData.h"

namespace scenes {

// A place-name board standing beside a road, its text facing the traffic.
struct RoadSign {
    bd::Placement placement;
    std::string text;
    std::string placeId;  // the place it names
};

// Town name boards: the height of their text's centre above the ground and the height of its
// capital letters, metres (three lines: Sinhala, Tamil, English).
inline constexpr float kTownBoardTextHeight = 3.0f;
inline constexpr float kTownBoardLetterHeight = 0.3f;

// Text on a roadside post or sign: where its centre stands (facing along -Z of the rotation,
// toward the traffic it is for), the text and the height of its capital letters.
struct RoadText {
    bd::Placement placement;
    std::string text;
    float letterHeight = 0.2f;
    float maxWidth = 0.0f;  // widest a line may be, metres (0: no limit)
};

// A solid box the bus cannot drive through (a bridge's parapet), matching what is drawn there.
struct SolidBox {
    bd::Placement placement;
    bd::Vec3 halfExtents{0.5f};
};

// A library model set down on the island: its name and where (model to world).
struct PlacedModel {
    std::string model;
    glm::mat4 transform{1.0f};
};

// The props of one road group (a road section, or "open" for the always-open roads).
struct RoadsideProps {
    bd::MeshPtr solid;    // trunks, buildings, sign boards (world space)
    bd::MeshPtr foliage;  // palm fronds and leaves, drawn double-sided (world space)
    // The island cache's form of the two: cut into map cells (MeshCells), the whole meshes let go.
    // Never changed once made, so every load of the driving scene draws these same pieces.
    std::vector<bd::MeshPtr> solidCells, foliageCells;
    std::vector<RoadSign> signs;
    // The writing on kilometre posts, junction direction signs (their posts are placed models) and
    // the town shops' boards.
    std::vector<RoadText> texts;
    std::vector<SolidBox> walls;  // colliders of the bridges' parapets
    // Every library model placed, for the props' colliders (scenes/island/PropColliders).
    std::vector<PlacedModel> placed;
    bd::MeshPtr nightGlow;  // shop fronts and street lamp lenses, shown by night (world space)
    // The island cache's form of the glow, as for the solid cells.
    std::vector<bd::MeshPtr> nightGlowCells;
    std::vector<bd::Vec3> streetLamps;  // the street lamps' lenses (world space)
};

// Where a road's centre line crosses a river's course: metres along the road, the sine of the
// angle between them, and the river's water height there.
// Real metres one metre of the island stands for (its map is drawn smaller than the country).
double realMetresPerMetre(const world::World& world);

struct BridgeSite {
    double along;
    float sine;
    float water;
};
std::vector<BridgeSite> crossings(const world::Road& road, const River& river);

// Props for every road group of `world`, keyed by the group's name. With `terrain`, props set back
// from the road stand on its land, none stands in a river, and the roads cross rivers on bridges.
// Where they stand goes by the game's roadside rules (data/roadside.json, world::gameRoadside).
std::map<std::string, RoadsideProps> buildRoadsideProps(const world::World& world,
                                                        const IslandTerrain* terrain = nullptr);

// Local models from the prop library (data/models), +Z facing the road; origin on the ground.
// A bus-stop shelter: posts, roof, back wall and bench.
bd::MeshPtr shelterModel();
// A few people waiting at a stop.
bd::MeshPtr passengersModel();
// A filling station: canopy on posts and two pumps.
bd::MeshPtr fillingStationModel();
// A bus stand: a long shelter with a board.
bd::MeshPtr busStandModel();
// A sign board on two posts (the place name goes on it as text).
bd::MeshPtr signBoardModel();
// A town's name board: a taller board on two posts for three lines of text.
bd::MeshPtr townBoardModel();

}  // namespace scenes
