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

// The compound shape of one map cell's pieces, made about the cell's centre (so the pieces keep
// small coordinates).
struct CellShape {
    bd::Vec3 centre{0.0f};
    bd::CollisionShapePtr shape;
};
// The pieces (props, or the island's edges) gathered by map cells of `cell` metres.
std::vector<CellShape> cellShapes(const std::vector<bd::ShapePart>& solids, float cell);
// One child of `parent` per cell holding a static collider of the cell's shape, at its centre.
void addCellColliders(bd::Scene& scene, bd::SceneObject& parent, const std::vector<CellShape>& cells);

// A static collider of the library model's solid pieces on `object`, at the object's pose (a
// stop's shelter, a checkpoint's board).
void addModelCollider(bd::SceneObject& object, const std::string& model);

}  // namespace scenes
