// Boxes and trunk cylinders from the props' models and placements, batched per map cell.
#include "scenes/island/PropColliders.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <mutex>

#include <glm/gtc/quaternion.hpp>

#include "platform/core/Scene.h"
#include "platform/physics/StaticCollider.h"
#include "scenes/island/PropLibrary.h"

namespace scenes {

namespace {

// Trunks are solid up to this height at most; crowns above are leaves.
constexpr float kTrunkTop = 6.0f;
// A trunk's width is taken from its lowest stretch (palms lean further up).
constexpr float kTrunkFoot = 3.0f;

// Trees and poles stand on a trunk: an upright cylinder of their lowest stretch.
bool isTree(const std::string& model) {
    // Matched anywhere in the name, so "coconut_palm_0", "broad_tree_1" and "power_pole" all
    // count.
    return model.find("palm") != std::string::npos || model.find("tree") != std::string::npos ||
           model.find("pole") != std::string::npos;
}

std::vector<bd::ShapePart> solidsOf(const std::string& name) {
    // "passengers" needs its own test, as it does not begin with "passenger_".
    if (name == "tea_row" || name == "passengers" || name == "km_post" || name.rfind("passenger_", 0) == 0) return {};
    const bd::Model& model = PropLibrary::shared().model(name);
    const bool tree = isTree(name);
    // The bounds start inside out, so lo.x > hi.x afterwards means that no vertex was counted.
    glm::vec3 lo(1e9f), hi(-1e9f), footLo(1e9f), footHi(-1e9f);
    for (const bd::ModelPart& part : model.parts) {
        // Double-sided parts are foliage in the plant models; counting them would make a crown
        // solid.
        if (!part.mesh || part.doubleSided) continue;
        for (const glm::vec3& p : part.mesh->positions) {
            lo = glm::min(lo, p);
            hi = glm::max(hi, p);
            if (p.y < kTrunkFoot) {
                footLo = glm::min(footLo, p);
                footHi = glm::max(footHi, p);
            }
        }
    }
    if (lo.x > hi.x) return {};
    bd::ShapePart part;
    // A tree with no vertex below kTrunkFoot falls through to the plain box.
    if (tree && footLo.x <= footHi.x) {
        const float top = std::min(hi.y, kTrunkTop);
        const glm::vec3 half = (footHi - footLo) * 0.5f;
        part.kind = bd::ShapePart::Kind::Cylinder;
        // For a cylinder x is the radius, y the half height and z unused. A trunk 0.45 m wide and
        // 3 m high from the ground gets radius 0.225 and half height 1.5; one 8 m high is cut at 6
        // m, giving 3.
        part.halfExtents = {std::clamp(std::max(half.x, half.z), 0.15f, 0.7f), std::max(0.5f, (top - footLo.y) * 0.5f),
                            0.0f};
        // Measured up from the foot, so a trunk raised to the minimum half height grows upward and
        // not into the ground.
        part.center = {(footLo.x + footHi.x) * 0.5f, footLo.y + part.halfExtents.y, (footLo.z + footHi.z) * 0.5f};
    } else {
        // The minimum keeps a flat model from becoming a box of no thickness.
        part.halfExtents = glm::max((hi - lo) * 0.5f, glm::vec3(0.05f));
        part.center = (lo + hi) * 0.5f;
    }
    return {part};
}

// `part` moved by `xf` (a turn, a size and a shift, no shear).
bd::ShapePart placed(const bd::ShapePart& part, const glm::mat4& xf) {
    // The columns' lengths are the sizes along each axis; dividing them out leaves the pure turn
    // that quat_cast needs. No size may be zero.
    const glm::vec3 sx(xf[0]), sy(xf[1]), sz(xf[2]);
    const glm::vec3 scale(glm::length(sx), glm::length(sy), glm::length(sz));
    const glm::mat3 turn(sx / scale.x, sy / scale.y, sz / scale.z);
    bd::ShapePart out = part;
    out.center = glm::vec3(xf * glm::vec4(part.center, 1.0f));
    out.rotation = glm::normalize(glm::quat_cast(turn));
    // A cylinder has one radius, so the larger of the two sideways sizes is used: sizes 1 and 2
    // double it.
    if (part.kind == bd::ShapePart::Kind::Cylinder)
        out.halfExtents = {part.halfExtents.x * std::max(scale.x, scale.z), part.halfExtents.y * scale.y, 0.0f};
    else
        out.halfExtents = part.halfExtents * scale;
    return out;
}

}  // namespace

// The returned reference outlives the lock because map entries do not move when others are added
// and none is ever erased. The lock is held while a model is worked out, so two threads never do
// the same one twice. Empty results are kept too.
const std::vector<bd::ShapePart>& modelSolids(const std::string& model) {
    static std::mutex guard;
    static std::map<std::string, std::vector<bd::ShapePart>> known;
    std::lock_guard<std::mutex> lock(guard);
    auto it = known.find(model);
    if (it == known.end()) it = known.emplace(model, solidsOf(model)).first;
    return it->second;
}

std::vector<bd::ShapePart> propSolids(const RoadsideProps& props) {
    std::vector<bd::ShapePart> out;
    for (const PlacedModel& m : props.placed)
        for (const bd::ShapePart& part : modelSolids(m.model)) out.push_back(placed(part, m.transform));
    for (const RoadSign& s : props.signs) {
        const glm::mat4 xf =
            glm::translate(glm::mat4(1.0f), s.placement.position) * glm::mat4_cast(s.placement.rotation);
        for (const bd::ShapePart& part : modelSolids("town_board")) out.push_back(placed(part, xf));
    }
    return out;
}

// A piece belongs wholly to the cell of its centre, even where it reaches over the border. floor
// keeps cells even across zero: with 400 m cells, x = -10 falls in cell -1, whose centre is -200,
// so the piece ends up at 190. `cell` must be above zero.
std::vector<CellShape> cellShapes(const std::vector<bd::ShapePart>& solids, float cell) {
    std::map<std::pair<int, int>, std::vector<bd::ShapePart>> byCell;
    for (const bd::ShapePart& p : solids)
        byCell[{int(std::floor(p.center.x / cell)), int(std::floor(p.center.z / cell))}].push_back(p);
    std::vector<CellShape> out;
    out.reserve(byCell.size());
    for (auto& [key, parts] : byCell) {
        // The centre's height is 0, so the pieces keep their heights.
        const glm::vec3 centre((float(key.first) + 0.5f) * cell, 0.0f, (float(key.second) + 0.5f) * cell);
        for (bd::ShapePart& p : parts) p.center -= centre;
        out.push_back({centre, bd::makeCompoundShape(parts)});
    }
    return out;
}

void addCellColliders(bd::Scene& scene, bd::SceneObject& parent, const std::vector<CellShape>& cells) {
    for (const CellShape& c : cells) {
        auto& o = scene.createObject(kPropCollidersName, &parent);
        // Gives back the centre that cellShapes() took off the pieces.
        o.transform().setPosition(c.centre);
        o.addComponent<bd::StaticCollider>(bd::StaticColliderDef{.shape = c.shape, .friction = 0.6f});
    }
}

void addModelCollider(bd::SceneObject& object, const std::string& model) {
    const std::vector<bd::ShapePart>& parts = modelSolids(model);
    // Models the bus may brush through get no collider at all.
    if (parts.empty()) return;
    object.addComponent<bd::StaticCollider>(
        bd::StaticColliderDef{.shape = bd::makeCompoundShape(parts), .friction = 0.6f});
}

}  // namespace scenes
