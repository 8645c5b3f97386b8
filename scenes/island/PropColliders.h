// Colliders for the roadside props: every placed building, tree trunk and name board of a road
// group becomes a box or an upright cylinder, and the pieces of each map cell go into one static
// compound collider, so the bus stops against a shop while the physics broadphase sees only a few
// bodies per cell.
#pragma once

#include <string>
#include <vector>

#include "platform/physics/CollisionShape.h"
#include "scenes/island/IslandProps.h"

namespace bd {
class Scene;
class SceneObject;
}  // namespace bd

namespace scenes {

// The name of the objects holding the props' colliders (they stand under the road groups).
inline constexpr const char* kPropCollidersName = "propColliders";

// The solid pieces of a library model in its own space: a trunk cylinder for a tree or a power pole, the box
// around a building, shelter or board; none for what the bus may brush through (tea bushes, kilometre posts,
// people). Worked out once per model.
const std::vector<bd::ShapePart>& modelSolids(const std::string& model);

// The world-space pieces of a road group's props: its placed models and its name boards.
std::vector<bd::ShapePart> propSolids(const RoadsideProps& props);

// One child of `parent` per map cell of `cell` metres holding a compound static collider of that
// cell's pieces (props, or the island's edges) (placed at the cell's centre, so the pieces keep small coordinates).
void addCellColliders(bd::Scene& scene, bd::SceneObject& parent, const std::vector<bd::ShapePart>& solids, float cell);

// A static collider of the library model's solid pieces on `object`, at the object's pose (a
// stop's shelter, a checkpoint's board).
void addModelCollider(bd::SceneObject& object, const std::string& model);

}  // namespace scenes
