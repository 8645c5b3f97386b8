// The island's static world: land and sea with the edges the bus cannot leave, every road group as
// renderers per material with one mesh collider, grouped under its road-section object, junction
// pads, and roadside props with their colliders. The colliders' shapes are the island's shared
// ones (IslandShapes), made at the first build only.
#include <cmath>
#include <cstdint>
#include <map>

#include "platform/core/Scene.h"
#include "platform/physics/StaticCollider.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/TextMesh.h"
#include "scenes/driving/DrivingSceneParts.h"
#include "scenes/island/FarHills.h"
#include "scenes/island/IslandJunction.h"
#include "scenes/island/IslandSea.h"
#include "scenes/island/IslandShapes.h"
#include "scenes/island/IslandSurf.h"
#include "scenes/island/MeshCells.h"
#include "scenes/island/NearbyTexts.h"
#include "scenes/island/NightGlow.h"
#include "scenes/island/PropColliders.h"

namespace scenes::parts {

bd::MeshPtr toMesh(const world::Mesh& m, const std::string& name, const std::vector<glm::vec4>* colors) {
    auto out = std::make_shared<bd::Mesh>();
    out->name = name;
    out->positions = m.positions;
    out->normals = m.normals;
    out->uvs = m.uvs;
    out->indices = m.indices;
    if (colors && colors->size() == m.positions.size()) out->colors = *colors;
    return out;
}

bd::Placement toPlacement(const world::Placement& p) { return {p.position, p.rotation}; }

namespace {

struct Materials {
    bd::MaterialPtr asphalt, shoulder, marking, grass, land, sea, surf, props, foliage, signs, nightGlow;
};

Materials makeMaterials() {
    Materials m;
    m.asphalt = bd::makeMaterial("asphalt", {0.25f, 0.25f, 0.27f, 1});
    m.asphalt->pattern = "asphalt";
    m.shoulder = bd::makeMaterial("shoulder", {0.52f, 0.47f, 0.40f, 1});
    m.shoulder->pattern = "shoulder";
    m.marking = bd::makeMaterial("marking", {0.95f, 0.95f, 0.90f, 1});
    m.marking->pattern = "marking";
    m.grass = bd::makeMaterial("grass", {0.36f, 0.58f, 0.25f, 1});
    m.grass->pattern = "grass";
    // The land's colour is per vertex (grass, darker in the hills, sand at the shore).
    m.land = bd::makeMaterial("land", {1, 1, 1, 1});
    m.land->pattern = "grass";
    // The sea's colour is per vertex too (turquoise over the shallows, deep blue beyond).
    m.sea = bd::makeMaterial("sea", {1, 1, 1, 1});
    m.sea->pattern = "water";
    // The surf's foam is white; how much of it shows is in its vertex colours' alpha.
    m.surf = bd::makeMaterial("surf", {1, 1, 1, 0.98f});
    m.surf->detail = true;
    m.props = bd::makeMaterial("roadside", {1, 1, 1, 1});
    m.foliage = bd::makeMaterial("foliage", {1, 1, 1, 1});
    m.foliage->doubleSided = true;
    m.signs = bd::makeMaterial("placeSign", {1, 1, 1, 1});
    for (const bd::MaterialPtr* small : {&m.props, &m.foliage, &m.signs}) (*small)->scenery = true;
    // Lit shop fronts and lamp lenses: their own colour, whatever the light.
    m.nightGlow = bd::makeMaterial("nightGlow", {1, 1, 1, 1});
    m.nightGlow->unlit = true;
    return m;
}

bd::MeshRenderer& staticRenderer(bd::SceneObject& o, bd::MeshPtr mesh, bd::MaterialPtr material, bool shadows) {
    auto& r = o.addComponent<bd::MeshRenderer>(std::move(mesh), std::move(material));
    r.isStatic = true;
    r.castShadows = shadows;
    return r;
}

// One static renderer per cell the island keeps cut (shared by every load of the scene), on
// children of `parent` named `name`.
void sharedCellRenderers(bd::Scene& scene, bd::SceneObject& parent, const std::string& name,
                         const std::vector<bd::MeshPtr>& cells, const bd::MaterialPtr& material) {
    for (const bd::MeshPtr& piece : cells) staticRenderer(scene.createObject(name, &parent), piece, material, false);
}

// A group's four meshes as child renderers and its drivable surface (`surface`) as the group's collider.
void addRoadGroup(bd::Scene& scene, bd::SceneObject& parent, const world::MeshGroup& g, const Island::RoadCells& cells,
                  const Materials& mat, const bd::CollisionShapePtr& surface) {
    auto& o = scene.createObject(g.name, &parent);
    const struct {
        const char* name;
        const std::vector<bd::MeshPtr>* cells;
        const bd::MaterialPtr* material;
    } parts[] = {{"asphalt", &cells.asphalt, &mat.asphalt},
                 {"shoulders", &cells.shoulders, &mat.shoulder},
                 {"markings", &cells.markings, &mat.marking},
                 {"ground", &cells.ground, &mat.grass}};
    for (const auto& p : parts) sharedCellRenderers(scene, o, p.name, *p.cells, *p.material);
    if (surface) o.addComponent<bd::StaticCollider>(bd::StaticColliderDef{.shape = surface, .friction = 0.9f});
}

void addProps(bd::Scene& scene, bd::SceneObject& parent, const RoadsideProps& props, const Materials& mat,
              const bd::MeshPtr& signBoard, const std::vector<CellShape>& solidCells) {
    auto& o = scene.createObject("roadside", &parent);
    // The props' cells are cut once with the island and shared by every load of the scene.
    for (const bd::MeshPtr& piece : props.solidCells)
        staticRenderer(scene.createObject("buildingsAndTrunks", &o), piece, mat.props, true);
    for (const bd::MeshPtr& piece : props.foliageCells)
        staticRenderer(scene.createObject("foliage", &o), piece, mat.foliage, true);
    if (!props.nightGlowCells.empty()) {
        // Hidden until NightLights finds it is night.
        auto& glow = scene.createObject("nightGlow", &o);
        sharedCellRenderers(scene, glow, "nightGlowCell", props.nightGlowCells, mat.nightGlow);
        glow.setActive(false);
        auto& marker = o.addComponent<NightGlow>();
        marker.glow = &glow;
        marker.streetLamps = props.streetLamps;
    }
    for (const SolidBox& wall : props.walls) {
        auto& w = scene.createObject("parapet", &o);
        w.transform().setPosition(wall.placement.position);
        w.transform().setRotation(wall.placement.rotation);
        w.addComponent<bd::StaticCollider>(bd::StaticColliderDef{.shape = bd::makeBoxShape(wall.halfExtents)});
    }
    addCellColliders(scene, o, solidCells);
    // Board and post writing shows only near the bus (each shown text is laid out every frame).
    auto& nearby = o.addComponent<NearbyTexts>();
    for (const RoadSign& s : props.signs) {
        auto& sign = scene.createObject("placeSign", &o);
        sign.transform().setPosition(s.placement.position);
        sign.transform().setRotation(s.placement.rotation);
        staticRenderer(sign, signBoard, mat.signs, true);
        auto& text = scene.createObject("placeName", &sign);
        text.transform().setLocalPosition({0, kTownBoardTextHeight, -0.12f});
        auto& t = text.addComponent<bd::TextMesh>();
        t.text = s.text;
        t.characterSize = kTownBoardLetterHeight;
        t.color = {1, 1, 1, 1};
        t.emissive = false;
        nearby.texts.push_back(&t);
    }
    for (const RoadText& rt : props.texts) {
        auto& text = scene.createObject("roadsideText", &o);
        text.transform().setPosition(rt.placement.position);
        text.transform().setRotation(rt.placement.rotation);
        auto& t = text.addComponent<bd::TextMesh>();
        t.text = rt.text;
        t.characterSize = rt.letterHeight;
        t.maxWidth = rt.maxWidth;
        t.color = {1, 1, 1, 1};
        t.emissive = false;
        nearby.texts.push_back(&t);
    }
}

}  // namespace

IslandObjects buildIsland(bd::Scene& scene, const Island& island) {
    const Materials mat = makeMaterials();
    const std::shared_ptr<const IslandShapes> shapes = islandShapes(island);
    IslandObjects out;

    auto& land = scene.createObject("land");
    sharedCellRenderers(scene, land, "landCell", island.landCells, mat.land);
    land.addComponent<bd::StaticCollider>(bd::StaticColliderDef{.shape = shapes->land, .friction = 0.8f});
    auto& edges = scene.createObject("islandEdges");
    addCellColliders(scene, edges, shapes->edges);
    auto& sea = scene.createObject("sea");
    // The sea moves with its swell, so it is drawn as it stands rather than batched.
    staticRenderer(sea, toMesh(island.terrain.sea, "sea", &island.terrain.seaColors), mat.sea, false).isStatic = false;
    sea.addComponent<IslandSea>();
    // The surf rides the swell with the sea; its foam moves, so it is drawn as it stands too, in
    // long pieces of the coast: one or two in view, only those near the camera moving.
    auto& surf = scene.createObject("surf", &sea);
    for (bd::MeshPtr piece : meshCells(*surfBand(island.terrain), kSurfCell))
        staticRenderer(scene.createObject("surfCell", &surf), std::move(piece), mat.surf, false).isStatic = false;
    surf.addComponent<IslandSurf>();
    // The hills on the horizon beyond the drawn land.
    scene.createObject("farHills").addComponent<FarHills>().terrain = &island.terrain;
    if (!island.terrain.riverWater.positions.empty()) {
        auto& rivers = scene.createObject("rivers");
        staticRenderer(rivers, toMesh(island.terrain.riverWater, "rivers", &island.terrain.riverColors), mat.sea,
                       false);
    }

    auto& roads = scene.createObject("roads");
    auto& open = scene.createObject("openRoads", &roads);
    out.openRoads = &open;
    std::map<std::string, bd::SceneObject*> bySection;
    for (std::size_t i = 0; i < world::kRoadSections.size(); ++i) {
        auto& s = scene.createObject(world::kRoadSections[i], &roads);
        out.sections[i] = &s;
        bySection[world::kRoadSections[i]] = &s;
    }
    auto& junctions = scene.createObject("junctions", &roads);
    for (std::size_t gi = 0; gi < island.geometry.groups.size(); ++gi) {
        const world::MeshGroup& g = island.geometry.groups[gi];
        const bd::CollisionShapePtr& surface = shapes->surfaces[gi];
        const Island::RoadCells& cells = island.roadCells[gi];
        if (g.name == "open") {
            addRoadGroup(scene, open, g, cells, mat, surface);
            continue;
        }
        if (auto it = bySection.find(g.name); it != bySection.end()) {
            addRoadGroup(scene, *it->second, g, cells, mat, surface);
            continue;
        }
        // A junction: with an always-open road it always shows; inside one section it goes with
        // it; between sections it shows once any of them opens.
        bool alwaysOpen = false;
        std::vector<bd::SceneObject*> meeting;
        for (const std::string& s : g.sections) {
            if (s.empty()) alwaysOpen = true;
            if (auto it = bySection.find(s); it != bySection.end()) meeting.push_back(it->second);
        }
        if (alwaysOpen || meeting.empty()) {
            addRoadGroup(scene, open, g, cells, mat, surface);
        } else if (meeting.size() == 1) {
            addRoadGroup(scene, *meeting.front(), g, cells, mat, surface);
        } else {
            auto& j = scene.createObject(g.name, &junctions);
            auto& pads = scene.createObject("pads", &j);
            addRoadGroup(scene, pads, g, cells, mat, surface);
            pads.setActive(false);
            auto& gate = j.addComponent<IslandJunction>();
            gate.sections = meeting;
            gate.pads = &pads;
        }
    }

    const bd::MeshPtr signBoard = townBoardModel();
    for (const auto& [group, props] : island.props) {
        bd::SceneObject* parent = group == "open" ? &open : nullptr;
        if (auto it = bySection.find(group); it != bySection.end()) parent = it->second;
        if (parent) addProps(scene, *parent, props, mat, signBoard, shapes->props.at(group));
    }
    for (bd::SceneObject* s : out.sections) s->setActive(false);
    return out;
}

}  // namespace scenes::parts
