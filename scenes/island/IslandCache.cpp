// The island cache: one load per run behind a function-local static (initialised once, thread-safe).
#include "scenes/island/IslandCache.h"

#include <chrono>
#include <cstdio>
#include <memory>
#include <mutex>
#include <optional>
#include <utility>
#include <vector>

#include "platform/app/ProgramBuild.h"
#include "platform/core/DataPaths.h"
#include "platform/core/FreedMemory.h"
#include "scenes/island/MeshCells.h"
#include "scenes/island/TerrainCache.h"
#include "world/RoadsideLoader.h"
#include "world/WorldLoader.h"

namespace scenes {

namespace {

struct Loaded {
    std::unique_ptr<Island> island;
    std::string error;
};

std::mutex notesMutex;
std::vector<std::string> pendingNotes;

void note(std::string line) {
    std::lock_guard lock(notesMutex);
    pendingNotes.push_back(std::move(line));
}

std::string millisecondsSince(std::chrono::steady_clock::time_point t0) {
    char text[32];
    std::snprintf(text, sizeof text, "%.0f ms",
                  std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count());
    return text;
}

// The land and sea from the terrain file when it was built from this world by this build of the
// game, else built here and kept for the next run.
IslandTerrain terrainFor(const world::World& world) {
    constexpr float kGridCell = 40.0f;
    const auto t0 = std::chrono::steady_clock::now();
    const std::string folder = bd::DataPaths::cacheDir();
    const std::optional<TerrainCache::Key> key =
        folder.empty() || bd::ProgramBuild::id().empty()
            ? std::nullopt
            : TerrainCache::keyFor(world.sourceFile, kGridCell, bd::ProgramBuild::id());
    if (!key) {
        IslandTerrain built = buildIslandTerrain(world, kGridCell);
        note("island: terrain built in " + millisecondsSince(t0) + " (not kept: " +
             (folder.empty()                   ? "no cache folder"
              : bd::ProgramBuild::id().empty() ? "the program has no build id"
                                               : "the world file cannot be read") +
             ")");
        return built;
    }
    const std::string path = folder + "/island-terrain.bin";
    std::string why;
    if (std::optional<IslandTerrain> kept = TerrainCache::read(path, *key, why)) {
        note("island: terrain read from " + path + " in " + millisecondsSince(t0));
        return std::move(*kept);
    }
    IslandTerrain built = buildIslandTerrain(world, kGridCell);
    std::string error;
    const bool written = TerrainCache::write(path, *key, built, error);
    note("island: terrain built in " + millisecondsSince(t0) + " (" + path + ": " + why + "; " +
         (written ? "written anew)" : "not kept: " + error + ")"));
    return built;
}

// A world mesh as a render mesh named `name`, with `colors` when there is one per vertex.
bd::Mesh renderMesh(const world::Mesh& m, const std::string& name, const std::vector<glm::vec4>* colors = nullptr) {
    bd::Mesh out;
    out.name = name;
    out.positions = m.positions;
    out.normals = m.normals;
    if (colors && colors->size() == m.positions.size()) out.colors = *colors;
    out.indices = m.indices;
    return out;
}

// Positions and triangles only, for a collision shape.
world::Mesh trianglesOf(const world::Mesh& m) {
    world::Mesh out;
    out.positions = m.positions;
    out.indices = m.indices;
    return out;
}

// The roads and the land cut into packed cells for drawing and into the collision shapes' source;
// the float meshes they were cut from go. The roads' and land's materials are untextured (their
// patterns follow the world position), so the cells need no uvs.
void cutIntoCells(Island& island) {
    auto source = std::make_unique<ShapeSource>();
    for (world::MeshGroup& g : island.geometry.groups) {
        world::Mesh surface = trianglesOf(g.asphalt);
        surface.append(trianglesOf(g.shoulders));
        surface.append(trianglesOf(g.ground));
        source->surfaces.push_back(std::move(surface));
        Island::RoadCells cells;
        const struct {
            const char* name;
            world::Mesh* mesh;
            std::vector<bd::MeshPtr>* cells;
        } parts[] = {{"asphalt", &g.asphalt, &cells.asphalt},
                     {"shoulders", &g.shoulders, &cells.shoulders},
                     {"markings", &g.markings, &cells.markings},
                     {"ground", &g.ground, &cells.ground}};
        for (const auto& p : parts) {
            if (!p.mesh->positions.empty())
                *p.cells = meshCells(renderMesh(*p.mesh, g.name + ":" + p.name), kRoadCell, CellForm::packed);
            *p.mesh = world::Mesh();
        }
        island.roadCells.push_back(std::move(cells));
    }
    source->land = trianglesOf(island.terrain.land);
    island.landCells =
        meshCells(renderMesh(island.terrain.land, "land", &island.terrain.landColors), kLandCell, CellForm::packed);
    island.terrain.land = world::Mesh();
    std::vector<glm::vec4>().swap(island.terrain.landColors);
    island.shapeSource = std::move(source);
}

Loaded load() {
    Loaded out;
    try {
        auto island = std::make_unique<Island>();
        island->world = world::loadDefaultWorld();
        island->geometry = world::buildWorldGeometry(island->world);
        island->terrain = terrainFor(island->world);
        std::string roadsideUnusable;
        world::gameRoadside(&roadsideUnusable);
        if (!roadsideUnusable.empty()) note("roadside: " + roadsideUnusable);
        island->props = buildRoadsideProps(island->world, &island->terrain);
        // The props are only ever drawn by cell, untextured: the cells are kept packed, the whole
        // meshes let go, so the run holds that geometry once, in 20 bytes a vertex rather than 48,
        // instead of once here and again in every scene.
        for (auto& [group, props] : island->props) {
            if (props.solid) props.solidCells = meshCells(*props.solid, kRoadCell, CellForm::packed);
            if (props.foliage) props.foliageCells = meshCells(*props.foliage, kRoadCell, CellForm::packed);
            props.solid.reset();
            props.foliage.reset();
            if (props.nightGlow) props.nightGlowCells = meshCells(*props.nightGlow, kRoadCell, CellForm::packed);
            props.nightGlow.reset();
        }
        try {
            island->names = world::PlaceNames::fromFile(world::PlaceNames::defaultPath(), island->world);
        } catch (const world::LoadError& e) {
            island->namesError = e.what();
        }
        // Town name boards read Sinhala, Tamil and English, top to bottom.
        for (auto& [group, props] : island->props)
            for (RoadSign& sign : props.signs) sign.text = island->names.boardText(sign.placeId, sign.text);
        cutIntoCells(*island);
        out.island = std::move(island);
        // The build let go of several times what it keeps (the float meshes before packing, the
        // road geometry's meshes): most of it free blocks amid the kept ones, resident for the
        // rest of the run unless handed back (some 20 MiB).
        bd::returnFreedMemory();
    } catch (const std::exception& e) {
        out.error = e.what();
    }
    return out;
}

}  // namespace

std::vector<std::string> takeIslandNotes() {
    std::lock_guard lock(notesMutex);
    return std::exchange(pendingNotes, {});
}

const Island* loadedIsland(std::string* error) {
    static const Loaded loaded = load();
    if (error) *error = loaded.error;
    return loaded.island.get();
}

}  // namespace scenes
